#pragma once

#include "platform/scene/Node.h"

// The sticky note, its dispenser and its pad, as templates and scene parts.
namespace atrium::drawing {

inline constexpr const char* kStickyShader = "Sticky Note";
inline constexpr Vec2 kStickySize{0.15f, 0.15f};

/// "TOOL_Sticky_Note Interactive": faces -z, with its menu to the right and the dictation's buttons below.
void BuildStickyNote(scene::Node& root);
/// A dispenser on a small stand, its button on top; new notes appear 0.2 m above the button.
scene::Node& AddStickyDispenser(scene::Node& parent, Vec3 position, float yaw = 0);
/// A pad of notes to pick up, lying flat. Its child "NoteSpawner" is where a hand takes a note off it: whoever
/// builds the pad gives that child the spawner of the tool box.
scene::Node& AddStickyPad(scene::Node& parent, Vec3 position, float yaw = 0);
/// The pad's block, sheet and buttons, on a node that has an interactable already.
void AddStickyPadParts(scene::Node& pad);

void RegisterStickyNotes();

}  // namespace atrium::drawing
