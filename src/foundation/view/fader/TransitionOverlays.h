#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"

namespace atrium::view {

class OculusSceneFader;

/// What the user looks at while the view is covered. Set `activeOverlays` before fading up.
class TransitionOverlays : public scene::Component {
public:
    enum OverlayTypes {
        None = 0,
        CenterGraphic = 1,
        DomeGraphic = 2,
        Logo = 4,
        Loading = 8,
        Download = 16,
        Lobby = 32,
        Workspace = 64,
        Autostart = 128,
        Wormhole = 256,
    };
    static constexpr int kEnteringLobby = CenterGraphic | Loading | Lobby;
    static constexpr int kEnteringWorkspace = CenterGraphic | Loading | Download | Workspace;

    /// Of `OverlayTypes`. Cleared when the view is uncovered.
    int activeOverlays = None;
    std::vector<Ref<scene::Node>> loadingObjects, downloadObjects, logoObjects;
    Ref<graphics::Renderer> centerGraphic;
    /// Hidden with the others; no flag shows it.
    Ref<scene::Node> domeGraphic;
    Ref<scene::Node> graphicsContainer;
    std::shared_ptr<graphics::Texture> primaryImage, primaryImageReturnLobby, primaryImageWorkspace;
    std::vector<std::shared_ptr<graphics::Texture>> secondaryImageSequence;

    static Ref<TransitionOverlays>& Instance() { return Slot<Ref<TransitionOverlays>>(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void _show();
    void _hide();
    void _showParts();
    void _cycleImage();
    void _faceUser();

    Ref<OculusSceneFader> _sceneFader;
    /// Counts the picture changes, round the secondary pictures.
    int _sequenceIndex = 0;
};

/// "Fader", with its overlays and their pictures.
void AddFader(scene::Node& parent);

}  // namespace atrium::view
