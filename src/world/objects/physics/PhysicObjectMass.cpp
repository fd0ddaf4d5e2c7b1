// A physics object's mass follows its preset's density and its box; its damping grows gently with its scale.

#include <cmath>

#include "foundation/core/transform/TransformChangeHandler.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Renderer.h"
#include "world/objects/physics/PhysicObject.h"

namespace atrium::objects {

namespace {

constexpr float kTiny = 9.99999944e-11f;

std::optional<PhysicPresetSettings::Material> MaterialOf(const std::string& key) {
    const auto& parse = PhysicCompanions::Current().parsePhysicsPreset;
    if (key.empty() || !parse) return std::nullopt;
    const std::optional<PhysicPresetSettings> preset = parse(key);
    return preset ? preset->physicMaterialSettings : std::nullopt;
}

}  // namespace

Bounds PhysicObject::GetRelevantBounds() const {
    if (const Ref<IDynamicBounds> dynamic = GetNode().GetInChildren<IDynamicBounds>()) return dynamic->GetBounds(true);
    Bounds bounds;
    // The model's look counts before the object's menus and handles.
    Ref<graphics::Renderer> renderer = RootObject().GetInChildren<graphics::Renderer>();
    if (!renderer) renderer = GetNode().GetInChildren<graphics::Renderer>();
    if (renderer) {
        // Measured along the model's own axes, so that a ball weighs the same however it has rolled.
        const Bounds local = renderer->LocalBounds();
        const scene::Node& node = renderer->GetNode();
        bounds = {node.PointToWorld(local.center), glm::abs(local.size * node.LossyScale())};
    }
    if (glm::dot(bounds.center, bounds.center) < kTiny && glm::dot(bounds.size, bounds.size) < kTiny)
        return {{}, Vec3(0.005f)};
    return bounds;
}

Task<> PhysicObject::UpdateMass(int delayInMilliseconds) {
    if (delayInMilliseconds > 0) co_await Seconds(delayInMilliseconds / 1000.0);
    try {
        const std::optional<PhysicPresetSettings::Material> material = MaterialOf(_presetKey);
        if (!material || !_data.Rigidbody) co_return;
        const Vec3 size = GetRelevantBounds().size;
        const float mass = size.x * size.y * size.z * material->density;
        // An object without volume, or a preset without density, keeps the mass it has.
        if (!(mass > 0) || !std::isfinite(mass)) co_return;
        _data.Rigidbody->mass = mass;
    } catch (const std::exception& error) {
        Log::Error("Error updating mass on PhysicObject: {}", error.what());
    }
}

Task<> PhysicObject::UpdateDampingBasedOnCurrentScale(int delayInMilliseconds) {
    if (delayInMilliseconds > 0) co_await Seconds(delayInMilliseconds / 1000.0);
    try {
        // The box's volume over its unscaled volume is the product of the scales, and stays so for a flat box.
        const Vec3 s = GetNode().LocalScale();
        UpdateDamping(std::abs(s.x * s.y * s.z));
    } catch (const std::exception& error) {
        Log::Error("Error updating damping on PhysicObject: {}", error.what());
    }
}

void PhysicObject::UpdateDamping(float volumeFactor) {
    const std::optional<PhysicPresetSettings::Material> material = MaterialOf(_presetKey);
    if (!material || !_data.Rigidbody) return;
    if (!(volumeFactor > 0) || !std::isfinite(volumeFactor)) volumeFactor = 1;
    const float f = std::pow(volumeFactor, 0.05f);
    auto scaled = [f](float damping) { return std::max(std::min(f * damping, 2 * damping), 0.5f * damping); };
    _data.Rigidbody->linearDamping = scaled(material->damping);
    _data.Rigidbody->angularDamping = scaled(material->angularDamping);
}

void PhysicObject::TryUpdateCenterOfMass() {
    const Ref<ICenterOfMass> center = GetNode().GetInChildren<ICenterOfMass>(scene::Search::All);
    if (!center) return;
    center->StartInitialization(_data);
    if (_transformChangeHandler)
        _transformChangeHandler->OnScaleEnded.Add(this, [center] {
            if (center) center->UpdateCenterOfMass();
        });
}

void PhysicObject::LimitLinearVelocityOnPlainPhysicObject() {
    if (!GetNode().GetInChildren<IRacket>(scene::Search::All)) _data.LimitLinearVelocity();
}

}  // namespace atrium::objects
