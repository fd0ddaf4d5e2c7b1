/*
 * Wires a release handler to a button, removing it before adding so that repeated wiring leaves
 * one subscription.
 */
#include "people/editor/mirrorpanel/ButtonWiring.h"

#include "world/interaction/buttons/Button.h"

namespace atrium::editor {

void WireRelease(const Ref<interaction::Button>& button, const Action<>& onRelease, bool listen) {
    if (!button) return;
    button->OnEndClick.Remove(onRelease);
    if (listen) button->OnEndClick.Add(onRelease);
}

}  // namespace atrium::editor
