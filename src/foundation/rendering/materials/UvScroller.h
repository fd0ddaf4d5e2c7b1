#pragma once

#include "platform/scene/Component.h"

namespace atrium::rendering {

/// Moves the texture of its node's renderer along, while it is enabled: a glow that flows.
class UvScroller : public scene::Component {
public:
    /// Texture widths a second.
    Vec2 speed{0, 0.4f};
    std::string texture = "_MainTex";

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(speed, texture); }

private:
    void OnUpdate() override;
};

}  // namespace atrium::rendering
