#pragma once

#include "platform/scene/Component.h"
#include "tools/room_tools/grid/CoordinateProvider.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::physics {
class BoxCollider;
}
namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit
namespace atrium::interaction {
class Button;
}
namespace atrium::widgets {
class MenuViewItemAbstract;
}
namespace atrium::relay {
class View;
}
namespace atrium::objects {
class DynamicBounds;
class SnappableObject;
}  // namespace atrium::objects

namespace atrium::room_tools {

class IVRAlignmentSync;

/// A room object that lines itself up with a grid when it is let go: it glides in a quarter of a second onto the
/// nearest cell and the nearest allowed turn, and the grid records which cell it takes.
class Alignable : public scene::Component {
public:
    static constexpr const char* kTag = "Alignable";

    AlignmentMode alignmentMode = AlignmentMode::OFF;
    float interpolationDuration = 0.25f;
    /// The source of its box; one is added when neither this nor `convexCollider` is set.
    Ref<objects::DynamicBounds> dynamicBounds;
    Ref<physics::BoxCollider> convexCollider;
    Ref<ICoordinateProvider> CoordinateProvider;
    bool IsAligned = false;
    bool GrabEventsSubscribed = false;

    /// The world position of its box's centre.
    Vec3 GetBoundCenter() const;
    /// Half the box's size, with the scales of the object and its parents.
    Vec3 GetBoundExtents() const;
    /// Glides there: the bounds centre arrives at the coordinate's position.
    void SetCoordinate(const AlignmentCoordinate& coordinate) { UpdateAlignmentCoordinate(coordinate); }
    void UpdateAlignmentCoordinate(const AlignmentCoordinate& coordinate);

    virtual void Align(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider);
    virtual void UnAlignObject();
    virtual void OnProviderDestroyed() { UnAlignObject(); }
    /// Records an alignment made elsewhere, without moving the object.
    virtual void UpdateAlignmentInformation(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider,
                                            bool isAligned);
    void ToggleAlignment();
    virtual void SwitchAlignmentMode();
    virtual void SetAlignmentMode(AlignmentMode mode);
    void ForceAlignmentMode(AlignmentMode mode);
    void DisableForcedMode();
    bool IsModeForced() const { return _forceMode; }
    /// Under which grids record it and saved grids list it.
    virtual int GetId() const = 0;
    /// False while its id is still to be given: a grid then records it once it is.
    virtual bool HasId() const { return true; }
    virtual void SubscribeToGrabEvents() {}
    virtual void UnsubscribeFromGrabEvents() {}

    void OnGrabbed();
    void OnUnGrabbed();

    void ListFields(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The base's own, without the networked forms of the subclasses.
    void _alignHere(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider);
    void _unAlignHere();
    void _updateInformationHere(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider, bool isAligned);
    void _removeSnappingHandlers();

    bool _forceMode = false;
    bool _hasConvexCollider = false;
    AlignmentMode _forcedMode = AlignmentMode::OFF;
    Ref<objects::SnappableObject> _snappableObject;
    /// The provider whose destruction it listens to, so that it listens once.
    Ref<ICoordinateProvider> _watchedProvider;

private:
    void _watchProvider(ICoordinateProvider& provider);
    void _unwatchProvider();
    void _onSnappingStarted();
    void _onSnappingEnded(bool snapped);
    void _tagColliders();
};

/// The alignable of room tools: it follows the hands' grabs, shares its alignments with the room and shows its mode
/// on an optional toggle button.
class VRTKAlignable : public Alignable, public objects::IAlignable {
public:
    Ref<interaction::Button> toggleButton;

    void Align(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider) override;
    void UnAlignObject() override;
    /// Every client loses its own grid: nothing is sent.
    void OnProviderDestroyed() override { _unAlignHere(); }
    void UpdateAlignmentInformation(const AlignmentCoordinate& coordinate, ICoordinateProvider& provider,
                                    bool isAligned) override;
    void SwitchAlignmentMode() override;
    void SetAlignmentMode(AlignmentMode mode) override;
    /// The tool instance's id as it is now; -1 without one.
    int GetId() const override;
    bool HasId() const override;
    void SubscribeToGrabEvents() override;
    void UnsubscribeFromGrabEvents() override;

    /// For simulated objects: no more alignment, and the button stays deactivated.
    void DisableAlignment() override;
    void UpdateAlignmentButton();
    void DeactivateButton();

    // What the sync layer delivers.
    void ParseAlignment(AlignmentCoordinate coordinate, int providerId);
    void ParseAlignmentUpdate(AlignmentCoordinate coordinate, int providerId);
    void ParseUnAlignment();
    void OnPlayerJoined(int actorNumber);

    bool IsPrimaryGrabbed() const { return _isPrimaryGrabbed; }
    Ref<IVRAlignmentSync> Sync() const { return _alignmentSync; }

    void ListFields(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void _subscribeToSync();
    void _unsubscribeFromSync();
    void _grabbed(const toolkit::Interaction& by);
    void _released(const toolkit::Interaction& by);

    Ref<toolkit::Interactable> _io;
    Ref<IVRAlignmentSync> _alignmentSync;
    Ref<relay::View> _myPhotonView;
    Ref<widgets::MenuViewItemAbstract> _toggleButtonAbstract;
    bool _networkSubscribed = false;
    bool _hasPhotonView = false;
    bool _isPrimaryGrabbed = false;
    bool _setUp = false;
    bool _buttonDeactivated = false;
};

/// A minimal alignable: always snap-on-release, id 0, and no grab hookup of its own.
class XRToolkitAlignable : public Alignable {
public:
    int GetId() const override { return 0; }

protected:
    void OnStart() override { SetAlignmentMode(AlignmentMode::ONRELEASE); }
};

}  // namespace atrium::room_tools
