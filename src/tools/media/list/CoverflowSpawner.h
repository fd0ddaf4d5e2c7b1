#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Template.h"

namespace atrium::core {
class FlowList;
}
namespace atrium::widgets {
class MenuView;
}

namespace atrium::media {

class ITempMediaDisplay;
class MediaList;
class MediaListLoader;

/// The lists that a spawner may ask for. The last two are other tools' lists, which the media list ignores.
struct CoverflowSpawnerType {
    static constexpr int AllScreenShots = 0, UserScreenshots = 1, AllStorageVideos = 2, UserStorageVideos = 3;
    static constexpr int GenericStorageImages = 97, GenericStorageVideos = 98, GenericStorageImagesAndVideos = 99;
    static constexpr int Primitives = 100, Icons = 101;
};

/// The list's close button, at the right edge of its carousel.
class FlowListUiOVRCloseButton : public scene::Component, public physics::ITriggerListener {
public:
    std::string triggerTag = "VRController";
    /// For listeners set up with the scene; `onClickCallback` is for code.
    Event<> onClick, onClickCallback;
    float OutRightX = 0;
    Ref<core::FlowList> FlowList;

    void OnTriggerEnter(physics::Collider& other) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(triggerTag); }

private:
    void OnStart() override;
    void OnDestroy() override;
    void _onOutRightChanged(float outRight);
};

/// Where a tool shows the one media list next to itself. The first spawner to start makes the list; showing it at
/// another spawner moves it there. A spawner in a menu keeps that menu open while the list is used, and hides the
/// list when the menu closes.
class CoverflowSpawner : public scene::Component {
public:
    /// Where the list goes; empty for the spawner's own node.
    Ref<scene::Node> anchor;
    /// Uses `anchor` only while it stands at the top of the tree.
    bool remoteOnlyAnchor = false;
    float forwardOffset = 0.01f, upOffset = 0.4f, rightOffset = 0;
    scene::Template mediaListPrefab, closeButtonPrefab, grabHandle;
    Vec3 listScale{1};
    /// Of the carousel's visible band.
    float listWidth = 1;
    bool withTouchBar = true, withScrollBar = true;
    /// The list hangs on a handle that users can move.
    bool grabbable = false;

    /// A type above 99 is ignored.
    void ShowMediaList(int type, Ref<ITempMediaDisplay> display = {}, const std::string& path = {});
    void ShowMediaListImages(const std::string& path) {
        ShowMediaList(CoverflowSpawnerType::GenericStorageImages, {}, path);
    }
    void ShowMediaListVideos(const std::string& path) {
        ShowMediaList(CoverflowSpawnerType::GenericStorageVideos, {}, path);
    }
    void ShowMediaListImagesAndVideos(const std::string& path) {
        ShowMediaList(CoverflowSpawnerType::GenericStorageImagesAndVideos, {}, path);
    }
    /// Only the types 0 to 3.
    void ShowList(int type, Ref<ITempMediaDisplay> display = {});
    void HideMediaList();
    void HideList() { HideMediaList(); }
    void HideListIfAttached();
    bool IsMediaListAttached() const;
    void AttachTempMediaDisplay(Ref<ITempMediaDisplay> display);
    /// Keep the menu that the spawner sits in open.
    void FlowListChanged(float value) { UpdateInteractionTimeOnMenu(); }
    void UpdateInteractionTimeOnMenu();
    void Dispose();

    /// The shared list, if there is one.
    static Ref<MediaList> SharedList();

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { Dispose(); }

    scene::Node& _activeAnchor() const;
    Pose _listPose() const;
    void _removeGrabHandle(Ref<scene::Node> listTransform);
    void _load(int type, const std::string& path);

    Ref<scene::Node> _mediaListTransform;
    bool _isDestroyable = false;
    Ref<widgets::MenuView> _menuView;
};

}  // namespace atrium::media
