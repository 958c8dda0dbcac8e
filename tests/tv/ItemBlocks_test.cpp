#include "tv/Collection.h"
#include "tv/ItemBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<void*> Contents(const tv::TItemBlocks& blocks) {
    std::vector<void*> out;
    blocks.ForEach([&](void* item) { out.push_back(item); });
    return out;
}

// The blocks must behave as one flat array however insertions and deletions fall across the
// block boundaries: a long random sequence is run on both and compared after every step.
TEST(ItemBlocks, BehaveAsOneArrayAcrossSplitsAndEmptiedBlocks) {
    std::vector<int> values(5000);
    tv::TItemBlocks blocks;
    std::vector<void*> model;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const bool grow = model.size() < 100 || random() % 3 != 0;
        if (grow) {
            const int at = static_cast<int>(random() % (model.size() + 1));
            void* item = &values[random() % values.size()];
            blocks.Insert(at, item);
            model.insert(model.begin() + at, item);
        } else {
            const int at = static_cast<int>(random() % model.size());
            blocks.Erase(at);
            model.erase(model.begin() + at);
        }
        ASSERT_EQ(blocks.Size(), static_cast<int>(model.size()));
        if (step % 97 == 0) {
            ASSERT_EQ(Contents(blocks), model) << "step " << step;
            for (int i = 0; i < blocks.Size(); i += 37)
                ASSERT_EQ(blocks.At(i), model[static_cast<std::size_t>(i)]);
        }
    }
    // Emptied from the front, as the line store does: every block empties in turn.
    while (!model.empty()) {
        ASSERT_EQ(blocks.At(0), model.front());
        blocks.Erase(0);
        model.erase(model.begin());
    }
    EXPECT_EQ(blocks.Size(), 0);
    blocks.Insert(0, &values[1]);
    EXPECT_EQ(blocks.At(0), &values[1]);
    EXPECT_EQ(blocks.Find(&values[1]), 0);
    EXPECT_EQ(blocks.Find(&values[2]), -1);
}

// A sorted collection searches the blocks directly; names inserted in scrambled order come out
// sorted and are each found at their index, also across block boundaries.
TEST(ItemBlocks, SortedSearchFindsEveryTextAcrossBlocks) {
    tv::TStringCollection names(20, 20);
    constexpr int count = 3000;
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(names.InsertCopy("n" + std::to_string(i * 7919 % count)));
    EXPECT_FALSE(names.InsertCopy("n1234")) << "a duplicate was taken";
    ASSERT_EQ(names.Count(), count);
    for (int i = 1; i < count; ++i)
        ASSERT_LT(names.TextAt(i - 1), names.TextAt(i));
    for (int i = 0; i < count; i += 7)
        ASSERT_EQ(names.IndexOfText(names.TextAt(i)), i);
    EXPECT_EQ(names.IndexOfText("n"), -1);
    EXPECT_EQ(names.IndexOfText("zzz"), -1);
    int index = -1;
    EXPECT_FALSE(names.Search(nullptr, index));
    EXPECT_EQ(index, 0) << "the empty text sorts first";
}

} // namespace
