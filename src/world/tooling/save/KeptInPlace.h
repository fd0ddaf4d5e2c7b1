#pragma once

#include "foundation/model/saved/SpawnInfo.h"
#include "platform/scene/Component.h"

namespace atrium::tooling {

/// Marks a location's own tool that users carry about: once it stands elsewhere than the location put it, where it
/// stands and the saved state of its parts are kept with the room's tools under its tool id, and given back to it when
/// the room's next session starts.
class KeptInPlace : public scene::Component {
public:
    /// The name under which its record goes into the saved tools; builds that know no such tool keep it as it is.
    static constexpr const char* kRecordName = "PlacedTool";

    /// The tool id that a record names, or 0.
    static int ToolIdOf(const model::SpawnInfo& record);
    /// The marked tool of that id in the scene.
    static Ref<KeptInPlace> Find(int toolInstanceId);

    /// Whether it stands where the location put it, within a centimetre and a few degrees: then it needs no record.
    bool IsHome() const;
    /// Puts the tool where the record says, and gives its parts their saved state. False for a damaged record.
    bool Restore(const model::SpawnInfo& record);

private:
    void OnCreate() override { _home = GetNode().WorldPose(); }

    Pose _home;
};

}  // namespace atrium::tooling
