/*
 * Turns a configuration of a shape and a scale into a child node, and gives back one that can be
 * saved. On creation the item passes its view's spawn data through ParseInstantiationData to
 * SetConfig, which sizes the node, finds the template, replaces the child and calls the hooks in
 * which icons differ from primitives. GetConfig goes the other way. The managers at the end count
 * the items in the scene against the session's limits.
 */
#include "tools/room_tools/shapes/ShapeItem.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "world/tooling/ToolManager.h"

namespace atrium::room_tools {

using scene::Node;

namespace {

constexpr int kDefaultLimit = 100;
/// The share of the view's height under which a shape is not drawn.
constexpr float kCullHeight = 0.008f, kLowEndCullHeight = 0.0115f;
/// An icon can shrink to a third of its first size, and grow to at least twelve times that.
constexpr float kIconShrink = 3, kIconGrowth = 12;
/// Less than this, in metres and degrees, is no move.
constexpr float kStillDistance = 0.001f, kStillAngle = 0.1f;

int Limit(int model::QualityConfigObject::* field) {
    const auto& quality = session::SessionManager::Current().QualitySettings;
    return quality ? *quality.*field : kDefaultLimit;
}

// The range is checked as a double, because converting one beyond float's range is undefined. The
// last test refuses values such as 1e-60, which are positive but become zero as a float; NaN fails
// the first.
std::optional<float> ReadScale(const Value::Array& config) {
    if (config.size() < 2 || !config[1].IsNumber()) return {};
    const double scale = config[1].ToDouble();
    return scale > 0 && scale <= std::numeric_limits<float>::max() && float(scale) > 0 ? std::optional(float(scale))
                                                                                       : std::nullopt;
}

}  // namespace

void ShapeItem::OnCreate() {
    _madeAt = GetNode().WorldPose();
    const Ref<relay::View> view = Get<relay::View>();
    if (view && !view->SpawnData().empty()) ParseInstantiationData(view->SpawnData());
}

void ShapeItem::ParseInstantiationData(const Value::Array& data) {
    constexpr size_t kIndex = tooling::ToolManager::kConfigIndex;
    // Data with no array at that index becomes an empty configuration, so SetConfig still runs and
    // logs both errors.
    SetConfig(data.size() > kIndex && data[kIndex].Is(Value::Kind::Array) ? data[kIndex].AsArray() : Value::Array());
}

void ShapeItem::SetConfig(const Value::Array& config) {
    Node& node = GetNode();
    if (const std::optional<float> scale = ReadScale(config)) {
        node.SetLocalScale(Vec3(*scale));
        AdaptToScale(*scale);
    } else {
        Log::Error("{}: its configuration has no usable scale", Label());
    }

    const Value wanted = config.empty() ? Value() : config.front();
    const scene::Template source = _getElementPrefab(wanted);
    if (!source) {
        // Text is kept for GetConfig to give back, while an index that fits no shape is dropped.
        // An earlier child stays in place.
        _unknownShape = wanted.Is(Value::Kind::Text) ? wanted : Value();
        return Log::Error("{}: its configuration names no known shape", Label());
    }
    if (_shape) _shape->DestroyNow();
    _shape = scene::Instantiate(source, {.parent = node});
    _shapeName = source.name;
    const Ref<relay::View> view = Get<relay::View>();
    node.name = fmt::format("{} | {} | {}", Label(), source.name, view ? view->Id() : 0);
    // This hook comes before _setCollider, since an icon's LOD group has no levels until
    // AdaptShape fills them, and _setCollider gives up on an empty group.
    AdaptShape(*_shape);
    _setCollider();
}

// An icon made from index 4 is given back as "icons::Heart", so the saved form does not depend on
// the order of the list. With neither a child nor an unknown name the result is null.
Value ShapeItem::GetConfig() const {
    if (!_shape && _unknownShape.IsNull()) return {};
    return Value::Array{_shape ? Value(bundleName + "::" + _shapeName) : _unknownShape, GetNode().LossyScale().x};
}

bool ShapeItem::LiesWhereItWasMade() const {
    const Pose now = GetNode().WorldPose();
    return Distance(now.position, _madeAt.position) < kStillDistance &&
           Angle(now.rotation, _madeAt.rotation) < kStillAngle;
}

scene::Template ShapeItem::_getElementPrefab(const Value& value) const {
    if (!value.Is(Value::Kind::Text) && NamesShapesByText()) {
        Log::Warning("{}: the shape is not named by text", Label());
        Log::Info("Config data: {}", WriteJson(value));
    }
    // The bounds are tested before the cast, so negative numbers and NaN never reach it. A
    // fraction is cut off: 2.7 gives shape 2.
    if (value.IsNumber()) {
        const double index = value.ToDouble();
        return index >= 0 && index < double(shapes.size()) ? shapes[size_t(index)] : scene::Template();
    }
    if (!value.Is(Value::Kind::Text) || value.AsText().empty()) return {};
    // "primitives::Cube" is looked up as "Cube", and so is a bare "Cube": the bundle takes no part
    // in the match.
    const std::vector<std::string> parts = Split(value.AsText(), "::");
    const auto found = std::ranges::find(shapes, parts[parts.size() > 1 ? 1 : 0], &scene::Template::name);
    return found == shapes.end() ? scene::Template() : *found;
}

void ShapeItem::_setCollider() const {
    const auto group = GetNode().GetInChildren<graphics::LodGroup>();
    if (!group || group->levels.empty()) return;
    // Of the colliders beside the renderers, those of the last level are on and the others off.
    // Levels are told apart by address, so the loop must go by reference.
    for (const graphics::LodGroup::Level& level : group->levels) {
        for (const auto& renderer : level.renderers) {
            if (const auto collider = renderer->Get<physics::Collider>())
                collider->SetEnabled(&level == &group->levels.back());
        }
    }
    group->levels.back().screenHeight = core::DeviceInfo::IsLowEndDevice() ? kLowEndCullHeight : kCullHeight;
}

void IconItem::AdaptShape(Node& shape) {
    shape.SetLocalRotation(Euler(0, 180, 0));
    if (const auto group = Get<graphics::LodGroup>())
        group->levels = {{.renderers = shape.GetAllInChildren<graphics::Renderer>()}};
}

void IconItem::AdaptToScale(float scale) {
    const auto grip = Get<toolkit::TwoHandScale>();
    if (!grip) return;
    // A scale of 0.16 gives limits of about 0.053 and 1.92, unless the upper limit was already
    // higher.
    grip->lowerLimit = scale / kIconShrink;
    grip->upperLimit = std::max(grip->upperLimit, scale * kIconGrowth);
}

int PrimitivesManager::PrimitivesCount() {
    return int(scene::FindAll<PrimitiveItem>(scene::Search::All).size());
}

// With a limit of 100, the 100th item is still granted and the next is not.
bool PrimitivesManager::IsLimitReached() {
    return PrimitivesCount() >= Limit(&model::QualityConfigObject::primitivesLimit);
}

int IconsManager::IconsCount() {
    return int(scene::FindAll<IconItem>(scene::Search::All).size());
}

bool IconsManager::IsLimitReached() {
    return IconsCount() >= Limit(&model::QualityConfigObject::iconsLimit);
}

}  // namespace atrium::room_tools
