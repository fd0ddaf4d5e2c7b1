#pragma once

#include "platform/graphics/text/TextLayout.h"

namespace atrium::graphics {

/// A text without its tags: what is left to print, and how each character looks.
struct RichText {
    struct Look {
        FontWeight weight = FontWeight::Regular;
        bool italic = false;
        /// Times the style's size.
        float scale = 1;
        /// From baseline to baseline, times the style's size.
        std::optional<float> lineHeight;
        std::optional<Color> color;
        std::optional<float> alpha;
        int link = -1;
    };

    std::u32string characters;
    // For each character: its look, and its place in the source.
    std::vector<Look> looks;
    std::vector<int> places;
    int sourceLength = 0;
    std::vector<std::string> links;

    static RichText Parse(std::string_view source, const TextStyle& style);
};

}  // namespace atrium::graphics
