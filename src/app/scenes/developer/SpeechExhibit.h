#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The speech input sample: a panel that takes dictation and keys, with its undo and redo.
void BuildSpeechExhibit(scene::Node& stand);

}  // namespace atrium::scenes
