#pragma once

#include <functional>

#include "platform/graphics/Renderer.h"

namespace atrium::shell {

/// Hides a location's small things, and small drawn lines, while the user is far from them.
class OptimizeByDistance : public scene::Component {
public:
    /// The drawing tool sets this, to give the renderers of its finished lines.
    struct Lines {
        std::function<std::vector<Ref<graphics::Renderer>>()> finished;
    };

    /// A renderer of this scene takes part when its node's name contains one of these.
    std::vector<std::string> SearchStrings;
    float Distance = 8;
    float forceUpdateDelay = 10;
    /// A pass does nothing until the user has moved this far.
    float moveThreshold = 1;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(SearchStrings, Distance, forceUpdateDelay, moveThreshold);
    }

private:
    struct Item {
        Ref<graphics::Renderer> renderer;
        Vec3 center;
        float range;
    };

    void OnEnable() override;
    void OnDisable() override;
    void _select();
    void _restart(bool instant);
    Task<> _sample(bool instant);

    std::vector<Item> _props;
    /// Where the user stood at the last pass that ran to its end.
    std::optional<Vec3> _previousPosition;
    Task<> _pass;
};

}  // namespace atrium::shell
