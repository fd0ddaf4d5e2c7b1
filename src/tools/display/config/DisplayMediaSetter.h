#pragma once

#include <memory>
#include <string>

#include "foundation/model/media/MediaDisplay.h"
#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"

namespace atrium::model {
struct MediaContainer;
}

namespace atrium::display {

/// Puts one preset media item on a screen, half a second after it is asked to: a later request within that time
/// takes the place of the earlier one.
class DisplayMediaSetter : public scene::Component {
public:
    model::MediaType type = model::MediaType::Video;
    /// A path in the storage, or an address of the web.
    std::string mediaUrl;
    /// Only here, or for everyone.
    bool isAsync = false;
    bool playInstant = true;

    virtual void SetTool(const Ref<scene::Node>& tool);
    /// Takes the node's screen as the target.
    virtual void SetDisplay(const Ref<scene::Node>& display);
    virtual void SetDisplay(Ref<model::IMediaDisplay> display);
    virtual void SetMedia();
    void RemoveMedia();

    Ref<model::IMediaDisplay> Target() const { return _display; }
    /// The container built last.
    const std::shared_ptr<model::MediaContainer>& Container() const { return _mediaContainer; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(type, mediaUrl, isAsync, playInstant); }

private:
    void _delayMediaStart();

    Ref<model::IMediaDisplay> _display;
    std::shared_ptr<model::MediaContainer> _mediaContainer;
};

}  // namespace atrium::display
