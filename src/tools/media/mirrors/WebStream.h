#pragma once

#include "tools/media/mirrors/BaseWebMirror.h"

namespace atrium::graphics {
class Camera;
class Texture;
}  // namespace atrium::graphics

namespace atrium::media {

class StreamReader;
class IWebviewStreamFrames;

/// A screen's face that shows another user's streamed page: told of each new frame, it downloads the frame while the
/// screen is in view, one at a time, and catches up when the screen comes back into view. A stream node's path is
/// "0:" and the frame's file name; a node without ":" names a browser panel, whose page it mirrors instead.
class WebStream : public BaseWebMirror {
public:
    WebStream();
    ~WebStream() override;

    static constexpr float kFrameHoldSeconds = 0.03f;

    void Init(std::shared_ptr<model::MediaNode> mediaNode) override;
    void Show() override;
    void Hide() override;

    /// Downloads the current frame, unless one is on its way; without `force`, only while in view. An announcement
    /// during a download is remembered, and fetched once that download ends.
    void UpdateStream(const std::string& fileName = {}, bool force = false);
    void SetRenderingEnabled(bool enabled);
    void SubscribeToStreaming(bool subscribe);

    bool IsReading() const { return _isReading; }
    bool IsVisible() const { return _isVisible; }
    const StreamReader* Reader() const { return _streamReader.get(); }
    /// What the screen shows; null when it shows nothing.
    std::shared_ptr<graphics::Texture> ShownTexture() const;

    /// A plain file name, which cannot lead anywhere else in the storage.
    static bool IsPlainFileName(std::string_view name);

private:
    void OnDestroy() override;

    void _toggleStreaming(bool on);
    void _downloadScreenshot();
    void _onDownloaded(const std::shared_ptr<graphics::Texture>& texture);
    void _onDownloadFailed();
    void _onStreamTextureReceived(const std::shared_ptr<graphics::Texture>& texture);
    Task<> _applyFrame(std::shared_ptr<graphics::Texture> texture);
    void _endReading();
    void _checkIsVisible();
    void _showTexture(const std::shared_ptr<graphics::Texture>& texture);

    std::unique_ptr<StreamReader> _streamReader;
    bool _isReading = false;
    bool _isVisible = false;
    bool _isHidden = true;
    /// An announcement came while a download ran.
    bool _missedUpdate = false;
    Ref<graphics::Camera> _camera;
    Ref<IWebviewStreamFrames> _manager;
    Task<> _applying;
};

}  // namespace atrium::media
