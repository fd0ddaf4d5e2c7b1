#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "platform/base/Color.h"

namespace atrium::model {

struct CubeGroup {
    /// One labelled cube.
    struct Entity {
        std::string TitleDE;
        Color MainCubeColor, MainTextColor;
        int64_t id = 0;
        void ListFields(Fields& fields);
    };

    std::string uid, TitleDE;
    Color MainCubeColor, MainTextColor;
    std::vector<Entity> CubeEntities;
    void ListFields(Fields& fields);
};

/// A set of labelled cubes, in groups.
struct CubeShelf {
    std::string uid;
    bool active = true;
    std::string description, version, createdByUser;
    int created = 0, lastModified = 0;
    std::string Title, color, textColor;
    Color MainTextColor, MainCubeColor;
    /// The back end spells the rotation so.
    Vec3 Position, Rotatopm, Scale;
    std::vector<CubeGroup> CubeGroups;
    void ListFields(Fields& fields);
};

struct BloxTemplatesResponse {
    std::string action, id;
    /// None when they could not be fetched.
    std::optional<std::vector<CubeShelf>> templates;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
