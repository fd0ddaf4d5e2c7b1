/*
 * Water surfaces and two helpers for animation and rendering. Ocean builds a flat disc once at the
 * start and then slides it along under the camera every frame, so that a mesh of fixed size
 * reaches the horizon. SimpleWaterMovement scrolls the textures of its renderer,
 * DisableAnimationValue clears animator flags on a change of state, and FitRenderScaleControler
 * gives one camera a render scale of 1 and puts the shared setting back afterwards.
 */
#include "tools/room_tools/helpers/Water.h"

#include <cmath>

#include "foundation/view/camera/CameraManager.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Resources.h"

namespace atrium::room_tools {

using scene::Node;

namespace {

/// A mesh of 16-bit indices holds no more vertices than this.
constexpr int kMostVertices = 64999, kMostResolution = 254;

}  // namespace

// Builds a disc of radius 1, which the caller scales. Both counts must be at least 2, as each less
// one is a divisor. Vertices are stored spoke by spoke, so ring i of spoke j is at i + j * rings.
std::shared_ptr<graphics::Mesh> Ocean::RadialGrid(int rings, int spokes, float bias) {
    auto mesh = std::make_shared<graphics::Mesh>();
    mesh->positions.resize(size_t(rings * spokes));
    mesh->normals.assign(mesh->positions.size(), kUp);
    mesh->uv.assign(mesh->positions.size(), Vec2());
    for (int j = 0; j < spokes; ++j) {
        // The last spoke lies on the first: 5 spokes stand at 0, 90, 180, 270 and 360 degrees.
        // That closes the disc without wrapping the indices.
        const float angle = float(j) * 2 * kPi / float(spokes - 1);
        for (int i = 0; i < rings; ++i) {
            // A bias above 1 crowds the rings towards the centre, where the viewer is. With 5
            // rings and a bias of 2 the radii are 0, 0.0625, 0.25, 0.5625 and 1.
            const float radius = std::pow(float(i) / float(rings - 1), bias);
            mesh->positions[size_t(i + j * rings)] = {std::cos(angle) * radius, 0, std::sin(angle) * radius};
        }
    }
    for (int i = 0; i < rings - 1; ++i) {
        for (int j = 0; j < spokes - 1; ++j) {
            const auto at = [rings](int ring, int spoke) { return uint32_t(ring + spoke * rings); };
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            mesh->indices.insert(mesh->indices.end(), {at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)});
        }
    }
    mesh->MarkChanged();
    return mesh;
}

void Ocean::OnStart() {
    // The grid has resolution squared vertices: 254 gives 64516, which fits, and 255 gives 65025,
    // which doesn't. Asking for the maximum only silences the warning.
    if (m_resolution * m_resolution > kMostVertices) {
        m_resolution = kMostResolution;
        if (!m_useMaxResolution) {
            Log::Warning("Warning - Grid resolution set to high. Setting resolution to the maxium allowed({})",
                         kMostResolution);
        }
    } else if (m_useMaxResolution) {
        m_resolution = kMostResolution;
    }
    // A bias below 1 would push the rings outwards: at 0.5, the second of 5 rings would already be
    // at radius 0.5.
    if (m_bias < 1) {
        m_bias = 1;
        Log::Info("Ocean::Start - bias must not be less than 1, changing to 1");
    }
    Node& grid = GetNode().AddChild("Ocean Grid");
    auto& renderer = grid.Add<graphics::MeshRenderer>();
    renderer.mesh = RadialGrid(m_resolution, m_resolution, m_bias);
    if (m_oceanMat) {
        m_oceanMat->SetVector("_GridSizes", m_gridSizes);
        renderer.SetMaterial(m_oceanMat);
    }
    const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera();
    const float far = camera ? camera->farClip : 1000;
    // The unit disc is stretched to the camera's far plane as it is now; a later change of the far
    // plane does not resize it.
    grid.SetLocalScale({far, 1, far});
    _grid = grid;
}

void Ocean::OnUpdate() {
    const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera();
    if (!_grid || !camera) return;
    const Vec3 eye = camera->GetNode().Position();
    // Only x and z follow the camera; the height stays at the sea level.
    _grid->SetLocalPosition({eye.x, m_seaLevel, eye.z});
}

void SimpleWaterMovement::OnUpdate() {
    const Ref<graphics::Renderer> renderer = Get<graphics::Renderer>();
    if (!renderer) return;
    graphics::Material& material = renderer->OwnMaterial();
    const float step = Time::Delta();
    const Vec2 offset = material.TextureOffset("_BumpMap") + windDir * step;
    material.SetTextureOffset(offset, "_BumpMap");
    material.SetTextureOffset(offset, "_MainTex");
    // The second bump map drifts with x mirrored, so the two layers slide across each other. With
    // a wind of (0.1, 0) and a frame of 0.02 s, the first moves by 0.002 and the second by -0.002.
    material.SetTextureOffset(material.TextureOffset("_BumpMap2") + Vec2(-windDir.x * step, windDir.y * step),
                              "_BumpMap2");
}

void DisableAnimationValue::OnUpdate() {
    const Ref<scene::Animator> animator = Get<scene::Animator>();
    if (!animator) return;
    const std::string now = animator->CurrentState();
    // Acts once per change of state, so a flag set again while the state lasts is kept until the
    // next change. If `state` is given, only entering that state clears the flags.
    if (now == _last) return;
    _last = now;
    if (!state.empty() && now != state) return;
    for (const std::string& name : boolNames) animator->SetBool(name, false);
}

void FitRenderScaleControler::OnEnable() {
    // Read now, so that OnDisable has a scale to restore even if no camera has begun a frame.
    _scale = graphics::RenderQuality::Current().renderScale;
    _camera = Get<graphics::Camera>();
    graphics::CameraEvents::Current().OnBegin.Add(this, &FitRenderScaleControler::_onBegin);
    graphics::CameraEvents::Current().OnEnd.Add(this, &FitRenderScaleControler::_onEnd);
}

void FitRenderScaleControler::OnDisable() {
    graphics::CameraEvents::Current().OnBegin.Remove(this, &FitRenderScaleControler::_onBegin);
    graphics::CameraEvents::Current().OnEnd.Remove(this, &FitRenderScaleControler::_onEnd);
    graphics::RenderQuality::Current().renderScale = _scale;
}

// The scale that a frame begins with is the one to come back to, unless it is this camera's own.
void FitRenderScaleControler::_onBegin(graphics::Camera& camera) {
    // If another camera begins while this one renders, the current scale is this camera's 1.
    // Skipping the read then keeps the earlier value, say 1.4, for _onEnd to restore.
    if (!_rendering) _scale = graphics::RenderQuality::Current().renderScale;
    if (&camera != _camera.Get()) return;
    _rendering = true;
    graphics::RenderQuality::Current().renderScale = 1;
}

void FitRenderScaleControler::_onEnd(graphics::Camera& camera) {
    if (&camera != _camera.Get()) return;
    _rendering = false;
    graphics::RenderQuality::Current().renderScale = _scale;
}

void RegisterWater() {
    scene::RegisterComponent<Ocean>("Ocean");
    scene::RegisterComponent<SimpleWaterMovement>("SimpleWaterMovement");
    scene::RegisterComponent<DisableAnimationValue>("DisableAnimationValue");
    scene::RegisterComponent<FitRenderScaleControler>("FitRenderScaleControler");
}

}  // namespace atrium::room_tools
