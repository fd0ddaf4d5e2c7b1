/*
 * Turns a button press into a request for a new note above the dispenser and blocks further
 * presses for a moment. A press passes two checks, the lock and an overlap test of the spawn area,
 * before the request goes out through the master. An accepted press also hooks the lock onto the
 * button's release and schedules the unlock, and these two calls share the lock flag, the collider
 * and the tint.
 */
#include "tools/drawing/notes/StickNoteSource.h"

#include <array>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "platform/relay/Client.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "world/interaction/buttons/Button.h"
#include "world/tooling/ToolManager.h"

namespace atrium::drawing {

void StickNoteSource::OnCreate() {
    _button = Require<interaction::Button>();
    _collider = _button->ownCollider ? _button->ownCollider : GetNode().GetInChildren<physics::Collider>();
    _sourceRenderer = GetNode().GetInChildren<graphics::Renderer>();
    _spawnPosition = GetNode().Position() + Vec3(0, kSpawnHeight, 0);
    if (_sourceRenderer) {
        const auto material = _sourceRenderer->SharedMaterial();
        _defaultColor = material ? material->GetColor(graphics::kMainColor) : kWhite;
    }
    // Halves each colour channel but sets alpha to 1: white (1, 1, 1) becomes (0.5, 0.5, 0.5, 1).
    _blockedColor = {_defaultColor.r / 2, _defaultColor.g / 2, _defaultColor.b / 2, 1};
    _button->OnPressCallback.Add(this, &StickNoteSource::_onPressed);
}

void StickNoteSource::OnDestroy() {
    if (_button) _button->OnReleaseCallback.Remove(this, &StickNoteSource::_lock);
}

void StickNoteSource::_onPressed() {
    if (_isLocked) return Log::Info("Wait for new sticky");
    if (_isSpawnAreaTaken()) return Log::Info("Other Sticky in Spawn area, aborting..");
    Log::Info("New Sticky");
    // Added only once a press is accepted, so letting go after a press refused for a taken area
    // does not lock by itself.
    _button->OnReleaseCallback.Add(this, &StickNoteSource::_lock);
    relay::Client& client = relay::Client::Current();
    model::SpawnInfo request{.tool = StickyPrefab,
                             .senderId = uint8_t(client.InRoom() ? client.Me().ActorNumber() : 0),
                             .autoGrab = false,
                             .isLeft = false,
                             .sourceViewId = -1};
    request.SetPose({_spawnPosition, GetNode().Rotation()});
    tooling::ToolManager::SpawnViaMaster(request, true);
    CallAfter("_unlock", kUnlockSeconds, {this, &StickNoteSource::_unlock});
    if (const Ref<view::Analytics>& analytics = view::Analytics::Instance()) analytics->ReportSticky();
}

// Looks at no more than kExaminedColliders overlaps and searches upwards from each, because a
// note's collider may sit on a child of the note.
bool StickNoteSource::_isSpawnAreaTaken() const {
    std::array<Ref<physics::Collider>, kExaminedColliders> found;
    const size_t count = physics::Overlap(physics::Box{_spawnPosition, StickyDimensions, GetNode().Rotation()}, found);
    for (size_t i = 0; i < count; ++i) {
        if (found[i] && found[i]->GetNode().GetInParents<ToolSticky>()) return true;
    }
    return false;
}

void StickNoteSource::_lock() {
    _isLocked = true;
    _showColor(_blockedColor);
    if (_collider) _collider->SetEnabled(false);
}

// Counted from the press, not the release. Let go after 0.2 s, the source is locked until 0.5 s;
// held for 0.8 s, it is not locked at all, because the handler is already gone by then. Left in
// place, the handler would lock the source with no unlock pending.
void StickNoteSource::_unlock() {
    _isLocked = false;
    _showColor(_defaultColor);
    if (_collider) _collider->SetEnabled(true);
    _button->OnReleaseCallback.Remove(this, &StickNoteSource::_lock);
}

// The colour goes into this renderer's property block, so the shared material keeps the default
// colour.
void StickNoteSource::_showColor(Color color) {
    if (!_sourceRenderer) return;
    _block.SetColor(graphics::kMainColor, color);
    _sourceRenderer->SetPropertyBlock(_block);
}

}  // namespace atrium::drawing
