#pragma once

#include "platform/scene/Node.h"

// Tool objects that show the physics presets and the racket. Each stands on the physics template; the name of its
// model carries its preset.
namespace atrium::objects {

inline constexpr const char* kPhysicsRacketTemplate = "PhysicsRacket";
/// A paddle with a hitting face along its forward, a proximity sphere around the face, and a grip below.
void BuildPhysicsRacket(scene::Node& root);

inline constexpr const char* kStickyBlockTemplate = "PhysicsSticky";
inline constexpr const char* kFloatingBalloonTemplate = "PhysicsFloating";
inline constexpr const char* kTrayTemplate = "PhysicsTray";
void BuildStickyBlock(scene::Node& root);
void BuildFloatingBalloon(scene::Node& root);
/// A tray with a rim, which carries the balls in it along on the holder's turns and jumps.
void BuildTray(scene::Node& root);

/// The sounds of a thing that knocks against another.
inline constexpr const char* kImpactSoundFolder = "Sounds/Impacts";
void RegisterImpactSounds();
/// Plays an impact sound when something enters a trigger a little larger than the collider, from the first grab on.
void AddImpactSounds(scene::Node& root, float radius);

void RegisterPhysicsTools();

}  // namespace atrium::objects
