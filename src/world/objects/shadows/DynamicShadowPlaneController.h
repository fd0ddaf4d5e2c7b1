#pragma once

#include <array>
#include <map>
#include <utility>

#include "foundation/model/wire/AxisEnum.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/scene/Tween.h"
#include "world/objects/bounds/DynamicBoundsData.h"

namespace atrium::objects {

class IThreeDItem;

/// A snappable model as its shadow planes see it: which of its faces lies on the surface, and when it snaps.
class ISnapAxisSource {
public:
    virtual ~ISnapAxisSource() = default;
    virtual model::AxisEnum CurrentSnapAxis() const = 0;
    virtual Event<>& OnSnapped() = 0;
    virtual Event<>& OnUnsnapped() = 0;
};

/// Keeps a model's shadow planes hidden, and fades in those of the face that it is snapped by. The planes never
/// count into the model's box.
class DynamicShadowPlaneController : public scene::Component, public IIgnoreBoundCalculation {
public:
    /// Name keywords and their directions, in the order in which they are tried.
    static constexpr std::array<std::pair<std::string_view, model::AxisEnum>, 6> AxisKeywords{{
        {"right", model::AxisEnum::Right},
        {"left", model::AxisEnum::Left},
        {"up", model::AxisEnum::Up},
        {"down", model::AxisEnum::Down},
        {"front", model::AxisEnum::Forward},
        {"back", model::AxisEnum::Back},
    }};

    float shadowFadeDuration = 1;
    scene::Ease shadowFadeEase = scene::Ease::Linear;

    void ShowShadowForCurrentSnapAxis();
    void ShowShadowForAxis(model::AxisEnum axis);
    void HideAllShadows();
    void UpdateShadowState(bool shouldShowShadows);
    std::vector<Ref<graphics::Renderer>> ExcludedRenderers() const override;
    const std::map<model::AxisEnum, std::vector<Ref<graphics::Renderer>>>& ShadowRenderersByAxis() const {
        return _shadowRenderersByAxis;
    }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void _initializeShadowSystem();
    void _findAndCategorizeAllShadowPlanes();
    void _hideAllShadowsImmediate();
    void _setRendererAlpha(graphics::Renderer& renderer, float alpha);
    void _animateIn(const std::vector<Ref<graphics::Renderer>>& renderers);
    void _showPending();
    void _dropPending();
    void _unsubscribe();

    std::map<model::AxisEnum, std::vector<Ref<graphics::Renderer>>> _shadowRenderersByAxis;
    scene::Tweening _currentShadowTween;
    /// The axis that a show waits to fade in until the room's 3D items have spawned.
    std::optional<model::AxisEnum> _pendingSpawnCallback;
    graphics::PropertyBlock _shadowBlock;
    Ref<ISnapAxisSource> _snappableObject;
    Ref<IThreeDItem> _spawnedItem;
};

}  // namespace atrium::objects
