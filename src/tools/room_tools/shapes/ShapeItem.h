#pragma once

#include "platform/scene/Template.h"
#include "tools/room_tools/furniture/ToolBin.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::room_tools {

/// A shape that a user has taken from a list. Its configuration is {the shape, its scale}: the shape is an index into
/// `shapes` when it is new, and "<bundle>::<name>" when it comes from a saved room.
class ShapeItem : public scene::Component, public room::IToolConfig, public IDiscardable {
public:
    std::string bundleName;
    /// The same, in the same order, as in the list that it is taken from.
    std::vector<scene::Template> shapes;

    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override;
    Value GetConfig() const override;
    bool LiesWhereItWasMade() const override;

protected:
    void OnCreate() override;
    /// "Primitive" or "Icon".
    virtual const char* Label() const = 0;
    /// Whether a shape named by its index is worth a word in the log.
    virtual bool NamesShapesByText() const { return false; }
    virtual void AdaptShape(scene::Node& shape) {}
    virtual void AdaptToScale(float scale) {}

private:
    scene::Template _getElementPrefab(const Value& value) const;
    void _setCollider() const;

    Ref<scene::Node> _shape;
    std::string _shapeName;
    Pose _madeAt;
    /// A saved shape that this app lacks is saved again as it came.
    Value _unknownShape;
};

class PrimitiveItem : public ShapeItem {
public:
    static constexpr const char* kTemplate = "PrimitiveBase";

private:
    const char* Label() const override { return "Primitive"; }
};

class IconItem : public ShapeItem {
public:
    static constexpr const char* kTemplate = "IconBase";

private:
    const char* Label() const override { return "Icon"; }
    bool NamesShapesByText() const override { return true; }
    void AdaptShape(scene::Node& shape) override;
    void AdaptToScale(float scale) override;
};

// How many of each family are in the room, against the workspace's limit. Only the one who asks for more checks it.
struct PrimitivesManager {
    static int PrimitivesCount();
    static bool IsLimitReached();
};

struct IconsManager {
    static int IconsCount();
    static bool IsLimitReached();
};

}  // namespace atrium::room_tools
