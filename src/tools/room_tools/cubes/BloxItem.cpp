// The cubes and the group labels, on every client.

#include "platform/base/Random.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Views.h"
#include "platform/scene/Layers.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/room_tools/cubes/ToolBloxSpawner.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::room_tools {

namespace {

// Names both the remote call and the delayed local calls of the same method.
constexpr const char* kUpdateTextRendering = "_updateBloxTextRendering";

// Needs at least three channels and ignores a fourth: the alpha is always 1. Callers catch the
// ValueError, so a bad colour ends the reading of the data but not the client's work.
Color ReadColor(const Value& value) {
    const Value::Array& channels = value.AsArray();
    if (channels.size() < 3) throw ValueError("A colour needs three numbers");
    return {channels[0].AsFloat(), channels[1].AsFloat(), channels[2].AsFloat(), 1};
}

/// The shelf that a view id names.
Ref<Tool_BloxSpawner> FindSpawner(int viewId) {
    const Ref<relay::View> view = relay::Views::Current().Find(viewId);
    if (!view) return {};
    return view->GetNode().GetInChildren<Tool_BloxSpawner>(scene::Search::All);
}

}  // namespace

Vec3 BloxItem::Size() const {
    return geoRenderer ? geoRenderer->WorldBounds().size : Vec3(0);
}

void BloxItem::OnCreate() {
    if (const Ref<relay::View> view = GetView())
        view->Bind(kUpdateTextRendering, this, &BloxItem::_updateBloxTextRendering);
}

// Reads just what the shelf needs at once: which shelf to join, and the cube's id, which GetConfig
// saves. The rest waits for Init, which the shelf calls from the queue that RegisterObject fills.
// Data that cannot be read leaves the cube unregistered.
void BloxItem::OnStart() {
    const Ref<relay::View> view = GetView();
    if (!view) return;
    const Value::Array& data = view->SpawnData();
    try {
        if (data.size() > kSpawnerView) _spawner = FindSpawner(data[kSpawnerView].ToInt32());
        if (data.size() > kEntityId) bloxItemData.id = data[kEntityId].ToInt64();
    } catch (const ValueError& error) {
        return Log::Warning("A cube's data could not be read: {}", error.what());
    }
    if (_spawner) _spawner->RegisterObject(GetNode());
}

void BloxItem::Init() {
    // A second run would add the grab handlers twice, and each grab would then be handled twice.
    if (_initialised) return;
    _initialised = true;
    const Ref<relay::View> view = GetView();
    if (!view) return;
    const Value::Array& data = view->SpawnData();
    _defaultLayer = scene::layer::kDefault;
    ignoreLayer = scene::layer::kIgnoreRaycast;
    if (_labels.empty()) _labels = GetNode().GetAllInChildren<graphics::TextRenderer>(scene::Search::All);
    // Each element is read only if the data is long enough, so shorter data sets what it has. A
    // bad value skips the elements after it, but what was set stays and the cube can still be
    // grabbed. Ids of 0 mean none and overwrite nothing.
    try {
        if (data.size() > kToolId) {
            if (const int id = data[kToolId].ToInt32(); id != 0) {
                if (const Ref<room::ToolInstance> identity = Get<room::ToolInstance>()) identity->toolInstanceId = id;
            }
        }
        if (data.size() > kEntityId) {
            if (const int64_t id = data[kEntityId].ToInt64(); id != 0) bloxItemData.id = id;
        }
        if (data.size() > kGroup) groupIndex = data[kGroup].ToInt32();
        const std::string label = data.size() > kLabel ? data[kLabel].AsText() : "";
        bloxItemData.TitleDE = label;
        if (data.size() > kCubeColor) bloxItemData.MainCubeColor = ReadColor(data[kCubeColor]);
        if (data.size() > kLabelColor) bloxItemData.MainTextColor = ReadColor(data[kLabelColor]);
        _setLabelText(label, bloxItemData.MainTextColor);
        if (geoRenderer && data.size() > kCubeColor) geoRenderer->SetColor(bloxItemData.MainCubeColor);
    } catch (const ValueError& error) {
        Log::Warning("A cube's data could not be read: {}", error.what());
    }
    if (const Ref<toolkit::Interactable> io = Get<toolkit::Interactable>()) {
        io->OnGrabbed.Add(this, &BloxItem::_grabbed);
        io->OnReleased.Add(this, &BloxItem::_released);
    }
}

void BloxItem::_setLabelText(const std::string& text, Color color) {
    for (const Ref<graphics::TextRenderer>& label : _labels) {
        if (!label || !label->GetNode().IsActive()) continue;
        label->text = text;
        label->color = color;
        label->SetEnabled(true);
    }
    if (GetNode().LocalScale().x > 1) Log::Info("{}", GetNode().name);
    // The random delays spread the refreshes of a shelf's cubes over about a second or two,
    // instead of putting them all in one frame.
    Random& random = Random::Current();
    CallAfter(kUpdateTextRendering, random.Range(4.f, 5.f), {this, &BloxItem::_updateBloxTextRendering});
    CallAfter(kUpdateTextRendering, random.Range(9.f, 11.f), {this, &BloxItem::_updateBloxTextRendering});
}

void BloxItem::_grabbed(const toolkit::Interaction&) {
    // The layers were set in Init before this handler was added, so both are known here. The text
    // refresh goes to everybody.
    GetNode().SetLayerOfTree(ignoreLayer);
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::All, kUpdateTextRendering);
}

void BloxItem::_released(const toolkit::Interaction&) {
    GetNode().SetLayerOfTree(_defaultLayer);
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::All, kUpdateTextRendering);
}

void BloxItem::_updateBloxTextRendering() {
    for (const Ref<graphics::TextRenderer>& label : _labels) {
        if (!label) continue;
        // _setLabelText switches on even a label without text; this switches it off again.
        label->SetEnabled(!label->text.empty());
        if (!label->IsEnabled()) break;
    }
}

void BloxItem::OnDestroy() {
    // Leaving the list matters to the master, which waits in _responseRoutine for the old objects
    // to go before it builds the next shelf.
    if (_spawner) _spawner->UnregisterObject(GetNode());
}

// Called by the master right after spawning. OnStart sets the same text and colour from the spawn
// data, which is what the other clients have to go by.
void BloxGroupLabel::Init(const model::CubeGroup& group) {
    _cubeGroup = group;
    for (const Ref<graphics::TextRenderer>& label : {_labelFront, _labelBack}) {
        if (!label) continue;
        label->text = group.TitleDE;
        label->color = group.MainCubeColor;
    }
}

void BloxGroupLabel::OnStart() {
    const Ref<relay::View> view = GetView();
    if (!view) return;
    const Value::Array& data = view->SpawnData();
    try {
        const bool flip = data.size() > kFlip && data[kFlip].AsBool();
        const std::string text = data.size() > kLabel ? data[kLabel].AsText() : "";
        const Color color = data.size() > kColor ? ReadColor(data[kColor]) : kWhite;
        for (const Ref<graphics::TextRenderer>& label : {_labelFront, _labelBack}) {
            if (!label) continue;
            label->text = text;
            label->color = color;
        }
        // One face shows at a time: the front without a flip, or when the data has no such
        // element, and the back with it.
        if (_labelFront) _labelFront->SetEnabled(!flip);
        if (_labelBack) _labelBack->SetEnabled(flip);
        if (data.size() > kSpawnerView) _spawner = FindSpawner(data[kSpawnerView].ToInt32());
    } catch (const ValueError& error) {
        return Log::Warning("A group label's data could not be read: {}", error.what());
    }
    // Registered like a cube, so that clearing the shelf destroys the label too; RegisterObject
    // queues no Init for it.
    if (_spawner) _spawner->RegisterObject(GetNode());
}

void BloxGroupLabel::OnDestroy() {
    if (_spawner) _spawner->UnregisterObject(GetNode());
}

}  // namespace atrium::room_tools
