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
    if (index < 0 || index >= count_)
        return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void TCollection::AtPut(int index, void* item) {
    if (index >= 0 && index < count_)
        items_[static_cast<std::size_t>(index)] = item;
}

bool TCollection::AtInsert(int index, void* item) {
    if (index < 0 || index > count_)
        return false;
    if (count_ == limit_ && !Grow())
        return false;
    const auto at = items_.begin() + index;
    std::move_backward(at, items_.begin() + count_, items_.begin() + count_ + 1);
    *at = item;
    ++count_;
    return true;
}

void TCollection::AtDelete(int index) {
    if (index < 0 || index >= count_)
        return;
    const auto at = items_.begin() + index;
    std::move(at + 1, items_.begin() + count_, at);
    --count_;
    items_[static_cast<std::size_t>(count_)] = nullptr;
}

void TCollection::AtFree(int index) {
    if (index < 0 || index >= count_)
        return;
    void* const item = items_[static_cast<std::size_t>(index)];
    AtDelete(index);
    FreeItem(item);
}

bool TCollection::Insert(void* item) {
    return AtInsert(count_, item);
}

void TCollection::Delete(void* item) {
    AtDelete(IndexOf(item));
}

void TCollection::Free(void* item) {
    const int index = IndexOf(item);
    if (index >= 0)
        AtFree(index);
}

void TCollection::DeleteAll() {
    std::fill(items_.begin(), items_.begin() + count_, nullptr);
    count_ = 0;
}

void TCollection::FreeAll() {
    // Items are released from the back so that FreeItem never sees a half-shifted array.
    while (count_ > 0)
        AtFree(count_ - 1);
}

int TCollection::IndexOf(const void* item) const {
    const auto end = items_.begin() + count_;
    const auto it = std::find(items_.begin(), end, item);
    return it == end ? -1 : static_cast<int>(it - items_.begin());
}

void TCollection::ForEach(const std::function<void(void*)>& action) const {
    for (int i = 0; i < count_; ++i)
        action(items_[static_cast<std::size_t>(i)]);
}

void* TCollection::FirstThat(const std::function<bool(void*)>& test) const {
    for (int i = 0; i < count_; ++i) {
        if (test(items_[static_cast<std::size_t>(i)]))
            return items_[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void* TCollection::LastThat(const std::function<bool(void*)>& test) const {
    for (int i = count_ - 1; i >= 0; --i) {
        if (test(items_[static_cast<std::size_t>(i)]))
            return items_[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void TCollection::SetLimit(int limit) {
    const int old = limit_;
    limit_ = std::max(limit, count_);
    items_.resize(static_cast<std::size_t>(limit_), nullptr);
    // Growing keeps the vector's own doubling room, so a collection filled item by item costs
    // linear time rather than a copy of every item per Delta; shrinking gives the memory back.
    if (limit_ < old)
        items_.shrink_to_fit();
}

void TCollection::FreeItem(void*) {}

bool TCollection::Grow() {
    if (Delta <= 0)
        return false;
    SetLimit(limit_ + Delta);
    return true;
}

bool TSortedCollection::Search(const void* key, int& index) const {
    int low = 0;
    int high = Count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (Compare(KeyOf(At(mid)), key) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    index = low;
    return low < Count() && Compare(KeyOf(At(low)), key) == 0;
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
    if (!Search(KeyOf(item), index))
        return -1;
    for (; index < Count() && Compare(KeyOf(At(index)), KeyOf(item)) == 0; ++index) {
        if (At(index) == item)
            return index;
    }
    return -1;
}

TStringCollection::~TStringCollection() {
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
    auto copy = std::make_unique<std::string>(text);
    if (!Insert(copy.get()))
        return false;
    copy.release(); // the collection owns it now
    return true;
}

int TStringCollection::IndexOfText(std::string_view text) const {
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
    const auto* const item = static_cast<const std::string*>(At(index));
    return item ? std::string_view(*item) : std::string_view();
}

void TStringCollection::FreeItem(void* item) {
    delete static_cast<std::string*>(item);
}

} // namespace tv
