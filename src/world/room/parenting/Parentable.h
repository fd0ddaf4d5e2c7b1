#pragma once

#include <map>

#include "foundation/model/wire/VRParentObjectType.h"
#include "platform/scene/Component.h"

namespace atrium::room {

/// Something that says where its children go.
class IParentable {
public:
    virtual ~IParentable() = default;
    virtual scene::Node& GetParentObject() = 0;
    /// A drawn line is a parent only when it is chosen itself, never for what it is drawn on.
    virtual bool IsDrawnLine() const { return false; }
};

class Parentable : public scene::Component, public IParentable {
public:
    /// Its own node when empty.
    Ref<scene::Node> targetObject;

    scene::Node& GetParentObject() override { return targetObject ? *targetObject : GetNode(); }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(targetObject); }
};

/// A child that hides parts of itself while its parent has made it tiny.
class IDisableOnResize {
public:
    virtual ~IDisableOnResize() = default;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
};

/// A page of a canvas. What is attached to a hidden one is hidden with it.
class ICanvasItem {
public:
    virtual ~ICanvasItem() = default;
    virtual bool IsVisible() const = 0;
    virtual Event<>& OnCanvasItemShow() = 0;
    virtual Event<>& OnCanvasItemHide() = 0;
};

/// How parents that are neither tools nor views are found by their id. The drawing feature enters its lines here.
struct ParentLookups {
    static ParentLookups& Current() { return Slot<ParentLookups>(); }

    std::map<model::VRParentObjectType, std::function<Ref<scene::Node>(int id)>> byType;
};

}  // namespace atrium::room
