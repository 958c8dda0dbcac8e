/*
 * Counts the open delivery scopes and holds one shared list of views to delete. TView::Destroy
 * takes a view out of its owner at once, then deletes it directly when no scope is open, or else
 * leaves it to the destructor of the outermost scope.
 */
#include "tv/DeliveryScope.h"

#include "tv/Group.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

int deliveryDepth = 0;

std::vector<TView*>& Doomed() {
    static std::vector<TView*> doomed;
    return doomed;
}

} // namespace

TDeliveryScope::TDeliveryScope() {
    ++deliveryDepth;
}

TDeliveryScope::~TDeliveryScope() {
    if (--deliveryDepth > 0)
        return;
    // Deleting may destroy more views (a window's destructor); keep going until none are left.
    while (!Doomed().empty()) {
        std::vector<TView*> batch;
        // The swap lets destructors change the shared list without disturbing the loop below.
        batch.swap(Doomed());
        for (TView* v : batch)
            delete v;
    }
}

bool TDeliveryScope::Active() {
    return deliveryDepth > 0;
}

void TDeliveryScope::Defer(TView* view) {
    auto& doomed = Doomed();
    // A view destroyed twice during one delivery is listed once, so it is deleted once.
    if (std::find(doomed.begin(), doomed.end(), view) == doomed.end())
        doomed.push_back(view);
}

void TDeliveryScope::Forget(const TView* view) {
    auto& doomed = Doomed();
    doomed.erase(std::remove(doomed.begin(), doomed.end(), view), doomed.end());
}

void TView::Destroy(TView* view) {
    if (!view)
        return;
    if (view->Owner)
        view->Owner->Remove(view);
    if (TDeliveryScope::Active())
        TDeliveryScope::Defer(view);
    else
        delete view;
}

} // namespace tv
