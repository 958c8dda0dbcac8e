/*
 * Feeds a list viewer from a string collection: NewList swaps the collection and starts again at
 * the top, and GetText hands out its strings cut to a byte limit.
 */
#include "tv/ListBox.h"

#include <algorithm>

namespace tv {

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {}

TListBox::~TListBox() = default;

void TListBox::NewList(TStringCollection* list) {
    list_.reset(list);
    // Reset before SetRange, which would otherwise carry the old position into the new list.
    Focused = 0;
    TopItem = 0;
    SetRange(list_ ? list_->Count() : 0);
    if (Range > 0)
        FocusItem(0);
}

std::string TListBox::GetText(int item, int maxLen) {
    if (!list_)
        return {};
    const std::string_view text = list_->TextAt(item);
    // A negative maxLen counts as 0. With "é" (2 bytes) and maxLen 1, the cut lands on the second
    // byte and backs up to 0.
    std::size_t cut = std::min(text.size(), static_cast<std::size_t>(std::max(0, maxLen)));
    // Never end inside a UTF-8 sequence.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

} // namespace tv
