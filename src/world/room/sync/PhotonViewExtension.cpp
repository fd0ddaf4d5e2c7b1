/*
 * Helpers around a network view: a test that it can be used, a component's place in its observed
 * list, and a request for ownership that is skipped when this client already has it.
 */
#include "world/room/sync/PhotonViewExtension.h"

#include <algorithm>

namespace atrium::room {

bool IsConnectionValid(const Ref<relay::View>& view) {
    return view && view->IsNetworked();
}

int GetObservableIndex(const relay::View& view, const scene::Component& component) {
    const auto found = std::ranges::find(view.observed, &component, &Ref<scene::Component>::Get);
    return found == view.observed.end() ? -1 : int(found - view.observed.begin());
}

void OwnershipRequester::RequestOwnership() {
    Ref<relay::View> view = relay::View::Of(*this);
    if (view && !view->AmOwner()) view->RequestOwnership();
}

}  // namespace atrium::room
