#pragma once

#include "tools/display/players/MediaPlayers.h"

namespace atrium::display {

/// The player of web pages and streams: a page can be played and paused, but has no length to seek in.
class IWebPlayer : public IMediaPlayer, public IPlayableMedia {
public:
    /// Shows or hides the page's surface without unloading it.
    virtual void SetRendererVisible(bool visible) = 0;
};

}  // namespace atrium::display
