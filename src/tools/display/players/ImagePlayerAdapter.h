#pragma once

#include "platform/scene/Component.h"
#include "tools/display/players/MediaPlayers.h"

namespace atrium::graphics {
class Renderer;
class Texture;
}  // namespace atrium::graphics

namespace atrium::display {

/// The picture player of a screen: it fetches the picture, at most 2048 pixels wide, and puts it on the screen's
/// surface through the renderer's override, leaving the material alone. A new item cancels the load before.
class ImagePlayerAdapter : public scene::Component, public IMediaPlayer {
public:
    static constexpr int kMaxWidth = 2048;

    Ref<graphics::Renderer> renderTarget;
    /// Below 0 the whole renderer, else that material slot.
    int materialIndex = -1;

    /// Where an item's picture is fetched from; empty without a path.
    static std::string AddressOf(const model::MediaNode& media);

    bool IsReady() const override { return _isReady; }
    void Initialize(std::shared_ptr<model::MediaNode> media) override;
    void Enable() override { SetEnabled(true); }
    void Disable() override { SetEnabled(false); }
    void Show() override;
    void Hide() override;
    void Dispose() override;
    const std::shared_ptr<graphics::Texture>& Picture() const { return _texture; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(renderTarget, materialIndex); }

private:
    void OnDestroy() override { Dispose(); }

    Task<> _load(std::string address, std::string timeStamp, Completion<> cancellation);
    void _cancelLoad();
    void _apply();

    std::shared_ptr<graphics::Texture> _texture;
    /// Of the load in progress: completing it cancels the load.
    std::optional<Completion<>> _cancellationSource;
    bool _isReady = false;
};

}  // namespace atrium::display
