#pragma once

#include "platform/scene/Component.h"

namespace atrium::objects {
class PhysicObject;
}
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

/// A model that a template builds with its object, in place of one that is spawned later: it is there at the
/// start, and says so once everything on the object has been created.
class BuiltInModel final : public scene::Component, public IThreeDItem {
public:
    Ref<scene::Node> model;

    bool IsInstantiated() const override { return _isInstantiated; }
    Event<>& Instantiated() override { return _instantiated; }
    Event<>& ScaleChanging() override { return _scaleChanging; }
    Event<>& ScaleChanged() override { return _scaleChanged; }
    Ref<scene::Node> SpawnedAsset() const override { return model; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(model); }

private:
    void OnStart() override;

    Event<> _instantiated, _scaleChanging, _scaleChanged;
    bool _isInstantiated = false;
};

/// What any physics object has on its node: a view that its owner hands on, the body, the stream, the sync layer,
/// an interactable held by a joint with its velocity meter, and the physics object, which comes last.
PhysicObject& AddPhysicsBody(scene::Node& node);

/// The template of a physics object: the root's view, body, stream, sync layer, physics object, the interactable
/// held by a joint, its velocity meter and scale watch, and a menu with the physics toggle. Its model goes below.
inline constexpr const char* kPhysicsObjectTemplate = "PhysicsObject";
void BuildPhysicsObject(scene::Node& root);

/// A ball of the bouncy preset, which its model's name carries.
inline constexpr const char* kPhysicsBallTemplate = "PhysicsBall";
void BuildPhysicsBall(scene::Node& root);

/// Puts a model built by `build` below a physics object, by the name that holds its preset.
scene::Node& AddBuiltInModel(scene::Node& root, std::string name);

}  // namespace atrium::objects
