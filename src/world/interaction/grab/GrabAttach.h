#pragma once

#include <limits>

#include "platform/scene/Layers.h"
#include "platform/toolkit/grab/Hold.h"
#include "world/interaction/poses/HandPoseDefinition.h"

namespace atrium::interaction {

/// A hold with no lag: each frame the thing's body is put where the hand's track point is. With a precision grab
/// the track point is a child of the hand, made where the thing was, so the thing keeps its place in the hand.
class VRTK_FollowObjectGrabAttach : public toolkit::Hold {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    // Settings that this hold does not read.
    float detachDistance = 1, velocityLimit = kNoLimit, angularVelocityLimit = kNoLimit, maxDistanceDelta = 10;

    bool Begin(scene::Node& hand, scene::Node& thing, Ref<physics::Body> attachBody) override {
        return StartGrab(hand, thing, attachBody);
    }
    void End(bool withVelocity) override { StopGrab(withVelocity); }
    void Follow() override { _follow(); }
    void Carry(const Pose&) override { _follow(); }

    /// Takes the thing: its body turns kinematic and may spin at any speed.
    virtual bool StartGrab(scene::Node& hand, scene::Node& thing, Ref<physics::Body> attachBody);
    /// A releasable hold lets go of the thing first.
    virtual void StopGrab(bool applyGrabbingObjectVelocity);
    virtual void ReleaseObject(bool applyGrabbingObjectVelocity);
    /// The thing follows after each frame, not here.
    virtual void ProcessUpdate() {}
    virtual void ProcessFixedUpdate() {}
    /// Marks the hold as tracked and kinematic, as it is made.
    virtual void Initialise();

    /// A tracked hold moves the thing to its track point after each frame.
    bool IsTracked() const { return tracked; }
    /// A kinematic hold makes the thing's body kinematic while it holds it.
    bool IsKinematic() const { return kinematic; }

    void ListFields(Fields& fields) override;

protected:
    /// Letting go of the hand also lets go of the thing.
    bool isReleasable = true;
    bool tracked = false, kinematic = false;

    void OnCreate() override { Initialise(); }

    virtual void SetTrackPointOrientation(scene::Node& trackPoint, scene::Node& grabbed);

private:
    Ref<scene::Node> CreateTrackPoint(scene::Node& hand, scene::Node& grabbed);
    void _follow();
    void _dropTrackPoint();

    Ref<scene::Node> _trackPoint;
    bool _customTrackPoint = false;
    /// Looked up at each grab; not used further.
    Ref<scene::Node> _rig;
};

/// Moves the colliders of a thing to another layer while it is held.
class GrabLayerSwitcher : public scene::Component {
public:
    /// When empty, the one on the same node.
    Ref<toolkit::Interactable> interactableObject;
    bool applyGrabLayer = true;
    /// One layer.
    scene::LayerMask grabLayerMask = 0;
    /// On release, go to `ungrabLayerMask` instead of back to the layers they had.
    bool applySpecificUngrabLayer = false;
    scene::LayerMask ungrabLayerMask = 0;
    /// Nodes on these layers keep theirs.
    scene::LayerMask exceptionLayerMask = 0;

    scene::Node& TargetGameObject() const;
    /// The layer that a one-layer mask names, by its logarithm: a mask of two layers gives a third.
    static int LayerOf(scene::LayerMask mask);

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _grabbed(const toolkit::Interaction&);
    void _ungrabbed(const toolkit::Interaction&);
    void _apply(scene::LayerMask mask);
    void _apply(scene::Node& node, int layer);
};

/// The hand pose of whoever holds the thing. One on a child hands its pose to the thing's own, unless that has one.
class VRTK_OvrGrabPose : public scene::Component {
public:
    std::shared_ptr<const HandPoseDefinition> overrideGrabPose;
    bool dynamicPose = false;

private:
    void OnCreate() override;
};

/// Puts the hands' handles on the grab of the interactable above it, and makes a press grab and the next let go.
class VRTK_AnchorHandler : public scene::Component {
public:
    Ref<scene::Node> anchorLeft, anchorRight;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(anchorLeft, anchorRight); }

private:
    void OnCreate() override;

    Ref<toolkit::Interactable> _interactable;
    Ref<toolkit::Hold> _baseJointGrab;
};

/// Sets whether the interactable on its node, above it or below it, in that order, can be grabbed and used.
class VRTK_ConfigureInteractable : public scene::Component {
public:
    bool isGrabbable = true, isUsable = false;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(isGrabbable, isUsable); }

private:
    void OnCreate() override;

    Ref<toolkit::Interactable> _io;
};

}  // namespace atrium::interaction
