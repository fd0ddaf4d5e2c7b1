#include "tools/drawing/notes/ToolStickyBlock.h"

#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::drawing {

void ToolStickyBlock::OnCreate() {
    _interactableObject = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    _spawner = GetNode().Find(kSpawnerName);
    if (_interactableObject) _interactableObject->OnUsed.Add(this, &ToolStickyBlock::_onUsed);
    if (_deleteButton) _deleteButton->OnClick.Add(this, &ToolStickyBlock::_throwAway);
}

void ToolStickyBlock::_throwAway() {
    GetNode().Destroy();
}

}  // namespace atrium::drawing
