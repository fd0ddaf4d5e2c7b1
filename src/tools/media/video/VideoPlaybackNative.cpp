/*
 * Drives a frame player from url to screen. LoadVideo starts the preparation, and the player's
 * prepared event builds the texture, fits the surface to it and reports the load complete. From
 * then on each frame event copies the decoded frame into that texture, which the surface's
 * material shows. Play and start requests share one retry counter while the player is not yet
 * prepared. An exact seek runs as a task across frames, with _isSeeking holding back the surface
 * and the sound until it ends. InitVideoPlayer must come first, since most methods use the player
 * without a check.
 */
#include "tools/media/video/VideoPlaybackNative.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Tween.h"
#include "platform/video/FramePlayer.h"

namespace atrium::media {

using graphics::Material;
using graphics::RenderTexture;
using graphics::Texture;

namespace {

/// Half a texel of a texture that size, or 0 for none.
float HalfTexel(int size) {
    // Half a texel is the distance from a texture's edge to the centre of its first texel: a width
    // of 4 gives 0.125. Sampling no nearer to the edge than this keeps bilinear filtering from
    // mixing in what lies beyond.
    return size < 1 ? 0 : 0.5f / float(size);
}

Vec2 Clamp01(Vec2 value) {
    return glm::clamp(value, Vec2(0), Vec2(1));
}

/// The share of a texture that a picture of that size takes, from its lower left.
Vec2 Share(int width, int height, const Texture& texture) {
    // A picture at least as large as the texture both ways takes all of it. Otherwise each side is
    // worked out alone: 1920 x 1080 in a 1920 x 1088 texture gives (1, 0.9926).
    if (width >= texture.Width() && height >= texture.Height()) return Vec2(1);
    return Clamp01({float(width) / float(texture.Width()), float(height) / float(texture.Height())});
}

/// One material for the copies of every player of the app.
struct ClampBlit {
    std::shared_ptr<Material> _videoClampBlitMaterial;
    bool looked = false;

    // Looks for the shader on the first call only. A failed search is remembered as well, so the
    // error is logged once and later calls return null at once, which makes BlitFrame copy
    // plainly.
    static Material* Find() {
        ClampBlit& blit = Slot<ClampBlit>();
        // The exchange marks the search as done before it starts, and gives back whether an
        // earlier call had already made it.
        if (std::exchange(blit.looked, true)) return blit._videoClampBlitMaterial.get();
        std::shared_ptr<const graphics::Shader> shader =
            scene::LoadResource<const graphics::Shader>("Shaders/VideoClampBlit");
        if (!shader) shader = graphics::FindShader("Hidden/VideoClampBlit");
        if (!shader) {
            Log::Error("The video clamp shader was not found: frames are copied without clamping");
            return nullptr;
        }
        blit._videoClampBlitMaterial = std::make_shared<Material>(shader->name);
        blit._videoClampBlitMaterial->name = "VideoClampBlit_Mat";
        return blit._videoClampBlitMaterial.get();
    }
};

}  // namespace

bool VideoPlaybackNative::IsLoaded() const {
    return videoPlayer && videoPlayer->IsPrepared();
}

bool VideoPlaybackNative::IsPlaying() const {
    return videoPlayer && videoPlayer->IsPlaying();
}

bool VideoPlaybackNative::IsPaused() const {
    return videoPlayer && videoPlayer->IsPaused();
}

float VideoPlaybackNative::Time() const {
    // Without a player the time reads 0, as does the length below, so callers need no check of
    // their own.
    return videoPlayer ? float(videoPlayer->Time()) : 0;
}

float VideoPlaybackNative::Duration() const {
    return videoPlayer ? float(videoPlayer->Length()) : 0;
}

void VideoPlaybackNative::InitVideoPlayer() {
    VideoPlayback::InitVideoPlayer();
    _videoPlayerRenderTarget = videoPlayer->targetRenderer;
    if (_videoPlayerRenderTarget) {
        _videoPlayerRenderTarget->SetEnabled(false);
        // The material is fetched after this call, so the one kept is the one that the surface
        // holds from now on. Colour, texture, scale and offset are all written to it later.
        _videoPlayerRenderTarget->OwnMaterial();
        _playerMaterial = _videoPlayerRenderTarget->SharedMaterial();
        // A fade left over from earlier use would go on writing its colour over the black set
        // next.
        scene::KillTweens(*_videoPlayerRenderTarget);
        // Black is where the fade-in begins: OnVideoStartedNative takes the colour from here to
        // white.
        _playerMaterial->SetMainColor(kBlack);
    }
    videoPlayer->waitForFirstFrame = true;
    videoPlayer->skipOnDrop = false;
    videoPlayer->output = video::FramePlayer::Output::FramesOnly;
    // OnFrameReady makes the copy of each new frame, so the moving picture depends on these
    // events.
    videoPlayer->sendFrameReadyEvents = true;
    videoPlayer->SetEnabled(false);
    if (audioSource) audioSource->SetEnabled(false);

    // Enabled again, it must not hear each event twice.
    videoPlayer->OnErrorReceived.RemoveAll(this);
    videoPlayer->OnPrepareCompleted.RemoveAll(this);
    // Removed here but not added below: PlayVideo adds this handler for one start at a time.
    videoPlayer->OnStarted.RemoveAll(this);
    videoPlayer->OnSeekCompleted.RemoveAll(this);
    videoPlayer->OnFrameReady.RemoveAll(this);
    videoPlayer->OnErrorReceived.Add(this, &VideoPlaybackNative::_onNativeErrorReceived);
    videoPlayer->OnPrepareCompleted.Add(this, &VideoPlaybackNative::OnVideoPrepared);
    videoPlayer->OnSeekCompleted.Add(this, &VideoPlaybackNative::OnSeekCompleted);
    videoPlayer->OnFrameReady.Add(this, &VideoPlaybackNative::OnFrameReady);
}

void VideoPlaybackNative::LoadVideo(const std::string& url) {
    // An empty address takes the same path as a failed load, and the player is left untouched.
    if (url.empty()) return OnVideoLoadingError();
    videoPlayer->url = url;
    // InitVideoPlayer and StopVideo leave the player disabled, so it is enabled before it is asked
    // to prepare.
    videoPlayer->SetEnabled(true);
    videoPlayer->Prepare();
}

void VideoPlaybackNative::OnVideoPrepared(video::FramePlayer& player) {
    const int width = player.Width(), height = player.Height();
    Log::Info("[VIDEO_DEBUG] reported video size {} x {}", width, height);
    std::shared_ptr<Texture> frame = player.FrameTexture();
    if (frame) {
        Log::Info("[VIDEO_DEBUG] gpu texture size {} x {}", frame->Width(), frame->Height());
        // A scale set here lasts only until ApplySafeTextureRect below, which sets scale and
        // offset anew for the texture that the frames are copied into.
        if (_playerMaterial && (width < frame->Width() || height < frame->Height())) {
            Vec2 scale = Share(width, height, *frame);
            _playerMaterial->SetTextureScale(scale);
            _playerMaterial->SetTextureOffset({});
            Log::Info("[VIDEO_FIX] applied scaling {} {}", scale.x, scale.y);
        }
    } else {
        Log::Info("[VIDEO_DEBUG] source.texture is null at prepare");
    }

    // Compares the reported sizes, not the texture's own. A reported 0 x 0 makes a 1 x 1 texture
    // but is remembered as 0 x 0, so the same report finds it again.
    if (_renderTexture && width == _currentWidth && height == _currentHeight) {
        Log::Info("[VIDEO] Reusing existing RenderTexture: {}x{}", width, height);
    } else {
        if (_renderTexture) Log::Info("[RT] Released");
        _renderTexture = std::make_shared<RenderTexture>(
            graphics::TextureLayout{.width = std::max(width, 1), .height = std::max(height, 1), .mipmaps = false});
        _renderTexture->name = "VideoPlayback_RT";
        _renderTexture->filter = graphics::Filter::Bilinear;
        _renderTexture->wrap = graphics::Wrap::Clamp;
        Log::Info("[RT] Created: {}x{}", width, height);
        _currentWidth = width;
        _currentHeight = height;
        Log::Info("[VIDEO] Created new RenderTexture: {}x{}", width, height);
    }

    if (_playerMaterial) {
        _playerMaterial->SetMainTexture(_renderTexture);
        Vec2 scale = _playerMaterial->TextureScale(), offset = _playerMaterial->TextureOffset();
        Log::Info(
            "[VIDEO] Material texture: wrap {}, filter {}, mipmaps {}, scale ({}, {}), offset ({}, {}), shader {}",
            int(_renderTexture->wrap), int(_renderTexture->filter), _renderTexture->Layout().mipmaps, scale.x, scale.y,
            offset.x, offset.y, _playerMaterial->GetShader().name);
    }
    // Kept inside the texture that the surface shows, which is of the picture's size: the frame's extra rows are
    // already left out by the copy, and a second cut by the frame's share would take the picture's edge with them.
    ApplySafeTextureRect(_renderTexture.get(), width, height);
    ApplySafeUVRect(_renderTexture.get(), width, height);

    // The current frame, if there is one, is copied before the surface is enabled, so that the
    // surface does not first appear with an unfilled texture.
    BlitCurrentVideoFrameToRT();
    if (_videoPlayerRenderTarget) _videoPlayerRenderTarget->SetEnabled(true);
    // Ready, it no longer holds up the next screen, whether or not it is played now.
    if (IsInQueue()) DequeueCurrentPlayer(*this);
    Log::Info("[VIDEO] Setup complete - calling OnVideoLoadingComplete()");
    // Comes last, because whoever hears of it may play at once: texture, material and surface are
    // ready by now and the queue has moved on.
    OnVideoLoadingComplete();
}

// Sets the material's scale and offset so that coordinates from 0 to 1 run from the first texel's
// centre to the last one's. OnVideoPrepared passes the texture of the picture's own size, so the
// second case normally applies: a width of 100 gives offset 0.005 and scale 0.99, thus 0.005 to
// 0.995.
void VideoPlaybackNative::ApplySafeTextureRect(const Texture* texture, int width, int height) {
    if (!texture) {
        Log::Info("[VIDEO_FIX] ApplySafeTextureRect skipped (no texture)");
        return;
    }
    const Vec2 half{HalfTexel(texture->Width()), HalfTexel(texture->Height())};
    // With padding, the picture's share loses a whole texel, half at each side. The lower bound of
    // 0 keeps a picture narrower than one texel from turning the scale negative.
    Vec2 scale = width < texture->Width() || height < texture->Height()
                     ? glm::max(Share(width, height, *texture) - half * 2.f, Vec2(0))
                     : Clamp01(Vec2(1) - half * 2.f);
    if (_playerMaterial) {
        _playerMaterial->SetTextureScale(scale);
        _playerMaterial->SetTextureOffset(half);
    }
    Log::Info("[VIDEO_FIX] final ST scale=({:.6f},{:.6f}) offset=({:.6f},{:.6f}) tex=({}x{}) content=({}x{})", scale.x,
              scale.y, half.x, half.y, texture->Width(), texture->Height(), width, height);
}

// Writes the inset into the quad's own texture coordinates, so that it holds even where a shader
// ignores the material's scale and offset. It needs a mesh of exactly four vertices; anything else
// is logged and left as it is.
void VideoPlaybackNative::ApplySafeUVRect(const Texture* texture, int width, int height) {
    auto* surface = dynamic_cast<graphics::MeshRenderer*>(_videoPlayerRenderTarget.Get());
    if (!surface || !texture) {
        Log::Info("[VIDEO_FIX][Native] ApplySafeUVRect skipped (no renderer/tex)");
        return;
    }
    try {
        if (!surface->mesh) {
            // The renderer may carry no mesh itself; then the first child that has one stands in
            // for it from here on.
            for (const Ref<graphics::MeshRenderer>& child :
                 surface->GetNode().GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
                if (child->mesh) {
                    surface = child.Get();
                    break;
                }
            }
        }
        if (!surface->mesh) {
            Log::Info("[VIDEO_FIX][Native] ApplySafeUVRect skipped (no mesh)");
            return;
        }
        if (surface->mesh->VertexCount() != 4) {
            Log::Info("[VIDEO_FIX][Native] ApplySafeUVRect skipped (non-quad mesh)");
            return;
        }
        // Quads are often shared: the surface gets one of its own.
        if (surface->mesh != _ownQuad) {
            // Copied once. On later videos the surface already holds this copy, and only its
            // coordinates are rewritten.
            _ownQuad = std::make_shared<graphics::Mesh>(*surface->mesh);
            surface->mesh = _ownQuad;
        }
        const Vec2 half{HalfTexel(texture->Width()), HalfTexel(texture->Height())};
        const Vec2 share =
            width < texture->Width() || height < texture->Height() ? Share(width, height, *texture) : Vec2(1);
        // For a picture that fills a texture 100 wide, low is 0.005 and high is 0.995. With
        // padding, high stops half a texel before the picture's end instead.
        const Vec2 low = Clamp01(half), high = Clamp01(share - half);
        // Each corner keeps its place, in whatever order the quad lists them.
        const Vec3 middle = _ownQuad->GetBounds().center;
        std::vector<Vec2>& uv = _ownQuad->uv;
        // A mesh that came without texture coordinates gets its four here.
        uv.resize(4);
        for (size_t i = 0; i < 4; ++i) {
            Vec3 place = _ownQuad->positions[i];
            // Corners are told apart by x and y alone, so the quad must lie in its local x-y
            // plane. A corner exactly on the middle counts as the low side.
            uv[i] = {place.x > middle.x ? high.x : low.x, place.y > middle.y ? high.y : low.y};
        }
        _ownQuad->MarkChanged();
        Log::Info(
            "[VIDEO_FIX][Native] UV fallback applied: u[{:.6f},{:.6f}] v[{:.6f},{:.6f}] tex=({}x{}) content=({}x{})",
            low.x, high.x, low.y, high.y, texture->Width(), texture->Height(), width, height);
    } catch (const std::exception& error) {
        // The inset is only a refinement: after a failure here OnVideoPrepared goes on and the
        // video still loads.
        Log::Warning("[VIDEO_FIX][Native] ApplySafeUVRect exception: {}", error.what());
    }
}

void VideoPlaybackNative::BlitFrame(const std::shared_ptr<Texture>& frame, int width, int height,
                                    RenderTexture& target) {
    Material* material = ClampBlit::Find();
    // Without the shader the whole frame is copied, including any padding rows and columns.
    if (!material) return graphics::Blit(frame, target);
    const Vec2 scale = Share(width, height, *frame);
    const Vec2 half{HalfTexel(frame->Width()), HalfTexel(frame->Height())};
    // For 1080 rows in a texture of 1088, the vertical scale is 1079/1088 and the offset 0.5/1088,
    // which spans row centres 0.5 to 1079.5 and stops short of the padding. The material is shared
    // by all players, so both values are set before each copy.
    material->SetVector("_Scale", {glm::max(scale - half * 2.f, Vec2(0)), 0, 0});
    material->SetVector("_Offset", {half, 0, 0});
    graphics::Blit(frame, target, material);
}

void VideoPlaybackNative::BlitCurrentVideoFrameToRT() {
    // Frame events and preparation both lead here, and either may come while there is nothing to
    // copy from or into; the texture then keeps what it had.
    if (!_renderTexture || !videoPlayer) return;
    std::shared_ptr<Texture> frame = videoPlayer->FrameTexture();
    if (!frame) return;
    BlitFrame(frame, videoPlayer->Width(), videoPlayer->Height(), *_renderTexture);
}

void VideoPlaybackNative::OnFrameReady(video::FramePlayer& player, int64_t frame) {
    BlitCurrentVideoFrameToRT();
}

void VideoPlaybackNative::PlayVideo() {
    // From a count of 0, the calls at 0, 1, 2 and 3 each wait 0.2 seconds; the fifth, about 0.8
    // seconds later, goes ahead even if the player is not prepared. StartVideo raises the same
    // count, so waits there use up the tries here.
    if (videoPlayer->IsPrepared() || RetryCount > kMaxRetries) {
        // Taken off before it is added, so that repeated play requests still give one call for one
        // start.
        videoPlayer->OnStarted.Remove(this, &VideoPlaybackNative::OnVideoStartedNative);
        videoPlayer->OnStarted.Add(this, &VideoPlaybackNative::OnVideoStartedNative);
        // For a paused or seeking player the surface and the sound are left as they are, though
        // Play is still called. _seekRoutine relies on this order and shows the surface itself.
        if (!IsPaused() && !IsSeeking()) {
            EnableRenderTarget();
            _setAudio(true);
        }
        videoPlayer->Play();
        return;
    }
    CallAfter("PlayVideo", kRetrySeconds, {this, [this] { PlayVideo(); }});
    ++RetryCount;
}

void VideoPlaybackNative::StartVideo() {
    VideoPlayback::StartVideo();
    if (videoPlayer->IsPrepared() || RetryCount > kMaxRetries) {
        Log::Info("On VideoPlaybackNative StartVideo with IsPaused: {}", IsPaused());
        if (IsPaused()) {
            videoPlayer->Pause();
            // Withdraws the wish to play, which OnSeekCompleted and _seekRoutine read, so that a
            // later seek does not set a paused video going.
            SetPlayAfterInit(false);
            return;
        }
        // During a seek nothing is started here: _seekRoutine calls PlayVideo once it has the
        // frame.
        if (!IsSeeking()) {
            EnableRenderTarget();
            _setAudio(true);
            videoPlayer->Play();
        }
        return;
    }
    CallAfter("StartVideo", kRetrySeconds, {this, [this] { StartVideo(); }});
    ++RetryCount;
}

void VideoPlaybackNative::OnVideoStartedNative(video::FramePlayer& player) {
    // Serves one start only; the next PlayVideo adds it again.
    videoPlayer->OnStarted.Remove(this, &VideoPlaybackNative::OnVideoStartedNative);
    _fadeTo(kWhite);
    OnVideoPlaybackStarted(player);
    // Usually OnVideoPrepared has already left the queue. This covers a player that is still in it
    // when it starts.
    if (IsInQueue()) DequeueCurrentPlayer(*this);
    OnVideoReady();
}

void VideoPlaybackNative::PauseVideo() {
    // With nothing playing there is nothing to pause: the player is only enabled, and OnPaused is
    // not called.
    if (!videoPlayer->IsPlaying()) {
        videoPlayer->SetEnabled(true);
        return;
    }
    videoPlayer->Pause();
    Log::Info("On VideoPlaybackNative paused at frame {}, time {:.6f}", videoPlayer->Frame(), videoPlayer->Time());
    OnPaused();
}

void VideoPlaybackNative::StopVideo() {
    videoPlayer->Stop();
    videoPlayer->SetEnabled(false);
    _setAudio(false);
    if (_videoPlayerRenderTarget) _videoPlayerRenderTarget->SetEnabled(false);
    _fadeTo(kBlack);
    OnStopped();
}

void VideoPlaybackNative::_fadeTo(Color color) {
    if (!_videoPlayerRenderTarget || !_playerMaterial) return;
    // The tween's functions hold their own share of the material, so it lives as long as they do.
    std::shared_ptr<Material> material = _playerMaterial;
    // Two fades at once would both write the colour, so the earlier one gives way.
    scene::KillTweens(*_videoPlayerRenderTarget);
    scene::Tweening tween = scene::Tween(
        _videoPlayerRenderTarget, "color", [material] { return material->MainColor(); },
        [material](Color next) { material->SetMainColor(next); }, color, kFadeSeconds);
    // Only the fade to black, which StopVideo starts, rewinds: the next play then begins at the
    // first frame.
    if (color == kBlack) tween.OnEnd({this, [this] { videoPlayer->SetFrame(0); }});
}

void VideoPlaybackNative::_setAudio(bool enabled) {
    if (audioSource) audioSource->SetEnabled(enabled);
}

void VideoPlaybackNative::EnableRenderTarget() {
    videoPlayer->SetEnabled(true);
    if (_videoPlayerRenderTarget) _videoPlayerRenderTarget->SetEnabled(true);
    Log::Info("On VideoPlaybackNative enabled player render target");
}

void VideoPlaybackNative::DisableRenderTarget() {
    // The player stays enabled, unlike in StopVideo, so that a seek can go on behind the hidden
    // picture.
    if (_videoPlayerRenderTarget) _videoPlayerRenderTarget->SetEnabled(false);
    Log::Info("On VideoPlaybackNative disabled player render target");
}

void VideoPlaybackNative::SetVolume(float volume) {
    if (audioSource) audioSource->volume = volume;
}

void VideoPlaybackNative::ToggleLoop(bool doLoop) {
    VideoPlayback::ToggleLoop(doLoop);
    videoPlayer->isLooping = doLoop;
}

void VideoPlaybackNative::SeekSeconds(float seconds) {
    // The fraction is cut off, not rounded: 2.5 seconds at 25 frames a second is 62.5 and goes to
    // frame 62. The time is not clamped here, and _isSeeking stays as it is.
    videoPlayer->SetFrame(int64_t(videoPlayer->FrameRate() * double(seconds)));
}

void VideoPlaybackNative::SeekNormalized(float seconds) {
    _isSeeking = true;
    Log::Info("On VideoPlaybackNative IsSeeking = true, isPlaying: {}, isPaused: {}", IsPlaying(), IsPaused());
    HideFrame();
    SeekToExactTime(seconds);
}

void VideoPlaybackNative::SeekToExactTime(float seconds) {
    _isSeeking = true;
    if (_runningSeek.IsRunning()) {
        Log::Warning("A seek of {} was still running and gives way to the new one", GetNode().name);
        // Left running, the older seek would later pause the player and start it again in the
        // middle of the new one.
        _runningSeek.Cancel();
    }
    double length = videoPlayer->Length();
    double target = seconds;
    // Stops a millisecond short of the end: 12 seconds into a video of 10 becomes 9.999. Before
    // preparation the length is not relied on, and _seekRoutine clamps once it is known.
    if (videoPlayer->IsPrepared() && length > 0) target = std::clamp(target, 0.0, length - 0.001);
    Log::Info("[SYNC_DEBUG] SeekToTime for {}: {:.3f}", DisplayName(), target);
    _runningSeek = _seekRoutine(float(target));
}

Task<> VideoPlaybackNative::_seekRoutine(float seconds) {
    // A length of 0 makes the inner result -0.001, which the outer bound raises to 0. An
    // unprepared player with no length yet therefore gives a target of 0, whatever was asked.
    auto clampToLength = [this](double time) { return std::max(0.0, std::min(time, videoPlayer->Length() - 0.001)); };
    double target = clampToLength(seconds);
    // Used for the log only; the seek itself goes by time.
    auto expected = int64_t(std::nearbyint(target * videoPlayer->FrameRate()));
    Log::Info("[FAST_SEEK] Start seek to {:.3f}s (Frame {})", target, expected);
    auto fail = [this](std::string_view why) {
        Log::Error("{}", why);
        // The picture comes back as it was, and the screen's control sees the seek end.
        _isSeeking = false;
        HideLoadingIndicator();
    };

    if (!videoPlayer->IsPrepared()) {
        videoPlayer->Prepare();
        double waited = 0;
        // Waits frame by frame, adding up frame times, and gives up after 5 seconds so that the
        // loading indicator does not stay for good.
        while (!videoPlayer->IsPrepared() && waited < kSeekPrepareSeconds) {
            co_await NextFrame();
            waited += Time::Delta();
        }
        if (!videoPlayer->IsPrepared()) {
            fail("[FAST_SEEK] Video failed to prepare in time");
            co_return;
        }
        Log::Info("[FAST_SEEK] Video prepared in {:.3f}s", waited);
        // Worked out again from the time first asked for, since the earlier target may have been
        // clamped against a length not yet known.
        target = clampToLength(seconds);
        expected = int64_t(std::nearbyint(target * videoPlayer->FrameRate()));
    }

    // SetIsSeeking may have cleared the flag while the preparation was awaited.
    _isSeeking = true;
    videoPlayer->SetTime(target);
    // The decoder seeks exactly: the frame that it shows once it is done is the one sought.
    double waited = 0;
    while (videoPlayer->IsSeeking() && waited < kSeekPrepareSeconds) {
        co_await NextFrame();
        waited += Time::Delta();
    }
    if (videoPlayer->IsSeeking()) {
        fail("[FAST_SEEK] The sought frame did not come in time");
        co_return;
    }
    videoPlayer->Pause();
    // PlayVideo does not show the surface for a paused player, so the one that HideFrame hid comes
    // back here.
    EnableRenderTarget();

    const double actual = videoPlayer->Time();
    const int64_t frame = videoPlayer->Frame();
    Log::Info(
        "[FAST_SEEK] Seek completed for {}\nRequested: {:.3f}s (Frame {})\nActual:    {:.3f}s (Frame {})\n"
        "Delta:     {:.3f}s | FrameDiff: {}",
        DisplayName(), target, expected, actual, frame, std::abs(actual - target), std::abs(frame - expected));

    // Cleared before PlayVideo, which holds back the surface and the sound as long as it is set.
    _isSeeking = false;
    // Read before PlayVideo, so that nothing set off by playing can change the answer.
    const bool playOn = PlayAfterInit();
    PlayVideo();
    if (playOn) co_return;
    // Played for the frame, which shows the sought picture and tells the screen; then it stands there.
    co_await EndOfFrame();
    // Pauses the player directly rather than through PauseVideo, so OnPaused is not called for
    // this stop.
    videoPlayer->Pause();
}

void VideoPlaybackNative::OnSeekCompleted(video::FramePlayer& player) {
    // A video that is not meant to play on is left to _seekRoutine, which brings it to a stand on
    // the sought frame.
    if (!PlayAfterInit()) return;
    Log::Info("On VideoPlaybackNative OnSeekCompleted at time {}", Time::LocalNow().Format("hh:mm:ss.fff"));
    VideoPlayback::Play();
    ShowFrame();
}

void VideoPlaybackNative::ShowFrame() {
    Log::Info("On VideoPlaybackNative ShowFrame: playing {}, paused {}, seeking {}", IsPlaying(), IsPaused(),
              IsSeeking());
    HideLoadingIndicator();
    // Undoes HideFrame, and also enables the player in case it was disabled in the meantime.
    if (_videoPlayerRenderTarget && !_videoPlayerRenderTarget->IsEnabled()) _videoPlayerRenderTarget->SetEnabled(true);
    if (!videoPlayer->IsEnabled()) videoPlayer->SetEnabled(true);
}

void VideoPlaybackNative::HideFrame() {
    Log::Info("On VideoPlaybackNative HideFrame: playing {}, paused {}, seeking {}", IsPlaying(), IsPaused(),
              IsSeeking());
    ShowLoadingIndicator();
    DisableRenderTarget();
}

void VideoPlaybackNative::_onNativeErrorReceived(video::FramePlayer& player, const std::string& message) {
    // Any error of the player ends up as a loading error, even one that comes after the video has
    // started.
    _onErrorReceived(message);
    OnVideoLoadingError();
}

void VideoPlaybackNative::ListFields(Fields& fields) {
    VideoPlayback::ListFields(fields);
    ATRIUM_FIELDS(audioSource, videoPlayer);
}

void VideoPlaybackNative::OnDestroy() {
    // Gives up this object's share before the base class cleans up; from here FrameTexture returns
    // null and a late frame event copies nothing.
    _renderTexture.reset();
    VideoPlayback::OnDestroy();
}

}  // namespace atrium::media
