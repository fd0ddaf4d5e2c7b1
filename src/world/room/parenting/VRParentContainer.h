#pragma once

#include "world/room/parenting/Parentable.h"
#include "world/room/parenting/VRParentSyncPhoton.h"

namespace atrium::model {
struct ParentInfo;
}

namespace atrium::room {

class ITransformSync;
class PhotonTransformView;
class ToolInstance;

/// Lets its object be attached to another on every client: a note to a board, a line to a canvas.
class VRParentContainer : public scene::Component {
public:
    static constexpr int kNoParent = -2;

    model::VRParentObjectType myChildType = model::VRParentObjectType::Default;
    /// Set by objects that have neither a tool identity nor a view: see `ChildId`.
    int myChildId = 0;
    /// Where it goes when detached; the scene's root when empty.
    Ref<scene::Node> baseParent;

    bool initialized = false;
    bool hasParent = false;
    int parentViewId = kNoParent;
    /// Not used: a parent is known by `parentViewId`.
    int parentInstanceId = 0;
    /// The parent's path.
    std::string parentName = "none";
    model::VRParentObjectType parentType = model::VRParentObjectType::Default;

    /// With the new parent, and with the former one.
    Event<Ref<scene::Node>> OnParented, OnUnparented;

    /// The tool's instance id, or else the view's id, or else `myChildId`.
    int ChildId() const;
    /// Attaches it where it stands, at the end of the frame. Hands and the head are ignored.
    void AddParent(Ref<scene::Node> parentToBe);
    void RemoveParent();
    /// Applies an order on this client, if it is meant for this object.
    Task<> ParseParenting(ParentOrder order);
    /// Attaches it, as the kind of child it is, where a saved spawn says, once it is ready.
    Task<> AttachAsSaved(model::ParentInfo parent, model::VRParentObjectType childType);
    /// The order that would attach it as it is now.
    ParentOrder CurrentOrder() const;
    /// On the master, tells a newcomer where it hangs.
    void OnPlayerJoined(int actor);
    void SetNetworkInterface(Ref<IVRParentSync> transport);

    static bool ContainsRelevantToolName(std::string_view fullPath, std::string_view searchTerm);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(myChildType, myChildId, baseParent); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override { _subscribe(); }
    void OnDisable() override { _unsubscribe(); }
    void OnMoved() noexcept override { _checkSizeSoon(); }

    void _findTransport();
    void _subscribe();
    void _unsubscribe();
    /// In the next frame: a move is told inside the write, and the size is read once all of the frame's have been.
    void _checkSizeSoon() noexcept;
    void _checkSize();
    void _execute(const ParentOrder& order);
    void _attach(scene::Node& parent, const ParentOrder& order);
    void _detach(Vec3 scale);

    Ref<IVRParentSync> _vrParentSyncInterface;
    Ref<IDisableOnResize> _itemToDisable;
    bool _canBeDisabled = false;
    bool _sizeCheckIsDue = false;
    /// Below this world scale, a child hides its finer parts.
    float _scalingThreshold = 0.01f;
    Ref<relay::View> _myPhotonView;
    Ref<ToolInstance> _myToolInstance;
    Ref<PhotonTransformView> _myPhotonTransformView;
    /// What eases its moves where there is no transform view.
    Ref<ITransformSync> _mySmoothSync;
    bool _networkSubscribed = false;
    /// Counts the orders, so that one which had to wait cannot undo a later one.
    int _latestOrder = 0;
};

}  // namespace atrium::room
