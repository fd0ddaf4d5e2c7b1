#pragma once

#include "tools/timers/display/DigitTimeDisplay.h"
#include "tools/timers/display/TextTimeDisplay.h"

// The timer displays as they stand in rooms: each `Add` makes a named child of `parent`, facing -z like every flat
// part of the theme, and gives it a dark card behind.
namespace atrium::timers {

/// The shader of `UnityDigitTimeDisplayMaterialBased`: a float for each segment, "_ColonSeparator" and "_BaseColor".
inline constexpr std::string_view kDigitShader = "Timers/SevenSegment";
/// For the current app; `Register` calls it.
void RegisterDigitShader();

/// Four digits of segment objects, `height` tall, with a colon, a material for each state and a context line below.
UnityDigitTimeDisplay& AddDigitTimeDisplay(scene::Node& parent, std::string name, Vec3 position, float height = 0.08f);
/// The same drawn by the shader on one quad of `size`.
UnityDigitTimeDisplayMaterialBased& AddShaderDigitTimeDisplay(scene::Node& parent, std::string name, Vec3 position,
                                                              Vec2 size = {0.3f, 0.11f});
/// Text in the world, with a context line below.
TextMeshProTimeDisplay& AddWorldTextTimeDisplay(scene::Node& parent, std::string name, Vec3 position,
                                                float size = 0.06f);
/// Text on a flat panel, in its units, with a context line below; `parent` lies on a canvas.
UnityTextTimeDisplay& AddPanelTextTimeDisplay(scene::Node& parent, std::string name, Vec2 size, float textSize = 40);

}  // namespace atrium::timers
