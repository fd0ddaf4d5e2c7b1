#pragma once

#include "platform/base/Value.h"

namespace atrium::room {

class ToolInstance;

/// The one component of a tool that holds its configuration. The array's layout is the tool's own.
class IToolConfig {
public:
    virtual ~IToolConfig() = default;

    /// Once, when the tool is made.
    virtual void ParseInstantiationData(const Value::Array& instantiationData) = 0;
    virtual void SetConfig(const Value::Array& config) = 0;
    /// An array, or null when there is nothing to save.
    virtual Value GetConfig() const = 0;
};

/// Something that spawns tools, and wants to know each one that it produced.
class IToolSpawnedTarget {
public:
    virtual ~IToolSpawnedTarget() = default;
    virtual void SetTool(ToolInstance& tool) = 0;
};

/// Marks a tool whose spawn data has a layout of its own, without an identity and a source.
class IOwnSpawnDataLayout {
public:
    virtual ~IOwnSpawnDataLayout() = default;
};

}  // namespace atrium::room
