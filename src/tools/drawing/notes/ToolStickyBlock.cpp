#include "tools/drawing/notes/ToolStickyBlock.h"

#include "platform/relay/View.h"
#include "platform/relay/Views.h"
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
    // A pad that the room shares goes for everybody: gone here alone, it would stay in the others' rooms.
    if (const Ref<relay::View> view = Get<relay::View>(); view && view->Id() != 0) {
        if (!relay::Views::Current().Destroy(*view)) Log::Warning("The sticky pad is not this user's to throw away");
        return;
    }
    GetNode().Destroy();
}

}  // namespace atrium::drawing
