#pragma once

#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/scene/Component.h"

namespace atrium::room_tools {

/// A wide disc of water that follows the camera: rings that crowd towards the middle, where the eye is.
class Ocean : public scene::Component {
public:
    std::shared_ptr<graphics::Material> m_oceanMat;
    int m_resolution = 128;
    bool m_useMaxResolution = false;
    float m_bias = 2;
    /// Handed to the material as "_GridSizes".
    Vec4 m_gridSizes{5488, 392, 28, 2};
    float m_seaLevel = 0;

    /// The disc of `rings` rings and as many spokes, its first and last spoke on one another.
    static std::shared_ptr<graphics::Mesh> RadialGrid(int rings, int spokes, float bias);
    Ref<scene::Node> Grid() const { return _grid; }

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(m_oceanMat, m_resolution, m_useMaxResolution, m_bias, m_gridSizes, m_seaLevel);
    }

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<scene::Node> _grid;
};

/// Scrolls a water material's two normal maps against each other with the wind.
class SimpleWaterMovement : public scene::Component {
public:
    /// Texture units per second.
    Vec2 windDir{0.02f, 0.01f};

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(windDir); }

private:
    void OnUpdate() override;
};

/// Clears some of an animator's bool parameters whenever it enters one of its states.
class DisableAnimationValue : public scene::Component {
public:
    /// The state; empty for any that it enters.
    std::string state;
    std::vector<std::string> boolNames;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(state, boolNames); }

private:
    void OnUpdate() override;

    std::string _last;
};

/// Lets the camera beside it draw at full resolution while the headset draws at a lower scale.
class FitRenderScaleControler : public scene::Component {
public:
    float KeptScale() const { return _scale; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void _onBegin(graphics::Camera& camera);
    void _onEnd(graphics::Camera& camera);

    float _scale = 1;
    Ref<graphics::Camera> _camera;
    bool _rendering = false;
};

void RegisterWater();

}  // namespace atrium::room_tools
