#pragma once

#include "platform/relay/View.h"

namespace atrium::room {

/// In a room, and the view exists and has an id.
bool IsConnectionValid(const Ref<relay::View>& view);
/// The component's place among those that the view observes, or -1.
int GetObservableIndex(const relay::View& view, const scene::Component& component);

/// Asks for the view above it, when the user starts to work with an object.
class OwnershipRequester : public scene::Component {
public:
    void RequestOwnership();
};

}  // namespace atrium::room
