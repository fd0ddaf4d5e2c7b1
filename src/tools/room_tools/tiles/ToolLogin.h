#pragma once

#include "platform/scene/Component.h"

namespace atrium::room_tools {

/// Lowers the login's panel for a user who sits, and raises it again when they stand.
class ToolLogin : public scene::Component {
public:
    static constexpr float kSeconds = 0.5f;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(_offset); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void _onSeatedChanged(bool seated);

    /// The world height at creation.
    float _originalPosition = 0;
    float _offset = 0.3f;
};

}  // namespace atrium::room_tools
