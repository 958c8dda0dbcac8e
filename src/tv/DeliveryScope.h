#pragma once

namespace tv {

class TView;

// Keeps deletions from TView::Destroy waiting while an event is being delivered; the outermost
// scope to end deletes them. Groups and Message open one around every delivery, so a view may
// destroy itself, or another, from inside HandleEvent.
class TDeliveryScope {
public:
    TDeliveryScope();
    ~TDeliveryScope();
    TDeliveryScope(const TDeliveryScope&) = delete;
    TDeliveryScope& operator=(const TDeliveryScope&) = delete;
    static bool Active();

private:
    friend class TView;
    // Puts `view` (already out of its owner) on the list deleted when the outermost scope ends.
    static void Defer(TView* view);
    // Takes `view` off that list: it is being deleted some other way.
    static void Forget(const TView* view);
};

} // namespace tv
