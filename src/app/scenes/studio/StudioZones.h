#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "tools/display/state/DisplayEnums.h"

namespace atrium::model {
struct MediaNode;
}
namespace atrium::display {
class DisplayFacade;
}

namespace atrium::scenes {

/// A mat on the floor before a screen that hands the screen to its own video while the local user stands on it, of
/// one of the three kinds: everyone's, this user's alone, or a group's. It stands where the room's trigger zones will
/// stand, and talks to the screen the way they will: `EnterTrigger` on the way in, `ExitTrigger` on the way out.
class ScreenZone : public scene::Component {
public:
    Ref<display::DisplayFacade> display;
    display::TriggerContext context = display::TriggerContext::InsideAsync;
    /// The same on every client.
    std::string triggerId;
    std::shared_ptr<model::MediaNode> media;
    /// Of the mat, centred on the node; the zone reaches up to the ceiling.
    Vec2 size{1, 1};

    bool IsLocalUserInside() const { return _inside; }

private:
    void OnUpdate() override;
    void OnDisable() override;
    bool _contains(Vec3 world) const;
    void _leave();

    bool _inside = false;
};

/// The three zones before a screen on a stand, each with its own clip of the studio's videos.
void AddScreenZones(scene::Node& stand, display::DisplayFacade& screen);

}  // namespace atrium::scenes
