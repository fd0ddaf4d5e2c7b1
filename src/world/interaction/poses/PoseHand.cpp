/*
 * Makes the default curl of a hand round a handle, and a simple hand model on which such poses can
 * be shown and edited. Every finger state is a share of one full bend, so a root angle and a bend
 * describe a whole finger. The model's joints are named so that `HandPoseCreator` finds them and
 * takes x as their hinge.
 */
#include "world/interaction/poses/PoseHand.h"

#include "platform/graphics/theme/Theme.h"

namespace atrium::interaction {

namespace {

namespace theme = graphics::theme;

/// From straight to fully bent, over the four states.
FingerPoseStates Curling(Vec3 root, float bend) {
    // The last joint bends 80% as far as the second. With a root of 40 and a bend of 60, touch is
    // (24, 36, 28.8) and press is (40, 60, 48).
    auto at = [&](float share) { return FingerPose{root * share, bend * share, bend * share * 0.8f}; };
    return {at(0.1f), at(0.35f), at(0.6f), at(1)};
}

struct FingerShape {
    const char* name;
    /// Where the first bone starts, from the wrist; and its three bones' lengths.
    Vec3 base;
    std::array<float, 3> bones;
    std::array<const char*, 3> joints;
};

// The joint names have to contain those that `RoleOf` looks for: "R_LittleProximal" is the root of
// PinkyFinger, and the thumb starts at its metacarpal.
constexpr FingerShape kFingers[] = {
    {"Thumb", {-0.025f, -0.005f, 0.02f}, {0.035f, 0.03f, 0.025f}, {"Metacarpal", "Proximal", "Distal"}},
    {"Index", {-0.022f, 0, 0.085f}, {0.04f, 0.025f, 0.02f}, {"Proximal", "Intermediate", "Distal"}},
    {"Middle", {-0.006f, 0, 0.088f}, {0.044f, 0.028f, 0.021f}, {"Proximal", "Intermediate", "Distal"}},
    {"Ring", {0.01f, 0, 0.084f}, {0.04f, 0.026f, 0.02f}, {"Proximal", "Intermediate", "Distal"}},
    {"Little", {0.025f, 0, 0.076f}, {0.032f, 0.02f, 0.018f}, {"Proximal", "Intermediate", "Distal"}},
};

}  // namespace

std::shared_ptr<HandPoseDefinition> MakeDefaultGrabPose() {
    auto pose = std::make_shared<HandPoseDefinition>();
    pose->name = "DefaultGrabPose";
    pose->trigger = Curling({40, 0, 0}, 60);
    pose->grip = Curling({60, 0, 0}, 80);
    pose->ringFinger = Curling({65, 0, 5}, 80);
    pose->pinkyFinger = Curling({70, 0, 10}, 75);
    for (FingerPoseStates* thumb : {&pose->buttonA, &pose->buttonB, &pose->stickCenter, &pose->stickTopLeft,
                                    &pose->stickTopRight, &pose->stickBottomLeft, &pose->stickBottomRight}) {
        *thumb = Curling({20, 30, -30}, 25);
    }
    pose->handPositionOffset = {0.01f, -0.02f, -0.06f};
    pose->handRotationOffset = {0, 0, -10};
    return pose;
}

void BuildPoseHand(scene::Node& root) {
    auto skin = theme::Matte(Color::Rgb(0xE8C4A6));
    theme::AddBlock(root, "Palm", {0.075f, 0.022f, 0.085f}, skin, {0, 0, 0.042f});
    for (const FingerShape& finger : kFingers) {
        // Each joint becomes the parent of the next, so turning one carries the rest of the finger
        // along.
        Ref<scene::Node> joint = root;
        Vec3 at = finger.base;
        for (size_t bone = 0; bone < 3; ++bone) {
            joint = joint->AddChild(fmt::format("R_{}{}", finger.name, finger.joints[bone]), at);
            float length = finger.bones[bone];
            // Centred half a length ahead of its joint and laid along z, the capsule reaches to
            // where the next joint starts.
            theme::AddShape(*joint, "Bone", graphics::shapes::Capsule(0.0085f, length), skin, {0, 0, length / 2},
                            Euler(90, 0, 0));
            // Later offsets count from the previous joint: the index finger starts at z 0.085, and
            // its next joints follow 0.04 and 0.025 further on.
            at = {0, 0, length};
        }
    }
    root.Add<HandPoseCreator>([](HandPoseCreator& creator) {
        // Storing a pose writes into the definition, so each hand gets one of its own.
        creator.definition = std::make_shared<HandPoseDefinition>(*MakeDefaultGrabPose());
    });
}

}  // namespace atrium::interaction
