/*
 * Checks the pointer collection and its sorted string variant through their public calls. The
 * plain collection is tested with bare addresses for order, index bounds, growth and release; the
 * string one for byte order, duplicates, lookup and who owns a string after an insert. Each test
 * builds its own collection, and ownership shows in a list of released pointers or in a
 * unique_ptr.
 */
#include "tv/Collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the items it releases, as the line store does with its line copies.
class CountingCollection : public tv::TCollection {
public:
    CountingCollection(int limit, int delta, std::vector<void*>& freed)
        : TCollection(limit, delta), freed_(freed) {}
    // The destructor must release the items itself: once this part of the object is gone, a
    // virtual call from the base destructor would no longer reach this FreeItem().
    ~CountingCollection() override { FreeAll(); }

protected:
    void FreeItem(void* item) override { freed_.push_back(item); }

private:
    std::vector<void*>& freed_;
};

int slot[8]; // addresses to store; the collection never dereferences them

std::vector<std::string> Texts(const tv::TStringCollection& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.Count(); ++i)
        out.emplace_back(c.TextAt(i));
    return out;
}

TEST(Collection, InsertAtInsertAndDeleteKeepTheOrder) {
    tv::TCollection c(2, 2);
    ASSERT_TRUE(c.Insert(&slot[0]));
    ASSERT_TRUE(c.Insert(&slot[2]));
    ASSERT_TRUE(c.AtInsert(1, &slot[1]));
    ASSERT_TRUE(c.AtInsert(0, nullptr)); // an empty line is stored as no item
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.At(0), nullptr);
    EXPECT_EQ(c.At(1), &slot[0]);
    EXPECT_EQ(c.At(2), &slot[1]);
    EXPECT_EQ(c.At(3), &slot[2]);
    EXPECT_EQ(c.IndexOf(&slot[1]), 2);
    EXPECT_EQ(c.IndexOf(&slot[5]), -1);

    // Removing index 1 closes the gap: null, slot 0, slot 1, slot 2 becomes null, slot 1, slot 2,
    // so slot 1 moves from index 2 to 1.
    c.AtDelete(1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.At(1), &slot[1]);
    c.AtPut(1, &slot[7]);
    EXPECT_EQ(c.At(1), &slot[7]);
    EXPECT_EQ(c.FirstThat([](void* p) { return p == &slot[2]; }), &slot[2]);
    EXPECT_EQ(c.FirstThat([](void*) { return false; }), nullptr);
}

TEST(Collection, OutOfRangeIndicesChangeNothing) {
    tv::TCollection c(4, 4);
    ASSERT_TRUE(c.Insert(&slot[0]));
    EXPECT_EQ(c.At(-1), nullptr);
    EXPECT_EQ(c.At(1), nullptr);
    // The limit of 4 leaves room, but with one item stored, index 2 would leave a hole at 1, so it
    // is refused.
    EXPECT_FALSE(c.AtInsert(2, &slot[1]));
    EXPECT_FALSE(c.AtInsert(-1, &slot[1]));
    c.AtPut(1, &slot[1]);
    c.AtDelete(5);
    c.AtFree(-3);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.At(0), &slot[0]);
}

TEST(Collection, RoomGrowsByDeltaOnlyWhenFull) {
    tv::TCollection c(256, 256);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(c.Insert(nullptr));
    EXPECT_EQ(c.Limit(), 256); // a 200-line store never reallocates
    // 200 + 57 = 257, one more than the limit, so a single step is taken: 256 + 256 = 512.
    for (int i = 0; i < 57; ++i)
        ASSERT_TRUE(c.Insert(nullptr));
    EXPECT_EQ(c.Limit(), 512);
    EXPECT_EQ(c.Count(), 257);

    tv::TCollection fixed(1, 0);
    EXPECT_TRUE(fixed.Insert(&slot[0]));
    EXPECT_FALSE(fixed.Insert(&slot[1])); // no growth step: refused, not overrun
    EXPECT_EQ(fixed.Count(), 1);
}

TEST(Collection, FreeItemReleasesOnFreeAtFreeAndDestruction) {
    std::vector<void*> freed;
    {
        CountingCollection c(2, 1, freed);
        ASSERT_TRUE(c.Insert(&slot[0]));
        // A null entry counts as an item and is handed to FreeItem() too, so an override has to
        // cope with null.
        ASSERT_TRUE(c.Insert(nullptr));
        ASSERT_TRUE(c.Insert(&slot[2]));
        ASSERT_TRUE(c.Insert(&slot[3]));
        c.AtFree(0);
        EXPECT_EQ(freed, std::vector<void*>{&slot[0]});
        c.Free(&slot[3]);
        c.Delete(&slot[2]); // taken out, not released
        EXPECT_EQ(c.Count(), 1);
        EXPECT_EQ(freed.size(), 2u);
    }
    // The destructor released what was left: the absent (null) item.
    EXPECT_EQ(freed, (std::vector<void*>{&slot[0], &slot[3], nullptr}));
}

TEST(StringCollection, KeepsByteOrderAndRefusesDuplicates) {
    tv::TStringCollection names(20, 20);
    // Two of the eight are repeats and are dropped, leaving six. Compared as signed char, 0xC3
    // would be negative and come first instead of last.
    for (const char* n : {"bob", "a", "B", "Alice", "\xc3\xa9mile", "a", "_x", "bob"})
        names.InsertCopy(n);
    // Unsigned byte order: upper case before "_" before lower case, UTF-8 lead bytes last.
    EXPECT_EQ(Texts(names),
              (std::vector<std::string>{"Alice", "B", "_x", "a", "bob", "\xc3\xa9mile"}));
    EXPECT_FALSE(names.InsertCopy("B"));
    EXPECT_TRUE(names.InsertCopy("b")); // case-sensitive: "b" is not "B"
    EXPECT_EQ(names.Count(), 7);
}

TEST(StringCollection, RefusedItemStaysWithTheCaller) {
    tv::TStringCollection names(2, 2);
    ASSERT_TRUE(names.InsertCopy("nick"));
    auto second = std::make_unique<std::string>("nick");
    // Insert() takes ownership only when it returns true, so the unique_ptr must keep its hold
    // here.
    EXPECT_FALSE(names.Insert(second.get()));
    EXPECT_EQ(names.Count(), 1);
    EXPECT_EQ(*second, "nick"); // still ours and intact; the unique_ptr frees it (ASan checks)
    EXPECT_NE(names.At(0), second.get());
}

TEST(StringCollection, SearchFindsAndFreeTextRemoves) {
    tv::TStringCollection names(4, 4);
    for (const char* n : {"carol", "alice", "bob", "dave"})
        names.InsertCopy(n);
    // index is where the text stands or, when absent, where it would be inserted: among alice,
    // bob, carol, dave, "bobby" belongs at 2 and "zed" at 4, the count.
    struct Case {
        const char* text;
        bool found;
        int index;
    };
    for (const Case& c : {Case{"alice", true, 0}, Case{"bob", true, 1}, Case{"dave", true, 3},
                          Case{"Bob", false, 0}, Case{"bobby", false, 2}, Case{"zed", false, 4},
                          Case{"", false, 0}}) {
        const std::string key(c.text);
        int index = -1;
        EXPECT_EQ(names.Search(&key, index), c.found) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
    EXPECT_TRUE(names.FreeText("bob"));
    EXPECT_FALSE(names.FreeText("bob"));
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"alice", "carol", "dave"}));
    EXPECT_EQ(names.IndexOfText("dave"), 2);
    EXPECT_EQ(names.IndexOfText("nobody"), -1);
    EXPECT_EQ(names.TextAt(9), "");
}

TEST(SortedCollection, DuplicatesAllowedKeepArrivalOrder) {
    tv::TStringCollection c(4, 4);
    c.Duplicates = true;
    auto first = std::make_unique<std::string>("x");
    auto second = std::make_unique<std::string>("x");
    ASSERT_TRUE(c.Insert(first.get()));
    ASSERT_TRUE(c.InsertCopy("a"));
    ASSERT_TRUE(c.Insert(second.get()));
    // The first "x" went in at 0 and "a" pushed it to 1; the second "x" lands behind its equal.
    // release() gives up each string because the collection now owns it.
    EXPECT_EQ(c.At(1), first.release());
    EXPECT_EQ(c.At(2), second.get());
    EXPECT_EQ(c.IndexOf(second.release()), 2); // by pointer among equal keys
}

} // namespace
