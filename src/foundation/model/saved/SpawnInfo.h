#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/model/Record.h"
#include "platform/base/Value.h"

namespace atrium::model {

/// A tool that is to be spawned: a request to the master, or an entry of the saved room.
struct SpawnInfo {
    /// The template's name.
    std::string tool;
    std::array<float, 3> position{};
    /// x, y, z, w.
    std::array<float, 4> rotation{0, 0, 0, 1};
    /// The asking actor, or 0.
    uint8_t senderId = 0;
    bool autoGrab = false, isLeft = false;
    /// The tool's own array, or null.
    Value config;
    /// The tool's identity as JSON.
    std::string instanceConfig;
    int sourceView = 0;
    /// Where the request came from, as a tool instance id or a view id.
    int sourceViewId = -1;
    /// Both JSON.
    std::string parentInfo, saveItemsData;
    void ListFields(Fields& fields);

    Pose GetPose() const;
    /// In both directions, a coordinate that is not finite becomes 0, and such a rotation the identity.
    void SetPose(const Pose& pose);

    /// The event form, which leaves out `parentInfo`.
    Value::Array GetData() const;
    /// Its first seven elements, up to `config`: the form in which a palette or a list asks for what is grabbed.
    Value::Array GetShortData() const;
    /// Reads the event form, whose elements from the fifth on may be missing. Throws `ValueError`.
    static SpawnInfo FromData(const Value::Array& data);
};

/// Where a saved tool hangs.
struct ParentInfo {
    int parentId = 0;
    std::string parentName;
    Vec3 localPosition, localEulerRotation, localScale;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
