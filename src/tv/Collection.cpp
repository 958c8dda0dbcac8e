/*
 * Keeps an ordered list of untyped item pointers, with a sorted variant that places items by
 * binary search and a string variant that owns heap copies. Insertions go through AtInsert, which
 * enforces the limit, and releases go through AtFree to the virtual FreeItem, which does nothing
 * in the base class. AtPut and AtInsert do not check the sort order, so a caller using them on a
 * sorted collection must keep it intact.
 */
#include "tv/Collection.h"

#include <algorithm>
#include <memory>

namespace tv {

TCollection::TCollection(int limit, int delta) : Delta(std::max(0, delta)) {
    SetLimit(limit);
}

TCollection::~TCollection() {
    FreeAll();
}

void* TCollection::At(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_.At(index);
}

// The item that was at this index is neither freed nor returned.
void TCollection::AtPut(int index, void* item) {
    if (index >= 0 && index < Count())
        items_.Set(index, item);
}

bool TCollection::AtInsert(int index, void* item) {
    if (index < 0 || index > Count())
        return false;
    // SetLimit keeps limit_ from falling below Count(), so testing for equality is enough. With a
    // Delta of 0 a full collection refuses the item.
    if (Count() == limit_ && !Grow())
        return false;
    items_.Insert(index, item);
    return true;
}

void TCollection::AtDelete(int index) {
    if (index >= 0 && index < Count())
        items_.Erase(index);
}

void TCollection::AtFree(int index) {
    if (index < 0 || index >= Count())
        return;
    // The item leaves the list before it is released, so FreeItem cannot come across it there.
    void* const item = items_.At(index);
    AtDelete(index);
    FreeItem(item);
}

bool TCollection::Insert(void* item) {
    return AtInsert(Count(), item);
}

void TCollection::Delete(void* item) {
    AtDelete(IndexOf(item));
}

void TCollection::Free(void* item) {
    const int index = IndexOf(item);
    if (index >= 0)
        AtFree(index);
}

// Forgets the items without releasing them, unlike FreeAll.
void TCollection::DeleteAll() {
    items_.Clear();
}

void TCollection::FreeAll() {
    // Items are released from the back so that FreeItem never sees a half-shifted array.
    while (Count() > 0)
        AtFree(Count() - 1);
}

int TCollection::IndexOf(const void* item) const {
    return items_.Find(item);
}

void TCollection::ForEach(const std::function<void(void*)>& action) const {
    items_.ForEach(action);
}

// A stored null that passes the test gives the same result as no match.
void* TCollection::FirstThat(const std::function<bool(void*)>& test) const {
    for (int i = 0; i < Count(); ++i) {
        if (void* const item = items_.At(i); test(item))
            return item;
    }
    return nullptr;
}

void* TCollection::LastThat(const std::function<bool(void*)>& test) const {
    for (int i = Count() - 1; i >= 0; --i) {
        if (void* const item = items_.At(i); test(item))
            return item;
    }
    return nullptr;
}

void TCollection::SetLimit(int limit) {
    limit_ = std::max(limit, Count());
}

void TCollection::FreeItem(void*) {}

bool TCollection::Grow() {
    if (Delta <= 0)
        return false;
    SetLimit(limit_ + Delta);
    return true;
}

bool TSortedCollection::Search(const void* key, int& index) const {
    // Finds the first item whose key is not less than the wanted one, and sets index even on a
    // miss, which Insert uses as the place to insert. With keys a, c, c, looking for c gives 1 and
    // true, b gives 1 and false, and d gives 3 and false, where the check against Count() prevents
    // a comparison past the end.
    index = Items().PartitionPoint([&](const void* item) { return Compare(KeyOf(item), key) < 0; });
    return index < Count() && Compare(KeyOf(At(index)), key) == 0;
}

bool TSortedCollection::Insert(void* item) {
    const void* const key = KeyOf(item);
    int index = 0;
    if (Search(key, index)) {
        if (!Duplicates)
            return false;
        // Equal keys keep the order in which they arrived.
        while (index < Count() && Compare(KeyOf(At(index)), key) == 0)
            ++index;
    }
    return AtInsert(index, item);
}

int TSortedCollection::IndexOf(const void* item) const {
    int index = 0;
    // Search stops at the first equal key; the loop then walks the run of equals to find this very
    // pointer. The item's key is read, so the item must still be alive.
    if (!Search(KeyOf(item), index))
        return -1;
    for (; index < Count() && Compare(KeyOf(At(index)), KeyOf(item)) == 0; ++index) {
        if (At(index) == item)
            return index;
    }
    return -1;
}

TStringCollection::~TStringCollection() {
    // This must happen here: once the base destructor runs, virtual calls reach the base FreeItem
    // and the strings would leak.
    FreeAll();
}

int TStringCollection::Compare(const void* key1, const void* key2) const {
    // std::string compares through char_traits<char>, which orders bytes as unsigned values. A
    // null item stored through Insert counts as the empty text rather than crashing the search.
    const std::string_view a = key1 ? *static_cast<const std::string*>(key1) : std::string_view();
    const std::string_view b = key2 ? *static_cast<const std::string*>(key2) : std::string_view();
    return a.compare(b);
}

bool TStringCollection::InsertCopy(std::string_view text) {
    // The copy stays with the unique_ptr until Insert accepts it, so a refused duplicate or a full
    // collection leaks nothing.
    auto copy = std::make_unique<std::string>(text);
    if (!Insert(copy.get()))
        return false;
    (void)copy.release(); // the collection owns it now
    return true;
}

int TStringCollection::IndexOfText(std::string_view text) const {
    // Compare casts its keys to std::string pointers, so the view has to be copied into one.
    const std::string key(text);
    int index = 0;
    return Search(&key, index) ? index : -1;
}

bool TStringCollection::FreeText(std::string_view text) {
    const int index = IndexOfText(text);
    if (index < 0)
        return false;
    AtFree(index);
    return true;
}

std::string_view TStringCollection::TextAt(int index) const {
    // An index out of range and a stored null both give an empty view. Any other view lasts only
    // as long as the item stays unchanged and unfreed.
    const auto* const item = static_cast<const std::string*>(At(index));
    return item ? std::string_view(*item) : std::string_view();
}

void TStringCollection::FreeItem(void* item) {
    delete static_cast<std::string*>(item);
}

} // namespace tv
