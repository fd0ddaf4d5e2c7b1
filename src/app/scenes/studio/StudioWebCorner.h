#pragma once

#include "platform/scene/Component.h"

namespace atrium::media {
class WebStream;
class WebView;
class WebViewEncoder;
class WebviewStreamHandler;
}  // namespace atrium::media

namespace atrium::scenes {

/// What stands beside the studio's browser panel: the mirror of its stream, the switches of the room's live views,
/// and the stand-in avatar's.
class WebCornerControls : public scene::Component {
public:
    Ref<media::WebView> panel;
    /// Shows the frames of the panel's stream, once the panel has its page.
    Ref<media::WebStream> mirror;
    Ref<media::WebviewStreamHandler> handler;
    /// This client's encoder of the panel's page, enabled while it presents.
    Ref<media::WebViewEncoder> encoder;

    /// The others show what this client's encoder sends, rather than their own live view.
    void StartRemoteViewers();
    void StopRemoteViewers();
    /// A substitute stands in for the user's avatar while this is on.
    void SetStandIn(bool on);

private:
    void OnStart() override;
    void OnDestroy() override;

    Task<> _mirrorThePanel();

    Ref<scene::Node> _standIn;
    Task<> _mirroring;
};

/// A browser panel on a stand, facing -z, with its mirror on the left and its live view and switches on the right.
void AddWebCorner(scene::Node& root, int panelViewId, Vec3 position, float yaw = 0);

}  // namespace atrium::scenes
