/*
 * Finds the components that handle a pointer action and calls them. `WithMethod` maps the action
 * to a method of one of the handler interfaces, and from that method's type the callers deduce
 * which interface to look for. `FindHandler` climbs from a node to the nearest one that handles
 * the action, while `Send` stays on the node it is given, so callers pair the two.
 */
#include "platform/canvas/PointerEvents.h"

namespace atrium::canvas {
namespace {

/// Calls `use` with the method of the handler's interface that stands for an action.
auto WithMethod(PointerAction action, auto use) {
    switch (action) {
        case PointerAction::Enter: return use(&IHoverHandler::OnPointerEnter);
        case PointerAction::Move: return use(&IHoverHandler::OnPointerMove);
        case PointerAction::Exit: return use(&IHoverHandler::OnPointerExit);
        case PointerAction::Down: return use(&IPressHandler::OnPointerDown);
        case PointerAction::Up: return use(&IPressHandler::OnPointerUp);
        case PointerAction::Click: return use(&IPressHandler::OnPointerClick);
        case PointerAction::BeginDrag: return use(&IDragHandler::OnBeginDrag);
        case PointerAction::Drag: return use(&IDragHandler::OnDrag);
        case PointerAction::EndDrag: return use(&IDragHandler::OnEndDrag);
        default: return use(&IScrollHandler::OnScroll);
    }
}

}  // namespace

bool Handles(const scene::Node& node, PointerAction action) {
    // Only the type of the method matters here. Down, Up and Click share an interface, so they
    // find the same node, even if its component overrides just one of them.
    return WithMethod(action, [&]<class Handler>(void (Handler::*)(const PointerEvent&)) {
        return std::ranges::any_of(node.Components(), [](scene::Component* component) {
            return component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component);
        });
    });
}

Ref<scene::Node> FindHandler(Ref<scene::Node> node, PointerAction action) {
    while (node && !Handles(*node, action)) node = node->Parent();
    // Empty when the climb has passed the root without a handler.
    return node;
}

void Send(const Ref<scene::Node>& node, PointerAction action, const PointerEvent& event) {
    if (!node) return;
    WithMethod(action, [&]<class Handler>(void (Handler::*method)(const PointerEvent&)) {
        for (const Ref<scene::Component>& component : node->GetAll<scene::Component>()) {
            auto* handler = dynamic_cast<Handler*>(component.Get());
            // Checked right before each call, so a component that an earlier handler has disabled
            // is left out.
            if (handler && component->IsActiveAndEnabled()) Guarded([&] { (handler->*method)(event); });
        }
    });
}

}  // namespace atrium::canvas
