/*
 * Saves an object's snap as four values, rebuilds it from them, and turns a parenting into a snap
 * by casting rays at the former parent. A saved state is restored at once or when the session is
 * restored, and its fourth value decides between an ordinary surface and a canvas item. A
 * parenting waits for the session too, then takes either the canvas path or the ordinary ray
 * search. The cached tool id and canvas item name link saving to loading, so each path that snaps
 * has to keep them current. Doubled collider sizes and the remembered force-visible flag are
 * shared between objects, so both must be given back on every way out.
 */
#include <cmath>

#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/session/RestoreState.h"
#include "foundation/view/scaling/BoxColliderCounterScaler.h"
#include "platform/base/Log.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Queries.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/objects/snapping/CanvasSnapSurface.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/tooling/ToolManager.h"

// The snap in the saved room.
namespace atrium::objects {

namespace {
constexpr const char* kCanvasContainer = "CanvasContainer";

// Accepts the forms a flag may have taken in storage: a bool, a number other than 0, or the text
// "true" or "True". Other kinds count as false, which makes RestoreSnapping leave the object
// unsnapped.
bool ReadBool(const Value& value) {
    if (value.Is(Value::Kind::Bool)) return value.AsBool();
    if (value.IsNumber()) return value.ToDouble() != 0;
    if (value.Is(Value::Kind::Text)) return value.AsText() == "true" || value.AsText() == "True";
    return false;
}

/// A vector as it is saved, or as it comes back from the room's JSON.
std::optional<Vec3> ReadVector(const Value& value) {
    if (value.Is(Value::Kind::Vector3)) return value.AsVector3();
    // A map needs all three numbers; if one is missing there is no vector at all, and the caller
    // keeps the hit point it had.
    if (!value.Is(Value::Kind::Map)) return std::nullopt;
    const Value &x = value["x"], &y = value["y"], &z = value["z"];
    if (!x.IsNumber() || !y.IsNumber() || !z.IsNumber()) return std::nullopt;
    return Vec3(x.ToFloat(), y.ToFloat(), z.ToFloat());
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // Some character other than a blank exists here, so the second search finds one too. For "
    // Note " first is 1 and last is 4, which gives 4 characters.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// The part of a canvas item's name before its " | id".
std::string_view BaseName(std::string_view name) {
    // "Note | 7" is cut at the bar to "Note " and trimmed to "Note". Without a bar find gives
    // npos, and the whole name is kept.
    return Trim(name.substr(0, name.find('|')));
}

// The whole text must be a number that fits an int: "12" gives 12, while "12a" is refused because
// stol used 2 of its 3 characters. stol throws on text without digits and on overflow, which also
// ends as no value.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const long number = std::stol(std::string(text), &used);
        if (used != text.size() || !std::in_range<int>(number)) return std::nullopt;
        return int(number);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The canvas item under the tool's container, named as saved or with the " | id" that items get later.
Ref<scene::Node> FindCanvasItem(scene::Node& canvasTool, std::string_view baseName) {
    // An empty name would match a child whose name has nothing before its bar.
    if (baseName.empty()) return nullptr;
    Ref<scene::Node> container = canvasTool.Find(kCanvasContainer);
    if (!container) return nullptr;
    // An exact name wins over a base name. If several children share the base name, the first in
    // child order is taken.
    if (Ref<scene::Node> exact = container->Find(baseName)) return exact;
    for (const Ref<scene::Node>& child : container->Children()) {
        if (child && BaseName(child->name) == baseName) return child;
    }
    return nullptr;
}

// The node's own surface goes before one below it. UnregisterFromSnapTarget looks in the same
// order; if the two differed, an object could be removed from another surface than the one it was
// added to.
Ref<ISnapSurface> SurfaceOf(scene::Node& node) {
    if (Ref<ISnapSurface> own = node.Get<ISnapSurface>()) return own;
    return node.GetInChildren<ISnapSurface>(scene::Search::All);
}

/// A media object's collider, made twice as large while the objects parented to it look for it with their rays.
/// Several objects may hold it at once; the last one to let go gives it its size back.
class ColliderGrowth {
public:
    explicit ColliderGrowth(Ref<physics::BoxCollider> collider) : _collider(collider) {
        if (!collider) return;
        Held& held = _held(*collider);
        // Only the first holder records the size, and doubling starts from that record, not from
        // the current size. With size 1 and two holders the collider stays at 2 instead of growing
        // to 4; the first release leaves it at 2, the second sets it back to 1.
        if (held.holders++ == 0) held.originalSize = collider->Size();
        collider->SetSize(held.originalSize * 2.0f);
    }
    ColliderGrowth(const ColliderGrowth&) = delete;
    ColliderGrowth& operator=(const ColliderGrowth&) = delete;
    ~ColliderGrowth() { Release(); }

    void Release() {
        physics::BoxCollider* collider = _collider.Get();
        // Cleared first, so that the destructor after an explicit Release does not count the same
        // holder down twice.
        _collider = nullptr;
        if (!collider) return;
        auto& all = _all();
        auto it = all.find(collider);
        if (it == all.end()) return;
        if (--it->second.holders == 0) {
            collider->SetSize(it->second.originalSize);
            all.erase(it);
        }
    }

private:
    struct Held {
        Vec3 originalSize{};
        int holders = 0;
    };
    static std::map<const physics::BoxCollider*, Held>& _all() {
        return Slot<std::map<const physics::BoxCollider*, Held>>();
    }
    static Held& _held(const physics::BoxCollider& collider) { return _all()[&collider]; }

    Ref<physics::BoxCollider> _collider;
};
}  // namespace

// What is saved.

Value::Array SnappableObject::GetSaveState() const {
    // The kind of the fourth value tells the loader which path to take: a number is the tool of an
    // ordinary surface, a text means a canvas. Tool 12 with the item "Note | 7" is saved as
    // "12/Note | 7", or as the text "12" when no item name is cached. The order of the four values
    // must match RestoreSnapping.
    Value reference = Value(int32_t(_cachedParentToolInstanceId));
    if (_isSnappedToCanvas) {
        reference = _cachedCanvasItemName.empty()
                        ? Value(std::to_string(_cachedParentToolInstanceId))
                        : Value(fmt::format("{0}/{1}", _cachedParentToolInstanceId, _cachedCanvasItemName));
    }
    return Value::Array{Value(IsSnapped), Value(int32_t(snapAxis)), Value(LocalHitPoint), reference};
}

void SnappableObject::SetSaveState(const Value::Array& saveStateData) {
    if (saveStateData.empty()) return;
    relay::Client& client = relay::Client::Current();
    // In a room the master alone restores the snap; outside a room each client does it for itself.
    if (client.InRoom() && !client.IsMaster()) return;
    session::RestoreState& restore = session::RestoreState::Current();
    if (restore.isSpawningFinished) {
        RestoreSnapping(saveStateData);
        return;
    }
    // The handler may run long after this call has returned, so it carries its own copy of the
    // array.
    Value::Array data = saveStateData;
    restore.OnSessionRestored.Add(this, [this, data] {
        session::RestoreState::Current().OnSessionRestored.RemoveAll(this);
        RestoreSnapping(data);
    });
}

// Restoring a saved state.

void SnappableObject::RestoreSnapping(const Value::Array& data) {
    // Each length check below lets a shorter array restore as much as it holds. With two values
    // the object is snapped along the saved axis but has no target.
    if (data.empty() || !ReadBool(data[0])) return;
    IsSnapped = true;
    if (data.size() > 1) {
        int axis = 0;
        try {
            axis = data[1].ToInt32();
        } catch (const std::exception&) {
            axis = 0;
        }
        // Zero, a value beyond the last axis or one that can't be converted leaves snapAxis as it
        // was.
        if (axis > 0 && axis <= int(model::AxisEnum::Back)) snapAxis = model::AxisEnum(axis);
    }
    OnSnapped();
    if (data.size() < 3) return;
    if (std::optional<Vec3> point = ReadVector(data[2])) LocalHitPoint = *point;
    if (data.size() < 4) return;
    const Value& reference = data[3];

    if (reference.Is(Value::Kind::Text) && !reference.AsText().empty()) {
        const std::string& text = reference.AsText();
        const size_t slash = text.find('/');
        // Without a slash the whole text is the id, since substr up to npos takes everything. A
        // text that ends in its slash gives an id and no item name.
        std::optional<int> parentId = ParseInt(std::string_view(text).substr(0, slash));
        if (!parentId || *parentId == kNoTool) return;
        std::string canvasItemName;
        std::string itemBaseName;
        int canvasToolId = kNoTool;
        if (slash != std::string::npos && slash + 1 < text.size()) {
            canvasItemName = text.substr(slash + 1);
            itemBaseName = std::string(BaseName(canvasItemName));
            canvasToolId = ExtractCanvasId(canvasItemName);
        }
        Ref<scene::Node> parent = room::ToolRegistry::FindToolInstance(*parentId);
        Ref<scene::Node> canvasTool =
            canvasToolId == kNoTool ? nullptr : room::ToolRegistry::FindToolInstance(canvasToolId);
        if (!parent) {
            Log::Error("On {} can't find parent for {}", GetNode().name, canvasItemName);
            return;
        }
        _cachedCanvasItemName = canvasItemName;
        _cachedParentToolInstanceId = *parentId;
        if (!canvasTool) return;
        Ref<scene::Node> item = FindCanvasItem(*canvasTool, itemBaseName);
        if (!item) return;
        Ref<ICanvasSnapSurface> canvasSurface = item->Get<ICanvasSnapSurface>();
        if (!canvasSurface) return;
        // When the item belongs to the very tool that was saved as parent, the object sits
        // directly on the item, which becomes its target. Otherwise it sits on another object that
        // is on the canvas, and RestoreCanvasSnap takes that parent as the target. This must be
        // set before that call, which fills in a missing target only.
        if (canvasToolId == *parentId) {
            _snapTarget = item;
            canvasSurface->AddSnappable(*this);
        }
        RestoreCanvasSnap(parent, *canvasSurface);
        return;
    }

    int id = kNoTool;
    try {
        id = reference.ToInt32();
    } catch (const std::exception& error) {
        Log::Error("On {0} failed to convert saveStateData[3] to int: {1}", GetNode().name, error.what());
        return;
    }
    if (id == kNoTool) return;
    Ref<scene::Node> target = room::ToolRegistry::FindToolInstance(id);
    if (!target) {
        Log::Error("On {0} can't find parent with ToolInstanceID {1}", GetNode().name, id);
        return;
    }
    RestoreSnapping(target, id);
}

void SnappableObject::RestoreSnapping(Ref<scene::Node> targetRef, int targetToolInstanceId) {
    scene::Node* target = targetRef.Get();
    if (targetToolInstanceId == kNoTool || !target) return;
    if (Ref<SnappableObject> other = target->Get<SnappableObject>()) {
        // Two objects must not be snapped to each other, so one gives way. If this one points
        // straight at the other (1) and the other points half towards it (-0.5), 1 > 0.5 holds and
        // the other's snap is broken. If both point straight at each other, 1 > 1 fails and this
        // one gives up.
        if (other->_snapTarget.Get() == &GetNode()) {
            if (!IsMySnapMoreValid(*other)) {
                IsSnapped = false;
                return;
            }
            other->BreakMutualSnap();
        }
    }
    _snapTarget = targetRef;
    OnSnappedToTransform(targetRef);
    _cachedParentToolInstanceId = targetToolInstanceId;
    Ref<ISnapSurface> surface = SurfaceOf(*target);
    if (!surface) return;
    surface->AddSnappable(*this);
    // Keeps the object's size as a ratio to the surface: at scale 1 on a surface of scale 2 it
    // stores 0.5, which ApplySnap multiplies by the surface's scale again.
    UpdateRelativeScale(surface->GameObject().LocalScale());
}

void SnappableObject::RestoreCanvasSnap(Ref<scene::Node> parentObject, ICanvasSnapSurface& canvasSurface) {
    _isSnappedToCanvas = true;
    // A target that is already set is the canvas item itself and must stay.
    if (!_snapTarget) _snapTarget = parentObject;
    OnSnappedToTransform(_snapTarget);
    Vec3 scale = parentObject ? parentObject->LocalScale() : Vec3{1};
    if (Ref<ISnapSurface> surface = parentObject ? parentObject->Get<ISnapSurface>() : nullptr) {
        surface->AddSnappable(*this);
        scale = surface->GameObject().LocalScale();
    }
    UpdateRelativeScale(scale);
    canvasSurface.AddToHideObjects(*this);
}

// Turning a parenting into a snap.

void SnappableObject::RestoreParentedSnap(Ref<scene::Node> parent) {
    Ref<rendering::OcclusionSystem> occlusion = rendering::OcclusionSystem::Instance();
    // The old value is remembered only by the object that turns the flag on. Another that comes
    // while it is on would otherwise remember true, and the flag would not go back to false.
    if (occlusion && !occlusion->forceVisible) {
        LastOcclusionForceVisibleState() = false;
        occlusion->forceVisible = true;
    }
    // The handler takes itself off, so a later parenting does not start this conversion again.
    if (ParentContainer) ParentContainer->OnParented.Remove(this, &SnappableObject::RestoreParentedSnap);
    Run(_restoreParentedSnap(parent));
}

Task<> SnappableObject::_restoreParentedSnap(Ref<scene::Node> parentRef) {
    while (!_sessionRestored()) co_await NextFrame();
    // Resolved after the wait, since the parent may have gone in the frames before.
    scene::Node* parent = parentRef.Get();
    if (!parent) co_return;

    Ref<room::ICanvasItem> canvasItem = parent->GetInParents<room::ICanvasItem>(scene::Search::All);
    Ref<scene::Node> mediaObject;
    if (Ref<room::ToolInstance> tool = parent->Get<room::ToolInstance>();
        tool && tool->toolType == room::ToolInstance::ToolTypeEnum::Media)
        mediaObject = parentRef;
    // The doubled collider gets its size back however this ends, also when the object goes meanwhile.
    ColliderGrowth growth(mediaObject ? mediaObject->GetInChildren<physics::BoxCollider>(scene::Search::All) : nullptr);
    const auto finish = [this] {
        Ref<rendering::OcclusionSystem> occlusion = rendering::OcclusionSystem::Instance();
        if (occlusion && occlusion->forceVisible != LastOcclusionForceVisibleState()) ResetOcclusionSystemState();
    };

    if (canvasItem) {
        _isSnappedToCanvas = true;
        // A parent that is itself the canvas item is found with a single ray at its collider. A
        // parent that merely stands on a canvas is treated as an ordinary target below, after this
        // object has joined the canvas's hide list.
        if (parent->Get<room::ICanvasItem>()) {
            growth.Release();
            co_await RestoreParentedCanvasSnap(parentRef);
            finish();
            co_return;
        }
        Ref<ICanvasSnapSurface> canvasSurface = parent->GetInParents<ICanvasSnapSurface>(scene::Search::All);
        if (!canvasSurface) {
            growth.Release();
            finish();
            co_return;
        }
        canvasSurface->AddToHideObjects(*this);
    }

    // Comes before the search, which gathers the colliders under the parent: an object still
    // parented there would put its own among them.
    UnParent();
    co_await RestoreParentedSnapping(parentRef);

    // TrySnapToTarget may have dropped the snap again, so the result is tested here, while the
    // collider is still doubled.
    if (IsSnapped && rayOrigin && SnapRaycast && SnapRaycast->StillHittingCurrentSnappedTo(*rayOrigin)) {
        if (_snapTarget) SnapRaycast->SetTransformSnappedTo(Ref<scene::Node>(_snapTarget->Root()));
        // Released before the scaler runs, because a later release would write the remembered size
        // over whatever the scaler sets.
        growth.Release();
        if (Ref<view::BoxColliderCounterScaler> scaler =
                mediaObject ? mediaObject->Get<view::BoxColliderCounterScaler>() : nullptr)
            scaler->UpdateCollider();
    } else {
        growth.Release();
        // No snap came about: after one more second the object's network view is looked up and
        // handed to the tool manager to be killed.
        co_await Seconds(1.0);
        Ref<relay::View> view = GetNode().GetInParents<relay::View>(scene::Search::All);
        Ref<tooling::ToolManager> tools = tooling::ToolManager::Instance();
        if (view && tools) tools->Run(tools->KillPhotonObject(view));
    }
    finish();
}

Task<> SnappableObject::RestoreParentedSnapping(Ref<scene::Node> oldParent) {
    co_await RestoreParentedSnappingRoutine(oldParent);
}

Task<> SnappableObject::RestoreParentedSnappingRoutine(Ref<scene::Node> oldParent) {
    std::vector<Ref<physics::Collider>> valid;
    if (scene::Node* parent = oldParent.Get()) {
        for (const Ref<physics::Collider>& collider : parent->GetAllInChildren<physics::Collider>()) {
            // Disabled colliders and those on the layer that rays ignore are left out.
            if (collider && collider->IsEnabled() && collider->GetNode().Layer() != scene::layer::kIgnoreRaycast)
                valid.push_back(collider);
        }
    }
    bool hit = false;
    // Four rounds of 0.25 seconds take one second in all. A hit ends the casting but not the
    // waiting, so even a hit in the first round snaps after the full second. Colliders are tested
    // again in each round because they may go between rounds.
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; !hit && i < valid.size(); ++i) {
            if (valid[i] && rayOrigin && SnapRaycast) hit = SnapRaycast->RaycastHitsTarget(*rayOrigin, valid[i]);
        }
        co_await Seconds(0.25);
    }
    if (hit) TrySnapToTarget();
}

Task<> SnappableObject::RestoreParentedCanvasSnap(Ref<scene::Node> canvasItemRef) {
    scene::Node* itemNode = canvasItemRef.Get();
    if (!itemNode) co_return;
    const Quat turn = rayOrigin ? rayOrigin->Rotation() : GetNode().Rotation();
    Vec3 direction = turn * SnapUtils::AxisToVector(snapAxis);
    const float length = glm::length(direction);
    // A direction of almost no length stays zero, as dividing by its length would give useless
    // values.
    direction = length > 1e-5f ? direction / length : Vec3{0};

    Ref<physics::Collider> collider = itemNode->Get<physics::Collider>();
    if (!collider) co_return;
    const bool wasEnabled = collider->IsEnabled();
    // Switched on for this one ray and put back right after it, before the early return for a
    // miss, so a collider that was off does not stay on.
    collider->SetEnabled(true);
    std::optional<physics::Hit> hit = collider->Raycast({GetNode().Position(), direction}, physics::kEndless);
    collider->SetEnabled(wasEnabled);
    if (!hit) co_return;

    if (SnapRaycast) SnapRaycast->SetLastRaycastHitPoint(hit->point);
    _snapTarget = canvasItemRef;
    Ref<ICanvasSnapSurface> surface = itemNode->GetInParents<ICanvasSnapSurface>(scene::Search::All);
    if (surface) {
        surface->AddSnappable(*this);
        scene::Node& surfaceNode = surface->GameObject();
        UpdateRelativeScale(surfaceNode.LocalScale());
        // The surface replaces the item as target, because the object was registered with the
        // surface. Without a surface the item stays the target and IsSnapped is left unchanged.
        _snapTarget = Ref<scene::Node>(surfaceNode);
        IsSnapped = true;
        Ref<room::ToolInstance> tool = surfaceNode.Root().Get<room::ToolInstance>();
        CacheCanvasSnapInformation(surfaceNode.name, tool ? tool->toolInstanceId : kNoTool);
    }

    co_await Seconds(3.0);
    UnParent();
    // The item may have gone during the three seconds, so the earlier pointer can't be used any
    // further.
    itemNode = canvasItemRef.Get();
    if (!itemNode) co_return;
    // Items get their " | id" later, so the name is read after the wait; GetSaveState writes it
    // out.
    _cachedCanvasItemName = itemNode->name;
    Ref<room::ICanvasItem> item = itemNode->Get<room::ICanvasItem>();
    if (item && !item->IsVisible() && surface) surface->HideSnappedObjects();
}

void SnappableObject::ResetOcclusionSystemState() {
    Ref<rendering::OcclusionSystem> occlusion = rendering::OcclusionSystem::Instance();
    // Swaps the remembered value with the current one. With false remembered and the flag on,
    // false goes to the delayed reset and true is remembered. Another object that finishes within
    // the three seconds then finds both values true and starts no second reset.
    const bool remembered = LastOcclusionForceVisibleState();
    LastOcclusionForceVisibleState() = occlusion ? occlusion->forceVisible : remembered;
    Run(_resetOcclusionSystemState(remembered));
}

Task<> SnappableObject::_resetOcclusionSystemState(bool remembered) {
    co_await Seconds(3.0);
    // Looked up again after the wait, since the system may have gone in the meantime.
    if (Ref<rendering::OcclusionSystem> occlusion = rendering::OcclusionSystem::Instance())
        occlusion->forceVisible = remembered;
}

}  // namespace atrium::objects
