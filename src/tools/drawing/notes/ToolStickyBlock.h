#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {
class Button;
}
namespace atrium::toolkit {
class Interactable;
}

namespace atrium::drawing {

/// The hand-held pad of notes: the other hand pulls a note off it, and its delete button throws it away for everybody.
class ToolStickyBlock : public scene::Component {
public:
    /// The child whose spawner hands out a note.
    static constexpr const char* kSpawnerName = "NoteSpawner";

    Ref<interaction::Button> _deleteButton;

    Ref<scene::Node> Spawner() const { return _spawner; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(_deleteButton); }

private:
    void OnCreate() override;
    void _onUsed() {}
    void _throwAway();

    Ref<toolkit::Interactable> _interactableObject;
    Ref<scene::Node> _spawner;
};

}  // namespace atrium::drawing
