/*
 * Turns a media kind and an address into a container of one item and hands it to a screen after a
 * short delay. SetMedia builds the container and arms the delayed call, which reads the target
 * when it fires, so the screen may be given before or shortly after the media. Without a target by
 * then, nothing is shown.
 */
#include "tools/display/config/DisplayMediaSetter.h"

#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/scene/Node.h"

namespace atrium::display {

namespace {
constexpr float kStartDelay = 0.5f;
}  // namespace

void DisplayMediaSetter::SetTool(const Ref<scene::Node>& tool) {
    Log::Info("{} is given the tool {}", GetNode().name, tool ? tool->name : "none");
    // A missing tool leaves the present target alone, whereas a missing display clears it.
    if (tool) SetDisplay(tool);
}

void DisplayMediaSetter::SetDisplay(const Ref<scene::Node>& display) {
    Log::Info("{} is given the display {}", GetNode().name, display ? display->name : "none");
    _display = display ? display->Get<model::IMediaDisplay>() : nullptr;
}

void DisplayMediaSetter::SetDisplay(Ref<model::IMediaDisplay> display) {
    _display = std::move(display);
}

void DisplayMediaSetter::SetMedia() {
    std::shared_ptr<model::MediaNode> node;
    const bool web = mediaUrl.starts_with("http");
    switch (type) {
        case model::MediaType::Web: node = std::make_shared<model::WebNode>(mediaUrl, model::MediaType::Web); break;
        case model::MediaType::Video: node = std::make_shared<model::VideoNode>(mediaUrl); break;
        case model::MediaType::Image: node = std::make_shared<model::ImageNode>(mediaUrl); break;
        // Leaves before the container and the pending call are touched, so an earlier request
        // still goes through.
        default: return Log::Warning("{} puts nothing of the kind {} on a display", GetNode().name, EnumName(type));
    }
    if (web && type != model::MediaType::Web) {
        node->FullFilePath = mediaUrl;
        node->FileLocation = model::FileLocation::Web;
    }
    _mediaContainer = std::make_shared<model::MediaContainer>();
    _mediaContainer->AddMedia(std::move(node));
    // Restarts the delay: requests at 0 and 0.3 s give one delivery, at 0.8 s.
    CancelCalls("_delayMediaStart");
    CallAfter("_delayMediaStart", kStartDelay, {this, &DisplayMediaSetter::_delayMediaStart});
}

void DisplayMediaSetter::RemoveMedia() {
    if (_display) _display->RemoveMediaContainer();
}

void DisplayMediaSetter::_delayMediaStart() {
    if (!_display || !_mediaContainer) return;
    _display->SetMediaToDisplay(
        *_mediaContainer, isAsync ? model::SyncOption::SyncIndividual : model::SyncOption::SyncAll, playInstant, true);
}

}  // namespace atrium::display
