#pragma once

#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/webdisplay/RoomKeyboard.h"

namespace atrium::graphics {
class MeshRenderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::media {
class WebDisplay;
class WebStream;
}  // namespace atrium::media
namespace atrium::relay {
class View;
}

namespace atrium::scenes {

/// Does for the exhibit's screen what the display tool does for a screen's web faces: it shows a page, a stream or a
/// picture, shares the media that its user chooses and the pages that the face shares, and passes the stream's
/// frames on to everyone.
class WebDesk : public scene::Component, public media::IDisplayFacade {
public:
    /// After its stream, a screen ignores its own frames for this long.
    static constexpr float kRecentHostSeconds = 2;
    /// The stream button's rest between two presses.
    static constexpr float kToggleRestSeconds = 2;
    static constexpr float kFirstFrameSeconds = 0.3f;

    Ref<media::WebDisplay> web;
    Ref<media::WebStream> stream;
    Ref<graphics::MeshRenderer> picture;
    Ref<graphics::TextRenderer> status;
    /// The screen's own page, shown first and after a stream.
    std::string startPage;

    /// For everyone in the room.
    void ShowStartPage();
    void ShowPicture();
    void ToggleSync();
    void ToggleStream();
    /// The room's keyboard types into the page.
    void UseKeyboard();

    std::shared_ptr<model::MediaNode> CurrentMedia() const override { return _media; }
    media::SyncMode CurrentSyncMode() const override { return media::SyncMode::Synchronized; }
    media::TriggerContext CurrentTriggerContext() const override { return media::TriggerContext::Outside; }
    void BroadcastWebUrlChange(const std::string& url) override;
    void BroadcastWebStreamUpdate(int viewId) override;
    void NotifyStreamingStopped() override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _showMedia(model::MediaType type, const std::string& url);
    void _share(model::MediaType type, const std::string& url);
    void _receiveMedia(int type, std::string url);
    void _receiveWebUrl(std::string url);
    void _receiveStreamUpdate(int viewId);
    void _showStatus();
    bool _isStreamNode() const;

    Ref<relay::View> _view;
    std::shared_ptr<model::MediaNode> _media;
    double _recentHostUntil = -1;
    double _nextToggle = 0;
};

/// A small keyboard of the exhibit in place of the room's: letters, a dot, the keys that a web page's binding needs,
/// and a field that shows what it types.
class ScreenKeys : public scene::Component, public media::IRoomKeyboard, public media::ITextPage {
public:
    Ref<graphics::TextRenderer> field;

    void Press(const std::string& key);

    void Hide() override;
    media::ITextPage& TextPage() override { return *this; }
    void ClearPage() override { _blocks.clear(); }
    void AddTextBlock() override { _blocks.emplace_back(); }
    std::string* GetLastTextBlock() override { return _blocks.empty() ? nullptr : &_blocks.back(); }
    void AddCharToTextBlock(std::string& block, const std::string& character) override;
    void RemoveCharFromTextBlock(std::string& block) override;
    void AnnouncePageChanged() override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::vector<std::string> _blocks;
};

/// A screen with a web face and a stream face, its desk, and a panel with the keyboard.
void BuildWebExhibit(scene::Node& stand);
/// A browser panel, and beside it a copy of its page that a texture of its own carries at every frame.
void BuildPageCopyExhibit(scene::Node& stand);

}  // namespace atrium::scenes
