#pragma once

#include "platform/scene/Node.h"

// Tool objects that snap: a note that lands flat on what its back points at, and a board to put it on.
namespace atrium::objects {

inline constexpr const char* kSnapNoteTemplate = "SnapNote";
inline constexpr const char* kSnapBoardTemplate = "SnapBoard";
/// A thin square whose back snaps onto surfaces; other notes stack on its front.
void BuildSnapNote(scene::Node& root);
/// An upright board, facing -z, that carries what is snapped onto it.
void BuildSnapBoard(scene::Node& root);

void RegisterSnapTools();

}  // namespace atrium::objects
