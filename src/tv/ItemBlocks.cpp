/*
 * Stores a list of pointers as a row of blocks, with starts_ holding the index at which each block
 * begins. Lookups search starts_ for the block and then index into it; Insert and Erase change one
 * block and then correct the starts after it. The two vectors must stay equally long and in step.
 */
#include "tv/ItemBlocks.h"

#include <algorithm>
#include <iterator>

namespace tv {
namespace {

// Small enough that moving one block's pointers costs little, large enough that finding the
// block stays a short search.
constexpr std::size_t blockLimit = 512;

} // namespace

// Finds the last block that starts at or before index: with starts 0 and 256, index 255 is block 0
// offset 255, and 256 is block 1 offset 0. At least one block must exist.
TItemBlocks::Place TItemBlocks::Locate(int index) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
    const auto block = static_cast<std::size_t>(std::distance(starts_.begin(), after) - 1);
    return {block, static_cast<std::size_t>(index - starts_[block])};
}

void* TItemBlocks::At(int index) const {
    const Place p = Locate(index);
    return blocks_[p.block][p.offset];
}

void TItemBlocks::Set(int index, void* item) {
    const Place p = Locate(index);
    blocks_[p.block][p.offset] = item;
}

void TItemBlocks::Insert(int index, void* item) {
    if (blocks_.empty()) {
        blocks_.emplace_back();
        starts_.push_back(0);
    }
    const Place p = Locate(index);
    std::vector<void*>& block = blocks_[p.block];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.offset), item);
    ++size_;
    // Before the split, because the start of a new upper block is already right and must not be
    // shifted again.
    ShiftStarts(p.block, 1);
    SplitIfFull(p.block);
}

void TItemBlocks::Erase(int index) {
    const Place p = Locate(index);
    std::vector<void*>& block = blocks_[p.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(p.offset));
    --size_;
    ShiftStarts(p.block, -1);
    // Empty blocks are dropped, except a sole one, which is kept for the next Insert.
    if (block.empty() && blocks_.size() > 1) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
        starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(p.block));
    }
}

void TItemBlocks::Clear() {
    blocks_.clear();
    starts_.clear();
    size_ = 0;
}

// Compares addresses one by one through all blocks, so its cost grows with the list.
int TItemBlocks::Find(const void* item) const {
    int index = 0;
    for (const std::vector<void*>& block : blocks_) {
        const auto it = std::find(block.begin(), block.end(), item);
        if (it != block.end())
            return index + static_cast<int>(it - block.begin());
        index += static_cast<int>(block.size());
    }
    return -1;
}

// A block that reaches 512 items becomes two of 256.
void TItemBlocks::SplitIfFull(std::size_t block) {
    if (blocks_[block].size() < blockLimit)
        return;
    std::vector<void*>& full = blocks_[block];
    const auto half = full.begin() + static_cast<std::ptrdiff_t>(full.size() / 2);
    std::vector<void*> upper(half, full.end());
    full.erase(half, full.end());
    // Worked out before the insertion below, which may move the blocks and leave full dangling.
    const int upperStart = starts_[block] + static_cast<int>(full.size());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block + 1), std::move(upper));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(block + 1), upperStart);
}

void TItemBlocks::ShiftStarts(std::size_t afterBlock, int by) {
    for (std::size_t b = afterBlock + 1; b < starts_.size(); ++b)
        starts_[b] += by;
}

} // namespace tv
