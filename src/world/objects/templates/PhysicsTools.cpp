/*
 * Builds the racket, sticky block, balloon and tray in code, and synthesizes the knocks they play.
 * Each builder sets up the physics object on the root through ModelFor, then hangs looks and
 * colliders on the model child, whose name carries the preset for all but the racket.
 * RegisterPhysicsTools registers the sounds and the builders under their template names.
 * AddImpactSounds loads the clips by folder, so they must be registered before a block or tray is
 * built.
 */
#include "world/objects/templates/PhysicsTools.h"

#include <cmath>
#include <numbers>

#include "platform/audio/AudioSource.h"
#include "platform/base/Random.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/objects/colliders/TriggerCollider.h"
#include "world/objects/collision/PhysicRacket.h"
#include "world/objects/components/CollisionEvents.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/presets/PhysicPresets.h"

namespace atrium::objects {

namespace {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

// Width, height and thickness of the box that strikes; the look and the collider share it.
constexpr Vec3 kFaceSize{0.22f, 0.28f, 0.02f};
constexpr float kGripLength = 0.16f;

// The physics object is set up on the root before the model is added. Callers put their parts on
// the returned model, not on the root.
scene::Node& ModelFor(scene::Node& root, const std::string& name) {
    BuildPhysicsObject(root);
    return AddBuiltInModel(root, name);
}

/// A short knock: a falling tone over a little noise, fading within a tenth of a second.
std::shared_ptr<audio::AudioClip> Knock(int variant) {
    constexpr int kRate = 22050;
    // The three variants start at 180, 250 and 320 Hz.
    const float pitch = 180.f + 70.f * float(variant);
    // A fixed seed per variant makes the same noise on every run.
    Random noise(uint32_t(variant + 1));
    // An eighth of a second, 2756 samples.
    std::vector<float> samples(kRate / 8);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / kRate;
        // The factor 1 - 2t in the phase makes the frequency fall as 1 - 4t, so it ends at half
        // the starting pitch.
        const float tone = std::sin(2 * std::numbers::pi_v<float> * pitch * t * (1 - 2 * t));
        // The weights add up to 1, which keeps samples within -1 to 1. After 0.1 s the fade leaves
        // about 1%.
        samples[i] = std::exp(-t * 45) * (0.7f * tone + 0.3f * noise.Range(-1.f, 1.f));
    }
    return audio::AudioClip::FromSamples(fmt::format("Knock{}", variant + 1), std::move(samples), kRate);
}

}  // namespace

void RegisterImpactSounds() {
    for (int variant = 0; variant < 3; ++variant) {
        // The variant is captured by value, since the maker may run after the loop has ended.
        scene::RegisterResource<audio::AudioClip>(fmt::format("{}/Knock{}", kImpactSoundFolder, variant + 1),
                                                  [variant] { return Knock(variant); });
    }
}

// Call it after ModelFor: the Interactable is looked up on the root right here, and one added
// later would not switch the sounds on.
void AddImpactSounds(scene::Node& root, float radius) {
    scene::Node& node = root.AddChild("Impacts");
    physics::AddSphereCollider(node, radius).SetTrigger();
    // Keeps rays from hitting this sphere, which is larger than the thing itself.
    node.SetLayer(scene::layer::kIgnoreRaycast);
    auto& source = node.Add<audio::AudioSource>();
    source.spatialBlend = 1;
    auto& player = node.Add<CollisionSoundPlayer>();
    player.collisionSounds = scene::LoadResources<audio::AudioClip>(kImpactSoundFolder);
    // Still things make no noise when the room comes in: the sounds begin with the first grab.
    if (const Ref<toolkit::Interactable> thing = root.Get<toolkit::Interactable>())
        thing->OnGrabbed.Add(&player, [&player](const toolkit::Interaction&) { player.SetEnabled(true); });
}

void BuildPhysicsRacket(scene::Node& root) {
    scene::Node& model = ModelFor(root, "Racket");
    // A dark grip, which stands out on a wooden table.
    theme::AddShape(model, "Grip", shapes::Cylinder(0.018f, kGripLength), theme::Matte(theme::kCharcoal),
                    {0, kGripLength / 2, 0});
    // Centred at half the grip's length, so the model's origin is the lower end of the grip.
    physics::AddCapsuleCollider(model.AddChild("GripCollider", {0, kGripLength / 2, 0}), 0.018f, kGripLength);

    // The face sits right on the grip: its centre is at 0.16 + 0.14 = 0.3 and its top at 0.44.
    scene::Node& face = model.AddChild("Face", {0, kGripLength + kFaceSize.y / 2, 0});
    // A paddle's rounded face on the box that strikes.
    theme::AddShape(face, "Look", shapes::Slab(kFaceSize, kFaceSize.x * 0.45f, 0.006f), theme::Matte(theme::kDanger));
    // Only the face gets the bouncy rubber; the grip's collider keeps its default surface.
    auto& surface = physics::AddBoxCollider(face, kFaceSize);
    surface.SetSurface(std::make_shared<physics::Surface>(
        physics::Surface{.name = "RacketRubber", .staticFriction = 0.5f, .dynamicFriction = 0.4f, .bounciness = 0.8f}));

    // Same centre as the face, but a sibling of it. The radius of 0.3 reaches well past the face's
    // half height of 0.14.
    scene::Node& near = model.AddChild("Proximity", face.LocalPosition());
    physics::AddSphereCollider(near, 0.3f);
    auto& trigger = near.Add<TriggerCollider>();

    // Puts the balance point where the grip meets the face.
    model.AddChild("CenterOfMass", {0, kGripLength, 0}).Add<CustomCenterOfMass>();
    model.Add<toolkit::TrackingHold>();
    // Takes the face's collider and the trigger by reference, so both have to be built first.
    model.Add<PhysicRacket>([&](PhysicRacket& racket) {
        racket.hittingSurfaceCollider = surface;
        racket.proximityTrigger = trigger;
    });
}

void BuildStickyBlock(scene::Node& root) {
    scene::Node& model = ModelFor(root, std::string("Gum_") + preset::kSticky);
    theme::AddBlock(model, "Look", Vec3(0.1f), theme::Glossy(theme::kDanger));
    physics::AddBoxCollider(model, Vec3(0.1f));
    // The block's corners lie about 0.087 from its centre, so a radius of 0.09 just encloses it.
    AddImpactSounds(root, 0.09f);
}

void BuildFloatingBalloon(scene::Node& root) {
    scene::Node& model = ModelFor(root, std::string("Balloon_") + preset::kFloating);
    theme::AddShape(model, "Look", shapes::Sphere(0.15f), theme::Glossy(theme::kBrightTeal));
    physics::AddSphereCollider(model, 0.15f);
}

void BuildTray(scene::Node& root) {
    scene::Node& model = ModelFor(root, std::string("Tray_") + preset::kContainer);
    const auto wood = theme::Wood();
    // Adds a visible block and a collider of the same size at the same place, the collider on a
    // child node of its own.
    const auto part = [&](std::string name, Vec3 size, Vec3 at) {
        theme::AddBlock(model, name, size, wood, at);
        physics::AddBoxCollider(model.AddChild(name + "Collider", at), size);
    };
    // The centre is half the thickness up, so the tray's underside lies at height 0.
    part("Bottom", {0.4f, 0.02f, 0.3f}, {0, 0.01f, 0});
    for (float side : {-1.f, 1.f}) {
        // The rims end flush with the bottom, at 0.19 + 0.01 = 0.2 and 0.14 + 0.01 = 0.15. They
        // start at height 0.01, inside the bottom, so no gap shows.
        part("Rim", {0.02f, 0.06f, 0.3f}, {side * 0.19f, 0.04f, 0});
        part("Rim", {0.4f, 0.06f, 0.02f}, {0, 0.04f, side * 0.14f});
    }
    // The rim's top corners are just under 0.26 from the root, so the trigger takes in the whole
    // tray.
    AddImpactSounds(root, 0.26f);
}

void RegisterPhysicsTools() {
    RegisterImpactSounds();
    scene::RegisterTemplate(kPhysicsRacketTemplate, BuildPhysicsRacket);
    scene::RegisterTemplate(kStickyBlockTemplate, BuildStickyBlock);
    scene::RegisterTemplate(kFloatingBalloonTemplate, BuildFloatingBalloon);
    scene::RegisterTemplate(kTrayTemplate, BuildTray);
}

}  // namespace atrium::objects
