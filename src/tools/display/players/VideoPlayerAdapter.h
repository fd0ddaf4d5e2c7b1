#pragma once

#include "tools/display/players/DecoderAdapter.h"

namespace atrium::video {
class FramePlayer;
}

namespace atrium::display {

/// A screen's video player over the frame decoder, which hands each new frame to a pooled render texture that the
/// screen shows through its override. It offers no rate correction and no pause of a hidden screen.
class VideoPlayerAdapter final : public DecoderAdapter {
public:
    /// A loop point reported earlier than this before the end is a false one.
    static constexpr float kEarlyEndSeconds = 2;

    Ref<video::FramePlayer> videoPlayer;

    void Initialize(std::shared_ptr<model::MediaNode> media) override;
    void Show() override;
    void Hide() override;

    bool IsPlaying() const override;
    float CurrentTime() const override;
    float Duration() const override;
    void SetLoop(bool loop) override;
    void SetVolume(float volume) override;

    /// Drops the still copy; with a picture, keeps a copy of it and shows it unless the video is to play.
    void SetPausedFrameBackup(const std::shared_ptr<graphics::Texture>& backup);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    scene::Component* _decoder() const override;
    void _openCurrent() override;
    void _decoderPlay() override;
    void _decoderPause() override;
    bool _decoderPrepared() const override;
    void _decoderRewind() override;
    void _decoderClose() override;
    void _executePlay() override;
    Task<> _seek(float target) override;
    Task<> _seekToExactFrame(float target) override;

    void _onPrepareCompleted(video::FramePlayer& player);
    void _onLoopPointReached(video::FramePlayer& player);
    void _onFrameReady(video::FramePlayer& player, int64_t frame);
    void _onErrorReceived(video::FramePlayer& player, const std::string& message);
    Task<> _initializeFirstFrame();
    Task<> _waitForFrame(int frames);
    void _copyFrame();
    void _configureAudioOutput();

    std::string _expectedUrl;
};

}  // namespace atrium::display
