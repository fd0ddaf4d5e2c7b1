#pragma once

#include "platform/scene/Component.h"

namespace atrium::graphics {
class MeshRenderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::media {
class VideoPlayback;
class VRVideoPlayback;
}  // namespace atrium::media
namespace atrium::video {
class FramePlayer;
}

namespace atrium::scenes {

/// Does for a screen of the exhibit what a display's control does for its video face: shows a video node, plays,
/// pauses, seeks, loops and sets the volume, and puts up the poster in place of a video that does not come.
class ScreenDesk : public scene::Component {
public:
    static constexpr float kVolumeSteps[] = {1, 0.5f, 0.1f};

    Ref<media::VideoPlayback> face;
    /// Put up instead of a video that failed.
    Ref<graphics::MeshRenderer> poster;
    Ref<graphics::TextRenderer> status;
    Ref<graphics::TextRenderer> playLabel;
    /// In the storage.
    std::string videoPath, posterPath = "GlobalResources/Images/display_posterframe.jpg";

    /// A video of the storage, or of the web.
    void ShowVideo(const std::string& pathOrUrl);
    void ShowOwnVideo() { ShowVideo(videoPath); }
    /// Pauses what plays, plays what does not.
    void PlayOrPause();
    void SeekTo(float seconds);
    void ToggleLoop();
    void NextVolume();

    bool IsLooping() const { return _loop; }
    float Volume() const { return kVolumeSteps[_volumeStep]; }
    bool IsPosterShown() const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void _showStatus();
    void _onError();
    Task<> _showPoster();

    bool _loop = false;
    size_t _volumeStep = 0;
    bool _isWaiting = false;
    Task<> _posterLoad;
};

/// A note's video card: it plays through the room's manager, and takes the video's shape once it starts.
class NoteVideo : public scene::Component {
public:
    Ref<media::VRVideoPlayback> playback;
    Ref<scene::Node> picture;
    /// Of the picture's longer side, in metres.
    float size = 0.26f;
    std::string videoPath;

    void Play();
    void Stop();

    void ListFields(Fields& fields) override;

private:
    void _fit(video::FramePlayer& player);
};

/// Two screens, one of each player, that load one after the other; and a stand-in for one that never loads.
void BuildScreensExhibit(scene::Node& stand);
/// Two notes with videos, of which one plays at a time.
void BuildNotesExhibit(scene::Node& stand);
/// A sticky note that a sample component hands a video, for a while, after it starts.
void BuildNoteMediaExhibit(scene::Node& stand);

}  // namespace atrium::scenes
