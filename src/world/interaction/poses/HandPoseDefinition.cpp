/*
 * Turns the posed joints of a hand model into numbers in a shared definition and back, and tests a
 * tracked hand against a gesture. A joint's name gives its role in the selected finger, the finger
 * picks a slot in the definition, and the pose picks one of that slot's four states. Root joints
 * travel as full Euler angles mirrored to a right hand, the other two as a single hinge angle.
 * Storing and loading gather the joints afresh before reading the naming style from them, because
 * that style decides the hinge axis.
 */
#include "world/interaction/poses/HandPoseDefinition.h"

#include <algorithm>
#include <cctype>

namespace atrium::interaction {

namespace {

using Which = HandPoseCreator::DefinitionsEnum;

enum class Role { None, Root, Second, Third };

struct FingerNames {
    std::vector<std::string_view> root, second, third;
};

// Both naming styles of the avatar's bones: "b_r_index1" and "R_IndexProximal".
const FingerNames& NamesOf(Which which) {
    static const FingerNames index{
        {"index1", "indexproximal"}, {"index2", "indexintermediate"}, {"index3", "indexdistal"}};
    // The last spelling for the second joint has a lowercase L where "Intermediate" has its I, so
    // a bone named that way is still found.
    static const FingerNames middle{{"middle1", "middleproximal"},
                                    {"middle2", "middleintermediate", "middlelntermediate"},
                                    {"middle3", "middledistal"}};
    static const FingerNames thumb{
        {"thumb1", "thumbmetacarpal"}, {"thumb2", "thumbproximal"}, {"thumb3", "thumbdistal"}};
    static const FingerNames ring{{"ring1", "ringproximal"}, {"ring2", "ringintermediate"}, {"ring3", "ringdistal"}};
    static const FingerNames little{
        {"pinky1", "littleproximal"}, {"pinky2", "littleintermediate"}, {"pinky3", "littledistal"}};
    // The button and stick entries all fall to the default, so ButtonA and StickCenter, for
    // instance, pose the same three thumb bones.
    switch (which) {
        case Which::Trigger: return index;
        case Which::Grip: return middle;
        case Which::RingFinger: return ring;
        case Which::PinkyFinger: return little;
        default: return thumb;
    }
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the unsigned parameter.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// Matches parts of the lowered name, so prefixes do not matter: for Trigger, "R_IndexProximal"
// gives Root and "b_r_index2" gives Second. The thumb's chain starts one bone earlier, so
// "R_ThumbProximal" is Second there. Other fingers' bones give None, and the callers leave them
// alone.
Role RoleOf(Which which, std::string_view name) {
    const FingerNames& names = NamesOf(which);
    std::string lower = Lower(name);
    auto contains = [&](const std::vector<std::string_view>& parts) {
        return std::ranges::any_of(parts, [&](std::string_view part) { return lower.find(part) != std::string::npos; });
    };
    if (contains(names.root)) return Role::Root;
    if (contains(names.second)) return Role::Second;
    if (contains(names.third)) return Role::Third;
    return Role::None;
}

// The result refers into `states`, which has to outlive it.
FingerPose& PoseIn(FingerPoseStates& states, HandPoseCreator::PoseEnum pose) {
    switch (pose) {
        case HandPoseCreator::PoseEnum::Proximity: return states.proximity;
        case HandPoseCreator::PoseEnum::Touch: return states.touch;
        case HandPoseCreator::PoseEnum::Press: return states.press;
        default: return states.rest;
    }
}

// Keeps a slight backward bend a small number: 350 degrees becomes -10.
Vec3 Wrapped(Vec3 euler) {
    return {HandPoseCreator::Wrap(euler.x), HandPoseCreator::Wrap(euler.y), HandPoseCreator::Wrap(euler.z)};
}

}  // namespace

// The pointer leads into the shared definition, so a write through it is seen by everyone who
// holds that definition.
FingerPoseStates* HandPoseCreator::_slot(Which which) const {
    if (!definition) return nullptr;
    switch (which) {
        case Which::Trigger: return &definition->trigger;
        case Which::Grip: return &definition->grip;
        case Which::ButtonA: return &definition->buttonA;
        case Which::ButtonB: return &definition->buttonB;
        case Which::StickCenter: return &definition->stickCenter;
        case Which::RingFinger: return &definition->ringFinger;
        case Which::PinkyFinger: return &definition->pinkyFinger;
        default: return nullptr;
    }
}

// The first joint with a telling name decides, and case matters here. If none has one, the answer
// is false and z becomes the hinge. It reads `_joints`, so callers fill that first.
bool HandPoseCreator::_usesOpenXrNames() const {
    for (const Ref<scene::Node>& joint : _joints) {
        auto has = [&](std::string_view part) { return joint->name.find(part) != std::string::npos; };
        if (has("Proximal") || has("proximal")) return true;
        if (has("hands:b_")) return false;
    }
    return false;
}

// Mirroring left to right keeps turns about x and reverses those about y and z: a left hand's (10,
// 20, -30) is stored as (10, -20, 30). `_fromRight` flips the same two signs, which restores the
// left hand's own angles.
Vec3 HandPoseCreator::_toRight(Quat rotation) const {
    Vec3 euler = Wrapped(ToEuler(rotation));
    if (handSide == HandSide::Left) euler.y = -euler.y, euler.z = -euler.z;
    return euler;
}

Quat HandPoseCreator::_fromRight(Vec3 euler) const {
    if (handSide == HandSide::Left) euler.y = -euler.y, euler.z = -euler.z;
    return Euler(euler);
}

void HandPoseCreator::StorePose() {
    if (!definition) return;
    _joints = GetNode().Tree();
    FingerPoseStates* slot = _slot(finger);
    // Working on a copy of the whole slot keeps the other three states, and the old values of any
    // joint that the model lacks.
    FingerPoseStates states = slot ? *slot : FingerPoseStates{};
    FingerPose& stored = PoseIn(states, pose);
    bool openXr = _usesOpenXrNames();
    for (const Ref<scene::Node>& joint : _joints) {
        Vec3 local = Wrapped(ToEuler(joint->LocalRotation()));
        // Bones of the two naming styles bend about different local axes. `LoadPose` has to turn
        // them about the same axis that is read here.
        float hinge = openXr ? local.x : local.z;
        switch (RoleOf(finger, joint->name)) {
            case Role::Root: stored.fingerRoot = _toRight(joint->LocalRotation()); break;
            case Role::Second: stored.joint2 = hinge; break;
            case Role::Third: stored.joint3 = hinge; break;
            case Role::None: break;
        }
    }
    // For a finger without a slot the copy is dropped, and the definition stays as it was.
    if (slot) *slot = states;
}

void HandPoseCreator::LoadPose() {
    if (!definition) return;
    _joints = GetNode().Tree();
    FingerPoseStates* slot = _slot(finger);
    // A finger without a slot loads a default pose, so its two hinge joints are set to zero
    // degrees rather than left as they are.
    FingerPoseStates states = slot ? *slot : FingerPoseStates{};
    const FingerPose& loaded = PoseIn(states, pose);
    bool openXr = _usesOpenXrNames();
    auto hinge = [&](float angle) { return openXr ? Euler(angle, 0, 0) : Euler(0, 0, angle); };
    for (const Ref<scene::Node>& joint : _joints) {
        switch (RoleOf(finger, joint->name)) {
            case Role::Root: joint->SetLocalRotation(_fromRight(loaded.fingerRoot)); break;
            case Role::Second: joint->SetLocalRotation(hinge(loaded.joint2)); break;
            case Role::Third: joint->SetLocalRotation(hinge(loaded.joint3)); break;
            case Role::None: break;
        }
    }
}

// Stores the node's placement relative to its parent, as a right hand's: a left hand's x changes
// sign here, and its rotation is mirrored by `_toRight`.
void HandPoseCreator::StoreWristOffset() {
    if (!definition) return;
    Vec3 position = GetNode().LocalPosition();
    if (handSide == HandSide::Left) position.x = -position.x;
    definition->handPositionOffset = position;
    definition->handRotationOffset = _toRight(GetNode().LocalRotation());
}

void HandPoseCreator::LoadWristOffset() {
    if (!definition) return;
    Vec3 position = definition->handPositionOffset;
    if (handSide == HandSide::Left) position.x = -position.x;
    GetNode().SetLocalPosition(position);
    GetNode().SetLocalRotation(_fromRight(definition->handRotationOffset));
}

// `StorePose` works on the selected finger, so the loop changes the selection and puts it back
// afterwards. `pose` stays the same throughout, so one state of each listed finger is written.
// ButtonA and StickCenter both receive the thumb as it stands.
void HandPoseCreator::StoreAllFingers() {
    Which selected = finger;
    for (Which each : _allFingers) {
        finger = each;
        StorePose();
    }
    finger = selected;
    if (includeWristOffsetInAll) StoreWristOffset();
}

void HandPoseCreator::LoadAllFingers() {
    Which selected = finger;
    // ButtonA and StickCenter turn the same thumb joints, and StickCenter comes later in the list,
    // so its pose is the one that remains.
    for (Which each : _allFingers) {
        finger = each;
        LoadPose();
    }
    finger = selected;
    if (includeWristOffsetInAll) LoadWristOffset();
}

// Keeps rotations only, in tree order and with no link to the joints they came from.
void HandPoseCreator::CaptureBindPose() {
    _joints = GetNode().Tree();
    _bindPoseRotations.clear();
    for (const Ref<scene::Node>& joint : _joints) _bindPoseRotations.push_back(joint->LocalRotation());
}

void HandPoseCreator::ResetToBindPose() {
    if (_bindPoseRotations.empty()) {
        Log::Warning("[HandPoseCreator] No bind pose captured. Click 'Capture Bind Pose' first.");
        return;
    }
    _joints = GetNode().Tree();
    // Rotations are paired with joints by their place in the tree, so bones should not be added,
    // removed or reordered between capture and reset. The smaller count keeps the index inside
    // both lists.
    for (size_t i = 0; i < std::min(_joints.size(), _bindPoseRotations.size()); ++i) {
        _joints[i]->SetLocalRotation(_bindPoseRotations[i]);
    }
}

bool XRHandMultiPose::CheckConditions(const xr::HandState& hand, const Pose& head) const {
    if (!hand.isTracked || !handShape_A) return false;
    xr::Gesture shape = *handShape_A;
    // The palm is freed in a copy because its direction is judged separately below. Otherwise the
    // shape's own palm setting would have to hold as well.
    shape.palm = xr::Gesture::Facing::Anywhere;
    if (!shape.Matches(hand, head)) return false;
    xr::Gesture orientation{.palm = relativeOrientation.palm, .palmTolerance = relativeOrientation.palmTolerance};
    return orientation.Matches(hand, head);
}

}  // namespace atrium::interaction
