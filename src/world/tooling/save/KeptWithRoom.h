#pragma once

#include "platform/scene/Component.h"

namespace atrium::model {
struct ToolConfig;
}

namespace atrium::tooling {

/// Marks a location's own tool whose configuration is kept with the room: its `room::IToolConfig` is saved under its
/// tool id, and given back to it when the room's next session starts. It goes last on the tool, once the id is set.
class KeptWithRoom : public scene::Component {
public:
    /// Writes what every marked tool holds now.
    static void Save(model::ToolConfig& config);

private:
    void OnCreate() override;
};

}  // namespace atrium::tooling
