#pragma once

#include "platform/graphics/PropertyBlock.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::graphics {
class Renderer;
}
namespace atrium::interaction {
class Button;
}
namespace atrium::physics {
class Collider;
}

namespace atrium::drawing {

/// A dispenser of notes: a press asks the master for a new note just above it, unless one still lies there. It
/// locks when the button is let go, until half a second after the press.
class StickNoteSource : public room::RoomBehaviour {
public:
    static constexpr float kUnlockSeconds = 0.5f;
    static constexpr float kSpawnHeight = 0.2f;
    static constexpr size_t kExaminedColliders = 10;

    /// The template to spawn, by name.
    std::string StickyPrefab;
    /// Half extents of the box in which a note blocks the next.
    Vec3 StickyDimensions{0.1f, 0.1f, 0.1f};

    bool IsLocked() const { return _isLocked; }
    Vec3 SpawnPosition() const { return _spawnPosition; }
    Color DefaultColor() const { return _defaultColor; }
    Color BlockedColor() const { return _blockedColor; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(StickyPrefab, StickyDimensions); }

private:
    void OnCreate() override;
    void OnDestroy() override;

    void _onPressed();
    void _lock();
    void _unlock();
    bool _isSpawnAreaTaken() const;
    void _showColor(Color color);

    Ref<interaction::Button> _button;
    Ref<physics::Collider> _collider;
    bool _isLocked = false;
    Ref<graphics::Renderer> _sourceRenderer;
    graphics::PropertyBlock _block;
    Vec3 _spawnPosition{};
    Color _defaultColor = kWhite, _blockedColor = kWhite;
};

}  // namespace atrium::drawing
