#pragma once

#include "tv/Objects.h"

#include <vector>

namespace tv {

class TGroup;
class TView;

// Lays a view tree out for a new screen size from a remembered reference layout rather than
// from the last one. Grow modes move and stretch views by the change in size, and a view
// clamped at a small size (a window at its minimum, a gadget squeezed to one column) would keep
// the loss on the way back; so as long as nothing but screen resizes touched the views, each
// resize starts again from the layout the views had before the first of them.
class TLayoutMemory {
public:
    // Gives `root` the bounds (0, 0)-`size`, each view following its grow mode.
    void Resize(TGroup& root, TPoint size);

private:
    struct Entry {
        TView* view;
        TRect bounds;
        int depth;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    static void Record(TView& view, int depth, std::vector<Entry>& out);
    static void Settle(const std::vector<Entry>& before);
    static bool SameViews(const std::vector<Entry>& a, const std::vector<Entry>& b);

    std::vector<Entry> reference_; // the tree as it was before the current run of resizes
    std::vector<Entry> result_;    // the tree as the last resize left it
};

} // namespace tv
