#pragma once

#include "tv/ItemBlocks.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// A growable array of item pointers. It has room for Limit items; when it is full the room grows
// by Delta (a Delta of 0 keeps it at its size, and insertions beyond it fail).
//
// Ownership: the collection owns its items in the sense that FreeItem releases them. The base
// FreeItem releases nothing, so a plain TCollection only holds pointers. A class that overrides
// FreeItem must call FreeAll() in its own destructor: by the time the base destructor runs the
// override can no longer be reached.
//
// Indices outside 0..Count-1 are refused without effect: At gives nullptr, the changing
// operations do nothing (and AtInsert reports false, the item staying with the caller).
class TCollection {
public:
    TCollection(int limit, int delta);
    virtual ~TCollection();
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return items_.Size(); }
    int Limit() const { return limit_; }
    int Delta = 0;

    void* At(int index) const;
    // Replaces the item at `index` without releasing the old one.
    void AtPut(int index, void* item);
    // Puts `item` at `index` (0..Count), moving the later items up. False when the index is out
    // of range or the room cannot grow; the item then still belongs to the caller.
    [[nodiscard]] bool AtInsert(int index, void* item);
    // Takes the item at `index` out without releasing it.
    void AtDelete(int index);
    // Takes the item at `index` out and releases it through FreeItem.
    void AtFree(int index);
    // Appends `item` (a sorted collection puts it in order). True when the collection took it;
    // false leaves the item with the caller.
    [[nodiscard]] virtual bool Insert(void* item);
    // Takes `item` out without releasing it / and releases it; nothing when it is not held.
    void Delete(void* item);
    void Free(void* item);
    // Takes every item out without releasing / releasing them.
    void DeleteAll();
    void FreeAll();
    // The index of `item` (the pointer itself), or -1.
    virtual int IndexOf(const void* item) const;
    void ForEach(const std::function<void(void*)>& action) const;
    void* FirstThat(const std::function<bool(void*)>& test) const;
    void* LastThat(const std::function<bool(void*)>& test) const;
    // Changes the room to `limit` items (never below Count).
    void SetLimit(int limit);

protected:
    // Releases one item; called with whatever was stored, including nullptr.
    virtual void FreeItem(void* item);
    const TItemBlocks& Items() const { return items_; }

private:
    bool Grow();

    TItemBlocks items_;
    int limit_ = 0;
};

// A collection kept in the order Compare gives to the items' keys (KeyOf). Unless Duplicates is
// set, an item whose key is already present is refused: Insert returns false and the item stays
// with the caller, who must release it.
class TSortedCollection : public TCollection {
public:
    TSortedCollection(int limit, int delta) : TCollection(limit, delta) {}

    // Negative, zero or positive as key1 sorts before, equal to or after key2.
    virtual int Compare(const void* key1, const void* key2) const = 0;
    virtual const void* KeyOf(const void* item) const { return item; }
    // Binary search for `key`: true when found, `index` then holds the first item with that key;
    // otherwise `index` is where such an item would be inserted.
    bool Search(const void* key, int& index) const;
    [[nodiscard]] bool Insert(void* item) override;
    int IndexOf(const void* item) const override;

    bool Duplicates = false;
};

// Sorted heap copies of byte strings (std::string), compared byte by byte as unsigned values
// (case matters: "B" sorts before "a"), each text at most once. The collection owns the copies;
// items handed to Insert directly must be std::string objects created with new.
class TStringCollection : public TSortedCollection {
public:
    TStringCollection(int limit, int delta) : TSortedCollection(limit, delta) {}
    ~TStringCollection() override;

    int Compare(const void* key1, const void* key2) const override;

    // Inserts a copy of `text`; false (nothing changes) when it is already present.
    bool InsertCopy(std::string_view text);
    // The index of `text`, or -1.
    int IndexOfText(std::string_view text) const;
    // Removes and releases `text`; false when it is not present.
    bool FreeText(std::string_view text);
    // The text at `index`; empty for an index out of range.
    std::string_view TextAt(int index) const;

protected:
    void FreeItem(void* item) override;
};

} // namespace tv
