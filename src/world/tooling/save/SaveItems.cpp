/*
 * Turns the state of a tool's components into one JSON text and gives it back to them. On saving,
 * each component's state gets a header that identifies it, and the entries are written as a list.
 * On loading, `Parse` rebuilds the list and `ApplySaveItemData` searches it for the component's
 * header, taking the list from its caller or from the data the tool was spawned with.
 * `SaveItemTransform` is such a component itself, for the pose and scale of a node.
 */
#include "world/tooling/save/SaveItems.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/relay/View.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SaveContributors.h"

namespace atrium::tooling {

namespace {

using Kind = Value::Kind;

Value WithVectors(Value value) {
    if (value.Is(Kind::Array)) {
        for (Value& item : value.EditArray()) item = WithVectors(item);
    } else if (value.Is(Kind::Map)) {
        // Only a map of exactly these three numbers counts as a vector. With a fourth key it stays
        // a map, and its values are walked instead.
        if (value.Size() == 3 && value["x"].IsNumber() && value["y"].IsNumber() && value["z"].IsNumber()) {
            return core::Vector3Converter::ReadJson(value);
        }
        for (auto& [key, item] : value.EditMap()) item = WithVectors(item);
    }
    return value;
}

// The -1 stands for a component without a `ToolInstance` beside it. It is written and compared
// like an id, so such components still find their entries.
int ToolIdOf(const scene::Component& component) {
    const auto identity = component.Get<room::ToolInstance>();
    return identity ? identity->toolInstanceId : -1;
}

// Compares the low 32 bits only, so that a number saved as unsigned also fits: 4294967295 and -1
// both match an expected -1.
bool HasLowBits(const Value& number, int32_t expected) {
    return (number.Is(Kind::Int64) || number.Is(Kind::Int32)) && int32_t(number.ToInt64()) == expected;
}

Vec3 ReadVector(const Value& parts) {
    return {parts.At(0).ToFloat(), parts.At(1).ToFloat(), parts.At(2).ToFloat()};
}

}  // namespace

// Characters at even places go into the first hash and those at odd places into the second, in
// UTF-16 units and up to the first null. The unsigned arithmetic wraps on purpose. For "a" the
// first becomes 5381 * 33 ^ 97 = 177604, the second stays 5381, and the result is 372029373.
int32_t SaveItemUtil::NameHash(std::string_view name) {
    uint32_t hashes[] = {5381, 5381};
    const std::u16string units = ToUtf16(name);
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) hashes[i % 2] = hashes[i % 2] * 33 ^ units[i];
    return int32_t(hashes[0] + hashes[1] * 1566083941u);
}

Value SaveItemUtil::GetSaveItemData(const ISaveItem& item) {
    const auto* component = dynamic_cast<const scene::Component*>(&item);
    const Value::Array state = item.GetSaveState();
    if (!component || state.empty()) return {};
    Value::Array entry{scene::TypeName(typeid(item)), NameHash(component->GetNode().name), ToolIdOf(*component)};
    // Fills the two spare places with nulls, so the state starts at index 5.
    entry.resize(HeaderLength);
    entry.insert(entry.end(), state.begin(), state.end());
    return entry;
}

Value::Array SaveItemUtil::GetAllSaveItemsData(const std::vector<Ref<ISaveItem>>& components) {
    Value::Array entries;
    // A component without state leaves a null in the list, which the reading side skips.
    for (const Ref<ISaveItem>& component : components) entries.push_back(GetSaveItemData(*component));
    return entries;
}

std::string SaveItemUtil::GetSerializedSaveItemsData(const std::vector<Ref<ISaveItem>>& components) {
    return WriteJson(kSavedVectors.Apply(GetAllSaveItemsData(components)));
}

Value::Array SaveItemUtil::Parse(std::string_view json) {
    return WithVectors(ParseJson(json)).AsArray();
}

void SaveItemUtil::ApplySaveItemData(ISaveItem& item) {
    const auto* component = dynamic_cast<const scene::Component*>(&item);
    const Ref<relay::View> view = component ? relay::View::Of(*component) : nullptr;
    if (!view || view->SpawnData().size() <= ToolManager::kSaveItemsIndex) return;
    const Value text = view->SpawnData()[ToolManager::kSaveItemsIndex];
    // Damaged text is logged and goes no further, so the component keeps the state it was created
    // with.
    try {
        if (!text.IsNull() && !text.AsText().empty()) ApplySaveItemData(item, Parse(text.AsText()));
    } catch (const ValueError& error) {
        Log::Error("The saved state of {} is damaged: {}", component->GetNode().name, error.what());
    }
}

void SaveItemUtil::ApplySaveItemData(ISaveItem& item, const Value::Array& allSaveItemsData) {
    const auto* component = dynamic_cast<const scene::Component*>(&item);
    if (!component) return;
    const Value className = scene::TypeName(typeid(item));
    const int32_t nameHash = NameHash(component->GetNode().name);
    for (const Value& each : allSaveItemsData) {
        if (each.IsNull()) continue;
        const Value::Array& entry = each.AsArray();
        if (entry.size() <= HeaderLength) return;
        // Class, node name and tool id must all agree, so renaming a node or a component's class
        // cuts it off from states saved before. The search goes on after a match: if several
        // entries fit, the last one is what remains.
        if (entry[0] == className && HasLowBits(entry[1], nameHash) && HasLowBits(entry[2], ToolIdOf(*component))) {
            item.SetSaveState(Value::Array(entry.begin() + HeaderLength, entry.end()));
        }
    }
}

void SaveItemUtil::ApplySaveItemData(const std::vector<Ref<ISaveItem>>& components,
                                     const Value::Array& allSaveItemsData) {
    for (const Ref<ISaveItem>& component : components) {
        if (component) ApplySaveItemData(*component, allSaveItemsData);
    }
}

Value::Array SaveItemTransform::GetSaveState() const {
    const auto [position, rotation] = saveRelativeTransform ? GetNode().LocalPose() : GetNode().WorldPose();
    const Vec3 scale = GetNode().LocalScale();
    // There are three places whatever is switched on. A part that is not saved stays null, so the
    // others keep their index.
    Value::Array state(3);
    if (savePosition) state[0] = Value::Array{position.x, position.y, position.z};
    if (saveRotation) state[1] = Value::Array{rotation.x, rotation.y, rotation.z, rotation.w};
    if (saveScale) state[2] = Value::Array{scale.x, scale.y, scale.z};
    return state;
}

void SaveItemTransform::SetSaveState(const Value::Array& state) {
    scene::Node& node = GetNode();
    const auto has = [&](size_t index) { return index < state.size() && !state[index].IsNull(); };
    // Starts from the present pose, so a part that is switched off or absent from the state keeps
    // its value.
    Pose pose = saveRelativeTransform ? node.LocalPose() : node.WorldPose();
    if (savePosition && has(0)) pose.position = ReadVector(state[0]);
    // The state holds x, y, z, w, while the constructor takes w first.
    if (saveRotation && has(1)) pose.rotation = Quat(state[1].At(3).ToFloat(), ReadVector(state[1]));
    if (saveScale && has(2)) node.SetLocalScale(ReadVector(state[2]));
    saveRelativeTransform ? node.SetLocalPose(pose) : node.SetWorldPose(pose);
}

}  // namespace atrium::tooling
