#pragma once

namespace atrium::room_tools {

/// The tools that have little behaviour or none: seats, the bin, the basketball game, the plateaus.
void RegisterFurniture();
/// The bodies of the fixed tools whose behaviour other modules bring: ladder, music, weather, camera, media.
void RegisterFixtures();

}  // namespace atrium::room_tools
