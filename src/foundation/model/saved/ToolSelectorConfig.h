/*
 * Describes what one slot of a workspace may hold: an enum of tools, a flag for each of them and a
 * list of offsets by tool name. The enum's values serve as indices into the flags, so enum, name
 * list, flags and the array in `Allows` have to change together.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "platform/base/EnumNames.h"
#include "platform/base/Math.h"

namespace atrium::model {

/// What can stand at a selector's slot.
enum class ToolEnum {
    // The values count up from 0 without gaps to ViewingPlatform; a new tool inserted in the
    // middle shifts the index of those behind it.
    Canvas,
    Blox,
    Whiteboard,
    Poster,
    Display,
    Tablesmall,
    Tablemedium,
    Tablelarge,
    Taskdesk,
    Worldmap,
    Shelf,
    Deskremote,
    Musicstation,
    Stage3d,
    Persona,
    LearnPod,
    PlateauFull,
    PlateauHalf,
    PlateauThird,
    PlateauQuad,
    PlateauSix,
    PlateauThree,
    ViewingPlatform,
    None = 999
};
// Repeats the enumerators by name, so a new one has to be added here as well.
ATRIUM_ENUM_NAMES(ToolEnum, Canvas, Blox, Whiteboard, Poster, Display, Tablesmall, Tablemedium, Tablelarge, Taskdesk,
                  Worldmap, Shelf, Deskremote, Musicstation, Stage3d, Persona, LearnPod, PlateauFull, PlateauHalf,
                  PlateauThird, PlateauQuad, PlateauSix, PlateauThree, ViewingPlatform, None)

struct ToolOffsetInfo {
    /// A name of `ToolEnum`.
    std::string toolType;
    Vec3 position, rotation;
    void ListFields(Fields& fields);
};

/// Which tools a workspace allows at one slot.
struct ToolSelectorConfig {
    std::string id;
    bool canvas = false, blox = false, whiteboard = false, poster = false, display = false;
    bool tablesmall = false, tablemedium = false, tablelarge = false, taskdesk = false, worldmap = false;
    bool shelf = false, deskremote = false, musicstation = false, stage3d = false, persona = false, learnPod = false;
    bool plateauFull = false, plateauHalf = false, plateauThird = false, plateauQuad = false, plateauSix = false;
    bool plateauThree = false, viewingPlatform = false;
    std::vector<ToolOffsetInfo> offsets;
    void ListFields(Fields& fields);

    // False for `None` and for a value outside the flags.
    bool Allows(ToolEnum tool) const;
};

}  // namespace atrium::model
