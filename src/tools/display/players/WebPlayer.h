#pragma once

#include <string>

#include "tools/display/players/MediaPlayers.h"

namespace atrium::display {

/// The player of web pages and streams: a page can be played and paused, but has no length to seek in.
class IWebPlayer : public IMediaPlayer, public IPlayableMedia {
public:
    /// Shows or hides the page's surface without unloading it.
    virtual void SetRendererVisible(bool visible) = 0;
};

/// The web view of a screen, which the web player hands its pages to.
class IWebDisplay {
public:
    virtual ~IWebDisplay() = default;

    /// Prepares the view for the item; it goes on by itself.
    virtual void Init(std::shared_ptr<model::MediaNode> media) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetUrl(const std::string& url) = 0;
    virtual std::string GetUrl() const = 0;
    /// As asked for by another client.
    virtual void SetUrlRemote(const std::string& url) = 0;
    virtual void SetSynced(bool synced) = 0;
    virtual void ToggleSynced() = 0;
    virtual void GoBack() = 0;
    virtual void Cancel() = 0;
    virtual void SetRenderingEnabled(bool enabled) = 0;
};

}  // namespace atrium::display
