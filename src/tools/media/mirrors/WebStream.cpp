/*
 * Shows a remote page's frames on target from one of two sources: files fetched through
 * _streamReader, or textures raised by a panel's IWebviewStreamFrames. Both arrive in
 * _onStreamTextureReceived, and _applyFrame puts them on screen. _isReading admits one download at
 * a time, and _missedUpdate holds a later announcement, which _endReading turns into one more
 * download. A timer tests the screen against the camera's view, and subscribes, unsubscribes or
 * fetches when the result changes. For a stream node Init must come before UpdateStream, since it
 * makes the reader.
 */
#include "tools/media/mirrors/WebStream.h"

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Text.h"
#include "platform/browser/WebSurface.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "tools/media/mirrors/MirrorSources.h"
#include "tools/media/streaming/StreamReader.h"

namespace atrium::media {

// Defined here because the header only declares StreamReader, and the unique_ptr needs its full
// type to delete it.
WebStream::WebStream() = default;
WebStream::~WebStream() = default;

using graphics::Texture;

bool WebStream::IsPlainFileName(std::string_view name) {
    // "page.png" passes; "a/b.png", "..", "x?y" and "50%.png" do not, the last because a percent
    // sign could begin an encoded character.
    if (name.empty() || name == "." || Contains(name, "..")) return false;
    return name.find_first_of("/\\?#%") == std::string_view::npos;
}

void WebStream::Init(std::shared_ptr<model::MediaNode> mediaNode) {
    if (!mediaNode) return;
    const std::vector<std::string> parts = Split(mediaNode->FilePath, ":");
    // "0:page.png" has two parts and is fetched from storage, whatever stands before the colon;
    // "12" has one and is mirrored.
    if (parts.size() >= 2) {
        const auto& account = session::SessionManager::Current().AccountObject;
        if (!account)
            return Log::Error("[WebStream] Init: SessionManager.AccountObject is null — cannot build stream URL");
        if (account->room.empty())
            return Log::Error("[WebStream] Init: SessionManager.AccountObject.room is null/empty");
        // The name comes from a peer: it may not lead to another file of the storage.
        if (!IsPlainFileName(parts[1]))
            return Log::Error("[WebStream] Init: the stream's file name is refused: {}", parts[1]);
        const std::string address =
            model::AppConfig::StorageUrl() + "/Workspaces/" + account->room + "/streams/" + parts[1];
        _streamReader = std::make_unique<StreamReader>(address);
        Log::Info("[WebStream] Init: created StreamReader for {}", address);
        Show();
    } else {
        // A repeated Init for a panel keeps the frame source it already has.
        if (_manager) return;
        BaseWebMirror::Init(mediaNode);
    }
    if (Prefab) _manager = Prefab->GetNode().GetInParents<IWebviewStreamFrames>(scene::Search::All);
    _toggleStreaming(true);
}

void WebStream::_toggleStreaming(bool on) {
    if (_manager) {
        // Removed in either case, so turning streaming on twice still leaves one subscription.
        _manager->OnStreamReceived.Remove(this, &WebStream::_onStreamTextureReceived);
        if (on) _manager->OnStreamReceived.Add(this, &WebStream::_onStreamTextureReceived);
    }
    _camera = graphics::Camera::Main();
}

void WebStream::Show() {
    _isHidden = false;
    BaseWebMirror::Show();
    // Until its first frame the screen stays off, and what stands behind it says that nothing is shared yet.
    if (target && !ShownTexture()) target->SetEnabled(false);
    // Without this, each Show would add another timer.
    CancelCalls("_checkIsVisible");
    _checkIsVisible();
    CallEvery("_checkIsVisible", kPollSeconds, kPollSeconds, {this, &WebStream::_checkIsVisible});
}

void WebStream::Hide() {
    _isHidden = true;
    BaseWebMirror::Hide();
    _toggleStreaming(false);
    _manager = {};
    CancelCalls("_checkIsVisible");
    _camera = {};
    _isReading = _missedUpdate = false;
    // A hold still running could otherwise end after a new Show and clear _isReading under a newer
    // download.
    _applying.Cancel();
    _showTexture(nullptr);
}

void WebStream::OnDestroy() {
    if (_manager) _manager->OnStreamReceived.Remove(this, &WebStream::_onStreamTextureReceived);
}

void WebStream::UpdateStream(const std::string&, bool force) {
    if (_isReading) {
        // The host sends only frames that changed: a dropped one could leave this screen behind for good.
        _missedUpdate = true;
        return;
    }
    if (!force && !_isVisible) return;
    // Set before the call, because _downloadScreenshot clears it again when there is no reader;
    // the other way round it would stay set and block later updates.
    _isReading = true;
    _downloadScreenshot();
}

void WebStream::_downloadScreenshot() {
    if (!_streamReader) {
        Log::Error("[WebStream] _downloadScreenshot: _streamReader is null — Init may not have completed");
        _isReading = false;
        return;
    }
    _streamReader->DownloadTexture({this, &WebStream::_onStreamTextureReceived}, {this, &WebStream::_onDownloadFailed});
}

void WebStream::_onDownloadFailed() {
    Log::Error("[WebStream] _downloadScreenshot: StreamReader failed to load texture");
    _endReading();
}

void WebStream::_onStreamTextureReceived(const std::shared_ptr<Texture>& texture) {
    // A download can end after Hide; its frame is dropped and the flags are cleared for the next
    // Show.
    if (_isHidden) {
        _isReading = _missedUpdate = false;
        return;
    }
    if (!target) {
        Log::Error(
            "[WebStream] _onStreamTextureReceived: target Renderer is null — object may have been destroyed "
            "during async download");
        return _endReading();
    }
    if (!texture) {
        Log::Error("[WebStream] _onStreamTextureReceived: received null texture");
        return _endReading();
    }
    _applying = _applyFrame(texture);
}

Task<> WebStream::_applyFrame(std::shared_ptr<Texture> texture) {
    // The texture goes first: Show keeps the screen off while ShownTexture is null, so the first
    // frame could not turn it on otherwise.
    _showTexture(texture);
    if (!target->IsEnabled()) Show();
    co_await Seconds(kFrameHoldSeconds);
    _endReading();
}

void WebStream::_endReading() {
    _isReading = false;
    // Three announcements during one download set one flag and lead to one more download, which
    // brings the newest file. The flag is cleared even when the screen is out of view, as
    // _checkIsVisible fetches again on its return.
    if (!std::exchange(_missedUpdate, false) || _isHidden || !_isVisible || !_streamReader) return;
    _isReading = true;
    _downloadScreenshot();
}

void WebStream::_showTexture(const std::shared_ptr<Texture>& texture) {
    if (target) target->EditPropertyBlock().SetTexture(graphics::kMainTexture, texture);
}

std::shared_ptr<Texture> WebStream::ShownTexture() const {
    return target ? target->GetPropertyBlock().GetTexture(graphics::kMainTexture) : nullptr;
}

void WebStream::_checkIsVisible() {
    if (!_camera) _camera = graphics::Camera::Main();
    if (!target || !_camera) return;
    // Tests the camera's frustum alone, so a screen behind a wall still counts as visible.
    const bool visible = _camera->GetFrustum().Intersects(target->WorldBounds());
    if (visible != _isVisible) {
        _toggleStreaming(visible);
        // Announcements without force were ignored while out of view, so the current frame is
        // fetched on return.
        if (visible && _streamReader && !_isReading) {
            _isReading = true;
            _downloadScreenshot();
        }
    }
    _isVisible = visible;
}

void WebStream::SetRenderingEnabled(bool enabled) {
    if (target) target->SetEnabled(enabled && ShownTexture());
    CancelCalls("_checkIsVisible");
    if (enabled) {
        _checkIsVisible();
        CallEvery("_checkIsVisible", kPollSeconds, kPollSeconds, {this, &WebStream::_checkIsVisible});
        _toggleStreaming(true);
    } else {
        _toggleStreaming(false);
        // Makes the check on the next enabling see a change, which fetches a fresh frame if the
        // screen is in view.
        _isVisible = false;
    }
}

void WebStream::SubscribeToStreaming(bool subscribe) {
    if (!_manager) return;
    if (subscribe && !_manager->OnStreamReceived.HasSubscribers()) return _toggleStreaming(true);
    _toggleStreaming(false);
    Hide();
}

}  // namespace atrium::media
