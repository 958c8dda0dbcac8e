#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tv {

// The item pointers of a collection, in order, kept in blocks of a bounded size. Inserting or
// deleting in the middle moves the items of one block only, so a sorted list of ten thousand
// names costs no more to fill than a short one per name. Indices are not checked: callers
// pass 0..Size()-1 (0..Size() to Insert).
class TItemBlocks {
public:
    int Size() const { return size_; }
    void* At(int index) const;
    void Set(int index, void* item);
    void Insert(int index, void* item);
    void Erase(int index);
    void Clear();
    // The index of the first slot holding `item`, or -1.
    int Find(const void* item) const;

    template <class Action> void ForEach(Action&& action) const {
        for (const std::vector<void*>& block : blocks_)
            for (void* item : block)
                action(item);
    }

    // For items ordered so that `before` holds for a first part of them and not after it: the
    // index of the first item for which it does not hold. Blocks are chosen by their last item,
    // then the block is searched, so no index has to be located.
    template <class Before> int PartitionPoint(Before&& before) const {
        const auto block =
            std::partition_point(blocks_.begin(), blocks_.end(), [&](const std::vector<void*>& b) {
                return b.empty() || before(b.back());
            });
        if (block == blocks_.end())
            return size_;
        const auto item = std::partition_point(block->begin(), block->end(), before);
        return starts_[static_cast<std::size_t>(block - blocks_.begin())] +
               static_cast<int>(item - block->begin());
    }

private:
    struct Place {
        std::size_t block;
        std::size_t offset;
    };
    // The block that holds `index`; an index equal to Size() is the end of the last block.
    Place Locate(int index) const;
    void SplitIfFull(std::size_t block);
    void ShiftStarts(std::size_t afterBlock, int by);

    std::vector<std::vector<void*>> blocks_;
    std::vector<int> starts_; // the index of each block's first item
    int size_ = 0;
};

} // namespace tv
