#pragma once

#include "platform/scene/Component.h"

namespace atrium::canvas {
class Mask;
}

namespace atrium::interaction {
class ButtonBase;
class Toggle;
}  // namespace atrium::interaction
namespace atrium::media {
class CoverflowSpawner;
}
namespace atrium::relay {
class Player;
class View;
struct MessageInfo;
}  // namespace atrium::relay

namespace atrium::room_tools {

/// The workspace's catalogue as a cover flow of one media type (4 symbols, 5 models): what the 3D menu opens beside
/// itself. The cover-flow spawner fills this hook; without one the two buttons open nothing.
class IGenericCoverFlowSpawner {
public:
    virtual ~IGenericCoverFlowSpawner() = default;
    virtual void SetMediaType(int mediaType) = 0;
    virtual void Spawn() = 0;
    virtual void Hide() = 0;
};

/// A menu of five buttons, each opening a list beside it: the catalogue's symbols or models, or the workspace's
/// photos, pictures or videos.
class Tool3DMenu : public scene::Component {
public:
    enum class MediaTypeEnum { Primitives, Icons, Images, Videos, Photos };

    Ref<interaction::ButtonBase> buttonPhotos, buttonImages, buttonVideos, buttonPrimitives, buttonIcons;
    Ref<media::CoverflowSpawner> coverflowSpawner;

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void _toggleCoverflow(MediaTypeEnum type);
};

/// A switcher among fixed models of a location: each entry shows an object and loads a scene while it is on, the
/// same for everybody in the room. Its panels are drawn only near it.
class Tool3DModelLoader : public scene::Component {
public:
    struct GeoToggle {
        Ref<scene::Node> geo;
        std::string sceneName;
        std::vector<Ref<interaction::Toggle>> buttons;

        bool IsActive() const { return _isActive; }
        void SetActive(bool active);
        void Toggle(bool state);

        bool _isActive = false;
    };
    static constexpr float kPanelDistance = 10;

    bool singleModel = true;
    /// Drawn only within `kPanelDistance` of the camera.
    std::vector<Ref<scene::Node>> canvases;
    /// Cut their panels only within the same distance.
    std::vector<Ref<canvas::Mask>> masks;
    std::vector<GeoToggle> Toggles;

    bool PanelsShown() const { return _panelsShown; }
    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnToggleModel(size_t index);
    void _toggleModels(int id, const std::vector<bool>& states);
    void _checkVisibility();
    void _onPlayerEntered(relay::Player& player);
    std::vector<bool> _states() const;

    Ref<relay::View> _view;
    Ref<scene::Node> _cameraTransform;
    bool _panelsShown = true;
};

/// A pedestal with two models and the panel that switches between them, for everybody in the room.
Tool3DModelLoader& AddModelSwitcher(scene::Node& parent, int sceneViewId, Vec3 position, float yaw);
void RegisterModelTools();

}  // namespace atrium::room_tools
