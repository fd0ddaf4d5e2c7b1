#pragma once

namespace atrium::room_tools {

/// The tools that have little behaviour or none: seats, the bin, the basketball game, the plateaus.
void RegisterFurniture();

}  // namespace atrium::room_tools
