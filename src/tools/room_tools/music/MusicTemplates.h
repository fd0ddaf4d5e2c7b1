#pragma once

#include "platform/scene/Node.h"

namespace atrium::room_tools {

/// The station's console with that many decks, and its playlist board.
void BuildMusicStation(scene::Node& root, int decks);
/// A loudspeaker cabinet that replays the station's stream from its front.
void BuildMusicSpeaker(scene::Node& root);
void RegisterMusic();

}  // namespace atrium::room_tools
