/*
 * Ties an avatar's joints to the providers that make its pose and the drivers that apply one. For
 * an avatar that makes its own pose, OnUpdate lets the providers fill avatarDataModel and, unless
 * it is a dummy, passes it to DrivePose. A remote avatar has no providers here and is posed by
 * calls to DrivePose with a model from outside. _setUp builds all this once, on the first drive at
 * the latest. _listDrivers keeps plain pointers to the drivers beside the owning list, and must
 * run after each change to that list.
 */
#include "people/avatar/pose/AvatarEntity.h"

#include <algorithm>

#include "people/avatar/providers/AvatarHandPoseProviderController.h"
#include "people/avatar/providers/AvatarHandPoseProviderXRHands.h"
#include "people/avatar/providers/FaceProviders.h"
#include "platform/base/Memory.h"
#include "platform/scene/World.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::avatar {

using interaction::XRInput;

namespace {

std::vector<JointPose> RestPoses(const std::vector<Ref<scene::Node>>& joints) {
    std::vector<JointPose> poses;
    // A missing joint still gets an entry, so that an index means the same joint in both lists.
    for (const Ref<scene::Node>& joint : joints) poses.push_back(joint ? joint->LocalPose() : Pose{});
    return poses;
}

xr::Side SideOf(Handedness hand) {
    return hand == Handedness::Left ? xr::Side::Left : xr::Side::Right;
}

template <class Provider>
Ref<AvatarPoseProviderBase> AddHandProvider(const std::vector<Ref<scene::Node>>& joints, Handedness side) {
    // The provider sits on the wrist, the first joint; without one the hand has no provider.
    if (joints.empty() || !joints[0]) return {};
    return joints[0]->Add<Provider>([&](Provider& provider) { provider.hand = side; });
}

}  // namespace

// The one list behind both functions below: AddAvatarParts appends to it, and AvatarPartBuilders
// gives it out read-only in the order of adding.
std::vector<AvatarPartBuilder>& PartBuilders() {
    return atrium::Slot<std::vector<AvatarPartBuilder>>();
}

void AddAvatarParts(AvatarPartBuilder builder) {
    PartBuilders().push_back(std::move(builder));
}

const std::vector<AvatarPartBuilder>& AvatarPartBuilders() {
    return PartBuilders();
}

bool AvatarEntity::MakesItsOwnPose() const {
    return AvatarType == AvatarTypeEnum::Local || AvatarType == AvatarTypeEnum::Dummy ||
           AvatarType == AvatarTypeEnum::Editor;
}

Ref<AvatarPoseProviderBase> AvatarEntity::ControllerPoseProvider(Handedness side) const {
    return _controllerPoseProviders[SideOf(side)];
}

Ref<AvatarPoseProviderBase> AvatarEntity::HandPoseProvider(Handedness side) const {
    return _handPoseProviders[SideOf(side)];
}

void AvatarEntity::_setUp() {
    if (_isSetUp) return;
    // Set before the work, so that a call that comes back here while the parts are being added
    // does not build them twice.
    _isSetUp = true;
    // The lists take their lengths from the rig, so a shorter hand gives a shorter list, and
    // joints start in their rest pose.
    avatarDataModel.body = RestPoses(bodyJoints);
    avatarDataModel.faceWeights.assign(kFaceWeights, 0);
    avatarDataModel.handLeft = RestPoses(handLeftJoints);
    avatarDataModel.handRight = RestPoses(handRightJoints);

    // Six joints are required because the code below uses index 5, the head.
    const bool hasBody = bodyJoints.size() >= size_t(kBodyJoints) && bodyJoints[0];
    if (MakesItsOwnPose()) {
        if (hasBody) _poseProvider = bodyJoints[0]->Add<AvatarPoseProviderTrackingHalf>();
        for (auto [side, joints] :
             {std::pair{Handedness::Left, &handLeftJoints}, {Handedness::Right, &handRightJoints}})
            _handPoseProviders[SideOf(side)] = AddHandProvider<AvatarHandPoseProviderXRHands>(*joints, side);
        for (auto [side, joints] :
             {std::pair{Handedness::Left, &handLeftJoints}, {Handedness::Right, &handRightJoints}})
            _controllerPoseProviders[SideOf(side)] = AddHandProvider<AvatarHandPoseProviderController>(*joints, side);
        if (hasBody) {
            bodyJoints[5]->Add<AvatarBlendShapeEyeGazeProvider>();
            bodyJoints[0]->Add<AvatarBlendShapeBlinkProvider>();
        }
        // Gathered after the eye and blink providers are added, so that the search can find them
        // as well.
        _blendShapeProviders = GetNode().GetAllInChildren<IAvatarBlendShapeProvider>(scene::Search::All);
        if (!_blendShapeProviders.empty()) _faceMimicProvider = _blendShapeProviders[0];
    }

    if (hasBody) {
        auto& body = bodyJoints[0]->Add<AvatarPoseDriverBody>();
        body.SetJoints(bodyJoints);
        _poseDrivers.push_back(body);
    }
    for (auto [side, joints] : {std::pair{Handedness::Left, &handLeftJoints}, {Handedness::Right, &handRightJoints}}) {
        if (joints->empty() || !(*joints)[0]) continue;
        // _listDrivers sorts the hand drivers by `hand`, so it must be set by the time they are
        // listed.
        auto& hands =
            (*joints)[0]->Add<AvatarPoseDriverHands>([&](AvatarPoseDriverHands& driver) { driver.hand = side; });
        hands.SetJoints(*joints);
        _poseDrivers.push_back(hands);
    }
    _listDrivers();
    UpdateBlendShapeDrivers();
    if (!_avatarHand) _avatarHand = GetNode().GetInChildren<IAvatarHand>(scene::Search::All);
}

void AvatarEntity::OnDestroy() {
    _blendShapeDrivers.clear();
    // _listDrivers then finds an empty list: it clears the plain pointers and leaves
    // _allDriversLive true, so the short way in DrivePose has no pose driver to touch.
    _poseDrivers.clear();
    _listDrivers();
}

// The plain pointers can stand in for _poseDrivers only if each driver is live and has a role of
// its own. A second driver for the left hand, say, finds its place taken and falls to the last
// branch, which clears _allDriversLive and sends DrivePose through the whole list.
void AvatarEntity::_listDrivers() {
    _bodyDriver = nullptr;
    _handDrivers = {};
    bool allKnown = true;
    for (const Ref<AvatarPoseDriverBase>& driver : _poseDrivers) {
        if (!driver || !driver->_live) {
            allKnown = false;
        } else if (auto* hands = dynamic_cast<AvatarPoseDriverHands*>(driver.Get());
                   hands && !_handDrivers[SideOf(hands->hand)]) {
            _handDrivers[SideOf(hands->hand)] = hands;
        } else if (auto* body = dynamic_cast<AvatarPoseDriverBody*>(driver.Get()); body && !_bodyDriver) {
            _bodyDriver = body;
        } else {
            allKnown = false;
        }
    }
    _allDriversLive = allKnown;
}

void AvatarEntity::_forgetDriver(const AvatarPoseDriverBase& driver) {
    // Compares addresses and then lists anew at once, so that no plain pointer to the ending
    // driver is left behind.
    std::erase_if(_poseDrivers, [&](const auto& each) { return each.Key() == &driver; });
    _listDrivers();
}

void AvatarEntity::OnUpdate() {
    // Another user's avatar is posed by its stream alone, and its kind is set when it is made.
    if (!MakesItsOwnPose()) return scene::World::Current().DropHook(*this, scene::World::kUpdate);
    avatarDataModel.rig = GetNode().WorldPose();
    if (_poseProvider) _poseProvider->UpdatePose(avatarDataModel.body);
    _updateHand(Handedness::Left);
    _updateHand(Handedness::Right);
    // The providers work on the same weights in turn, so a later one can overwrite what an earlier
    // one wrote.
    for (const auto& provider : _blendShapeProviders) {
        if (provider) Guarded([&] { provider->UpdatePose(avatarDataModel.faceWeights); });
    }
    // A dummy's model is filled like the others, but not applied to its joints here.
    if (AvatarType != AvatarTypeEnum::Dummy) DrivePose(avatarDataModel);
}

// A tracked controller wins over the tracked hand, whose provider is then not updated. With
// neither tracked, the hand counts as untracked.
void AvatarEntity::_updateHand(Handedness side) {
    const bool isLeft = side == Handedness::Left;
    std::vector<JointPose>& joints = isLeft ? avatarDataModel.handLeft : avatarDataModel.handRight;
    bool& tracked = isLeft ? avatarDataModel.handLeftTracked : avatarDataModel.handRightTracked;
    const Ref<AvatarPoseProviderBase> controller = _controllerPoseProviders[SideOf(side)];
    const Ref<AvatarPoseProviderBase> hand = _handPoseProviders[SideOf(side)];
    if (XRInput::ControllerOn(SideOf(side)).currentState.IsTracked && controller) {
        controller->UpdatePose(joints);
        tracked = true;
        return;
    }
    // UpdatePose is not called on this way, so the provider's flag would otherwise keep its value
    // from when the controller was last tracked.
    if (controller) controller->isTracked = false;
    if (hand && !joints.empty()) hand->UpdatePose(joints);
    tracked = hand && hand->isTracked;
}

// Asks for memory that DrivePose is about to use, and changes no state, so skipping it costs time
// but not correctness. The wrists are those noted by the last DrivePose.
void AvatarEntity::AskForDrive() const noexcept {
    GetNode().AskForMove();
    for (const scene::Node* wrist : {_wristsToAskFor[xr::Side::Left], _wristsToAskFor[xr::Side::Right]}) {
        if (wrist) wrist->AskForMove();
    }
    if (!_blendShapeDrivers.empty()) __builtin_prefetch(_blendShapeDrivers.data());
    // Unless all drivers are live, the plain pointers do not cover the whole list, and DrivePose
    // does not use them either.
    if (!_allDriversLive) return;
    for (const AvatarPoseDriverBase* driver : std::initializer_list<const AvatarPoseDriverBase*>{
             _bodyDriver, _handDrivers[xr::Side::Left], _handDrivers[xr::Side::Right]}) {
        // The driver's state, and the joints that lie beside it.
        if (driver) AskForLines(driver, 4 * 64);
    }
}

// Applies a model in a fixed order: rig, body and hands, face weights, then whether the hands
// show. The rig of a remote avatar goes first because joint poses are relative to their parents.
// `changes` lets a caller leave out work, but a change it fails to name may not reach the joints.
void AvatarEntity::DrivePose(const AvatarDataModel& model, PoseChanges changes) {
    _setUp();
    // The move below goes down the joints one after another: they are asked for together first.
    if (_allDriversLive && _bodyDriver) _bodyDriver->AskForJoints();
    // Another user's avatar stands where its owner's rig is.
    if (AvatarType == AvatarTypeEnum::Remote)
        GetNode().SetWorldPose({model.rig.Position, Normalized(model.rig.Rotation)});
    const auto drive = [&](AvatarPoseDriverBase& driver) {
        if (changes.IsAll()) {
            driver.DrivePose(model);
        } else {
            driver.DriveChanged(model, changes);
        }
    };
    // A driver tells the entity as it ends, so the live ones are held by plain pointers, and one that has nothing to
    // do is not even touched. One that is yet to come to life sends the entity the long way round.
    if (_allDriversLive) {
        const bool all = changes.IsAll();
        if (_bodyDriver && (all || changes.body)) drive(*_bodyDriver);
        // handsStill leaves out both hands, even in a full drive. Otherwise a hand is left out
        // only if nothing but a blend moved and that hand is not named: with onlyBlendMoved set
        // and just the left hand changed, the left is driven and the right is not.
        for (auto [hand, side] : {std::pair{Handedness::Left, xr::Side::Left}, {Handedness::Right, xr::Side::Right}}) {
            if (_handDrivers[side] && !changes.handsStill && (all || !changes.onlyBlendMoved || changes.Hand(hand)))
                drive(*_handDrivers[side]);
            // Noted even for a hand that was not driven, and emptied when its driver is gone, so
            // that AskForDrive has no stale wrist.
            _wristsToAskFor[side] = _handDrivers[side] ? _handDrivers[side]->JointToAskFor(0) : nullptr;
        }
    } else {
        // The long way leaves out no driver; DriveChanged still gets `changes` to go by.
        for (const auto& driver : _poseDrivers) {
            if (driver) drive(*driver);
        }
    }
    // A mesh that was switched to, or a driver that came since, has not had the weights yet.
    if (!changes.onlyBlendMoved || _faceWeightsOwed) {
        // The debt makes even a blend-only drive send the weights once. Registering a driver or
        // searching for them anew raises it.
        _faceWeightsOwed = false;
        for (const auto& driver : _blendShapeDrivers) {
            if (driver) driver->SetBlendShapeValues(model);
        }
    }
    // Whether the hands show goes by what is tracked, which a blend leaves as it was.
    if (changes.onlyBlendMoved || changes.handsStill) return;
    const auto atOrigin = [](const std::vector<JointPose>& hand) {
        // The limit is on the squared length, so it means 0.01 units: a wrist at (0.006, 0.006, 0)
        // gives 0.000072 and counts as at the origin, one at (0.02, 0, 0) gives 0.0004 and does
        // not. A hand without joints counts as at the origin too.
        return hand.empty() || SquaredLength(hand[0].Position) <= 1e-4f;
    };
    // Both hands show or hide together: one tracked hand, or one wrist away from the origin, is
    // enough to show them.
    const bool hidden =
        !model.handLeftTracked && !model.handRightTracked && atOrigin(model.handLeft) && atOrigin(model.handRight);
    if (_avatarHand) _avatarHand->SetHandsVisible(!hidden);
}

void AvatarEntity::RegisterBlendShapeDriver(IAvatarBlendShapeDriver& driver) {
    if (std::ranges::find(_blendShapeDrivers, &driver) == _blendShapeDrivers.end())
        _blendShapeDrivers.push_back(&driver);
    // Raised even for a driver already in the list, so registering again is a way to have the
    // weights sent once more.
    _faceWeightsOwed = true;
}

void AvatarEntity::UnregisterBlendShapeDriver(IAvatarBlendShapeDriver& driver) {
    std::erase(_blendShapeDrivers, &driver);
}

void AvatarEntity::UpdateBlendShapeDrivers() {
    // Replaces the whole list, so a driver registered from outside this node's children is dropped
    // and has to register again.
    _blendShapeDrivers = GetNode().GetAllInChildren<IAvatarBlendShapeDriver>(scene::Search::All);
    _faceWeightsOwed = true;
}

}  // namespace atrium::avatar
