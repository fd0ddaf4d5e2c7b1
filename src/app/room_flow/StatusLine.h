#pragma once

#include "platform/graphics/TextRenderer.h"

namespace atrium::room_flow {

/// A line on a small card, which appears low in the user's view.
class StatusLine : public scene::Component {
public:
    Ref<scene::Node> card;
    Ref<graphics::TextRenderer> label;

    /// An empty text hides it.
    void SetText(std::string text);
};

StatusLine& AddStatusLine(scene::Node& parent, std::string name = "StatusLine");

}  // namespace atrium::room_flow
