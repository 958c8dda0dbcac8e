#pragma once

#include "tv/Collection.h"
#include "tv/ListViewer.h"

#include <memory>

namespace tv {

// A list viewer over a TStringCollection that it owns. NewList hands it a new collection and
// releases the old one; the range follows the new list. After changing the list's contents
// directly, call SetRange(List()->Count()).
//
// It has no data record (DataSize 0).
class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
    ~TListBox() override;

    // Takes ownership of `list` (may be nullptr) and releases the list held before.
    void NewList(TStringCollection* list);
    TStringCollection* List() const { return list_.get(); }
    std::string GetText(int item, int maxLen) override;

private:
    std::unique_ptr<TStringCollection> list_;
};

} // namespace tv
