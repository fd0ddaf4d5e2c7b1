/*
 * Turns the spawn data of a network view into a model standing in the room, and keeps its scale,
 * colour and deletion in step between clients. Creation parses the data into a configuration,
 * which starts an asynchronous load; the loaded model, or a fallback, is then measured, centred,
 * given colliders and scale limits, and coloured. Button presses go out as calls to all clients
 * when in a room and run directly otherwise, so the same handlers serve both cases. Deletion can
 * arrive while a load is still running, so the later steps check flags for it. Items that load
 * during a room's restore share a pending set, and the last to leave it reports the restore as
 * finished.
 */
#include "tools/content/items/SpawnedItem.h"

#include <algorithm>
#include <cmath>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/session/RestoreState.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/Stream.h"
#include "platform/relay/View.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Layers.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "tools/content/items/CoverflowManager.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/bundles/BundleAsset.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::content {

using graphics::Renderer;
using scene::Node;
using tooling::ToolManager;

namespace {

constexpr float kPendingWaitSeconds = 0.5f, kStillDistance = 0.001f, kStillAngle = 0.1f;
constexpr float kFallbackScale = 0.1f, kMenuGap = 0.03f, kPhysicsMenuGap = 0.12f;
constexpr const char* kWhiteTextures[] = {"_MainTex",         "_BaseMap",    "_BaseColorMap",
                                          "baseColorTexture", "_L1MapColor", "_L2MapColor"};
constexpr const char* kColorProperties[] = {"baseColorFactor", "_BaseColor", "_Color", "_L1Color", "_L2Color"};

// Anything that is not a usable factor becomes 0.1: a missing value, 0, a non-finite number or a
// size above a million. So 0.5 stays 0.5, while 0 and 2000000 both give 0.1. Negative factors
// within the range pass.
float ReadScale(const Value& value) {
    const double scale = value.IsNumber() ? value.ToDouble() : 0;
    return std::isfinite(scale) && scale != 0 && std::abs(scale) <= 1e6 ? float(scale) : kFallbackScale;
}

// The range is checked before the conversion, because converting a double that does not fit an int
// is undefined in C++. Fractions are cut towards zero, so 2.7 gives 2.
std::optional<int> ReadIndex(const Value& value) {
    if (!value.IsNumber()) return {};
    const double index = value.ToDouble();
    return std::isfinite(index) && index >= -(1 << 30) && index <= (1 << 30) ? std::optional(int(index)) : std::nullopt;
}

}  // namespace

// The base.

void CoverFlowSpawnedItem::OnCreate() {
    // Taken before the spawn data is parsed, since a saved parent attached from there could move
    // the node. LiesWhereItWasMade compares against this pose.
    _madeAt = GetNode().WorldPose();
    CoverflowManager::RegisterItem(*this);
    const Ref<relay::View> view = Get<relay::View>();
    if (view && !view->SpawnData().empty()) ParseInstantiationData(view->SpawnData());
}

void CoverFlowSpawnedItem::OnDestroy() {
    CoverflowManager::UnregisterItem(*this);
}

void CoverFlowSpawnedItem::ParseInstantiationData(const Value::Array& data) {
    constexpr size_t kConfig = ToolManager::kConfigIndex;
    // A configuration that is missing or of another kind is passed on as an empty array, which the
    // 3D item's SetConfig takes as nothing to do.
    SetConfig(data.size() > kConfig && data[kConfig].Is(Value::Kind::Array) ? data[kConfig].AsArray() : Value::Array());
}

bool CoverFlowSpawnedItem::LiesWhereItWasMade() const {
    const Pose now = GetNode().WorldPose();
    return Distance(now.position, _madeAt.position) < kStillDistance &&
           Angle(now.rotation, _madeAt.rotation) < kStillAngle;
}

// Renderers left out.

void IgnoreBoundCalculation::OnCreate() {
    // A list that was already filled is kept; only an empty one takes the renderers found below
    // the node.
    if (excludedRenderers.empty()) excludedRenderers = GetNode().GetAllInChildren<Renderer>(scene::Search::All);
}

void IgnoreColorization::OnCreate() {
    if (excludedRenderers.empty()) excludedRenderers = GetNode().GetAllInChildren<Renderer>(scene::Search::All);
}

// The 3D item.

std::set<const ThreeDSpawnedItem*>& ThreeDSpawnedItem::PendingItems() {
    // The set holds plain pointers, so an item must leave it before it is gone; OnDestroy sees to
    // that.
    return Slot<std::set<const ThreeDSpawnedItem*>>();
}

void ThreeDSpawnedItem::OnCreate() {
    // SetColor hands this block to the renderers. White in place of the model's textures lets the
    // swatch colour show without being mixed with them.
    for (const char* texture : kWhiteTextures) _materialPropertyBlock.SetTexture(texture, graphics::Texture::White());
    if (deleteButton) {
        deleteButton->OnClick.Add(this, [this] {
            // In a room the press only sends the call, and this client deletes through the bound
            // handler like the others.
            if (_inRoom()) {
                if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::AllViaServer, "_receiveDelete");
            } else {
                ReceiveDelete();
            }
        });
    }
    if (const Ref<relay::View> view = GetView()) {
        // These names are the ones passed to Call elsewhere in the class, so a name has to change
        // in both places.
        view->Bind("SetColor", this, &ThreeDSpawnedItem::SetColor);
        view->Bind("ResetColor", this, &ThreeDSpawnedItem::ResetColor);
        view->Bind("OnScaleButtonClicked", this, &ThreeDSpawnedItem::OnScaleButtonClicked);
        view->Bind("_receiveDelete", this, &ThreeDSpawnedItem::ReceiveDelete);
    }
    _initMenu();
    // A second hand rescales it as the scale button does: what stands on it, or what it stands on, hears both.
    if (const Ref<toolkit::TwoHandScale> scale = Get<toolkit::TwoHandScale>()) {
        scale->OnScaleStarted.Add(this, [this] { OnScaleChanging(); });
        scale->OnScaleEnded.Add(this, [this] { OnScaleChanged(); });
    }
    // Runs last because it parses the spawn data, which may set a saved activeColor. _initMenu
    // sets that field to -1, so running it afterwards would lose the colour.
    CoverFlowSpawnedItem::OnCreate();
}

void ThreeDSpawnedItem::OnDestroy() {
    // Set first, so that a load finishing later stops instead of building a model. Leaving the
    // pending set here keeps a destroyed item from holding up the end of the restore.
    _isDestroying = true;
    _leavePending();
    CoverFlowSpawnedItem::OnDestroy();
}

bool ThreeDSpawnedItem::_inRoom() const {
    return relay::Client::Current().InRoom() && GetView();
}

void ThreeDSpawnedItem::ParseInstantiationData(const Value::Array& data) {
    CoverFlowSpawnedItem::ParseInstantiationData(data);
    constexpr size_t kParent = ToolManager::kParentIndex;
    const relay::Client& client = relay::Client::Current();
    // Every client has taken the configuration by now, but in a room the master alone attaches the
    // saved parent. Outside a room the item does it itself.
    if (client.InRoom() && !client.IsMaster()) return;
    if (data.size() <= kParent || !data[kParent].Is(Value::Kind::Text)) return;
    try {
        model::ParentInfo parent = FromJson<model::ParentInfo>(data[kParent].AsText());
        if (parent.parentId != room::VRParentContainer::kNoParent && !parent.parentName.empty())
            Run(_setParent(std::move(parent)));
    } catch (const ValueError& error) {
        Log::Error("A spawned item's parent cannot be read: {}", error.what());
    }
}

// The parent is taken by value because the task can outlive the caller's local variable. An item
// without a container stays unattached.
Task<> ThreeDSpawnedItem::_setParent(model::ParentInfo parent) {
    const Ref<room::VRParentContainer> container = Get<room::VRParentContainer>();
    if (container) co_await container->AttachAsSaved(std::move(parent), model::VRParentObjectType::Default);
}

// The entries are the asset, the scale, an optional bundle name and the colour. For example,
// "chairs::stool", 0.5, an empty value and 2 give bundle "chairs", prefab "stool", scale 0.5 and
// swatch 2, if there are at least three swatches. A plain "stool" leaves the bundle empty unless
// the third entry names it.
void ThreeDSpawnedItem::SetConfig(const Value::Array& config) {
    if (config.empty()) return;
    if (!config[0].Is(Value::Kind::Text)) return Log::Error("A spawned item's configuration names no asset");
    const std::vector<std::string> parts = Split(config[0].AsText(), "::");
    hasPrefabName = true;
    if (parts.size() >= 2) {
        bundleName = parts[0];
        prefabName = parts[1];
    } else {
        bundleName.clear();
        prefabName = parts.empty() ? std::string() : parts[0];
    }
    if (config.size() > 1) GetNode().SetLocalScale(Vec3(ReadScale(config[1])));
    if (config.size() > 2 && config[2].Is(Value::Kind::Text)) bundleName = config[2].AsText();
    if (config.size() > 3) {
        // The colour is only stored here, as there is no model yet; _onInstantiated schedules the
        // painting. An index without a swatch falls back to -1, which means no colour.
        activeColor = ReadIndex(config[3]).value_or(-1);
        if (activeColor < -1 || activeColor >= int(colorButtons.size())) {
            Log::Warning("A saved colour {} was ignored", activeColor);
            activeColor = -1;
        }
    }
    // Without a bundle name there is nothing to load, so the item keeps its names but gets neither
    // a model nor the fallback.
    if (!bundleName.empty()) Run(_spawnPrefab());
}

Value ThreeDSpawnedItem::GetConfig() const {
    if (!hasPrefabName) return {};
    // The x axis stands for the whole scale, since SetConfig reads one factor and applies it to
    // all axes. The empty third entry is not text, so on reading back the bundle name from the
    // first entry stays.
    const float scale = GetNode().LossyScale().x;
    return Value::Array{bundleName + "::" + prefabName, std::isfinite(scale) && scale != 0 ? scale : kFallbackScale,
                        Value(), activeColor};
}

void ThreeDSpawnedItem::_leavePending() {
    auto& pending = PendingItems();
    // An item that was not pending stops here, so calling this more than once does no harm. With A
    // and B pending, A leaves quietly; B empties the set and goes on to tell the store, and a
    // second call from B ends at the erase.
    if (!pending.erase(this) || !pending.empty()) return;
    // Whichever way the last one leaves, the restore of the room's models is over.
    if (const Ref<tooling::SessionStore> store = scene::FindFirst<tooling::SessionStore>())
        store->OnAllThreeDItemsSpawned();
}

Task<> ThreeDSpawnedItem::_spawnPrefab() {
    if (!scene::FindFirst<tooling::SessionStore>()) co_return;
    const relay::Client& client = relay::Client::Current();
    // Only a client that is not the master, and only while the restore is unfinished, counts its
    // items as pending. The wait keeps the item in the set long enough for others created
    // meanwhile to join before it can empty the set.
    if (client.InRoom() && !client.IsMaster() && !session::RestoreState::Current().isSpawningFinished) {
        PendingItems().insert(this);
        co_await Seconds(kPendingWaitSeconds);
    }
    try {
        _asset = co_await assets::ModelAssetDatabase::Current().GetAssetById(bundleName);
        // ReceiveDelete or OnDestroy may have run during the waits above, so the flags are checked
        // before anything is instantiated.
        if (_shouldBeDeleted || _isDestroying) {
            _leavePending();
            GetNode().Destroy();
            co_return;
        }
        if (!_asset) {
            // An empty model makes _onInstantiated use the fallback. A cancelled asset, by
            // contrast, shows nothing and only leaves the pending set.
            _onInstantiated({});
        } else if (_asset->isCancelled) {
            _leavePending();
        } else {
            _asset->Instantiate(prefabName, {.parent = GetNode()}, {this, &ThreeDSpawnedItem::_onInstantiated});
        }
    } catch (const Cancelled&) {
        // Cancellation is passed on rather than logged as a failed load. An item being destroyed
        // leaves the pending set through OnDestroy.
        throw;
    } catch (const std::exception& error) {
        Log::Error("{}\n{}", error.what(), GetNode().Path());
        _leavePending();
    }
}

// The copy's scale is divided by the item's, so the fallback keeps its authored size below a
// scaled item. At an item scale of 0.1, a copy of scale 1 becomes 10, and 10 times 0.1 is 1 again.
// A zero scale skips the division.
Ref<Node> ThreeDSpawnedItem::_spawnFallback() {
    if (!fallbackPrefab) return {};
    const Ref<Node> copy = scene::Instantiate(fallbackPrefab, {.parent = GetNode()});
    const float scale = GetNode().LocalScale().x;
    if (scale != 0) copy->SetLocalScale(copy->LocalScale() / scale);
    return copy;
}

void ThreeDSpawnedItem::_onInstantiated(Ref<Node> model) {
    // OnDestroy has already taken the item out of the pending set, so nothing is left to do.
    if (_isDestroying) return;
    const bool isFallback = !model;
    _spawnedAsset = model ? model : _spawnFallback();
    if (!_spawnedAsset) {
        _leavePending();
        return Log::Error("A spawned item has neither its model nor a fallback");
    }
    // Gathered from the model alone, so SetColor does not paint the item's menus and buttons.
    _objectRenderer = _spawnedAsset->GetAllInChildren<Renderer>(scene::Search::All);
    // The delete arrived while the model was being made. Only the model is removed here; the item
    // itself goes by way of ReceiveDelete.
    if (_shouldBeDeleted) {
        _spawnedAsset->DestroyNow();
        _spawnedAsset = {};
        _leavePending();
        return;
    }
    OnAssetSpawned();

    // An asset can be loaded and still yield no instance. The fallback then stands in, and the
    // asset's measurements must not be applied to it.
    const bool hasAsset = _asset && !isFallback;
    _preScaleFactor = hasAsset && _asset->PreScaleFactor != 0 ? _asset->PreScaleFactor : 1;
    // A model's box is the asset's own, measured on its original when it was loaded (a bundle keeps one for each of
    // its templates), in the item's units and with the pre-scale in it already; the fallback is measured here.
    Bounds bounds;
    Vec3 offset{};
    if (hasAsset) {
        bounds = _asset->DynamicBoundsData;
        if (const auto* bundle = dynamic_cast<const assets::BundleAsset*>(_asset.Get())) {
            // Centre and size are looked up separately, so whichever has no entry for this prefab
            // keeps the asset's own value.
            if (const auto center = bundle->prefabCenter.find(prefabName); center != bundle->prefabCenter.end())
                bounds.center = center->second;
            if (const auto size = bundle->dynamicBoundsSize.find(prefabName); size != bundle->dynamicBoundsSize.end())
                bounds.size = size->second;
        }
        offset = bounds.center;
    } else {
        // The fallback is put at the item's origin before it is measured, because its box has to
        // describe where it will stay. The measured box is in world units and is brought into the
        // item's: a world size of 0.2 at scale 0.1 becomes 2.
        _spawnedAsset->SetLocalPosition({});
        objects::DynamicBoundsData measure;
        measure.SetCalculationType(objects::BoundsCalculationType::Both);
        const Bounds world = measure.CalculateAxisAlignedBounds(*_spawnedAsset);
        const Node& node = GetNode();
        const float scale = node.LossyScale().x != 0 ? node.LossyScale().x : 1;
        bounds = {node.PointToLocal(world.center), world.size / scale};
    }
    const Ref<objects::DynamicBounds> dynamicBounds = Get<objects::DynamicBounds>();
    if (dynamicBounds) {
        objects::DynamicBoundsData data;
        data.bounds = {{}, bounds.size};
        data.SetMaxSize(std::max({bounds.size.x, bounds.size.y, bounds.size.z}));
        dynamicBounds->SetBoundsData(data);
    }
    // The fallback stays where it was authored; a model is centred on the origin.
    _spawnedAsset->SetLocalPosition(-offset);
    _checkCollider(bounds, offset);
    _setScaleLimit(dynamicBounds ? dynamicBounds->GetBounds(true) : bounds);
    // The menu goes below and in front of the box, the physics menu above it, in the item's units.
    // For a box 1 high and 0.6 deep, the menu sits at y -0.53 and z -0.33, the physics menu at y
    // 0.62.
    if (menu) menu->SetLocalPosition({0, -bounds.Extents().y - kMenuGap, -bounds.Extents().z - kMenuGap});
    if (physicsMenu) physicsMenu->SetLocalPosition({0, bounds.Extents().y + kPhysicsMenuGap, 0});
    if (const Ref<scene::Animator> animator = _spawnedAsset->GetInChildren<scene::Animator>(scene::Search::All))
        animator->SetEnabled(true);
    // After every subscriber of the placing has run.
    CallAfter("SetColor", 0, [this] { SetColor(activeColor); });
    // A physics object on the item simulates the model, and reads its preset from the model's name.
    if (const Ref<objects::PhysicObject> object = Get<objects::PhysicObject>()) {
        object->SetObjectAsRoot(*_spawnedAsset);
        object->CheckNameForPhysicPreset();
    }
    _updateObservables();
    // Set before OnInstantiated, so the hook already sees a finished item. The pending set is left
    // after both, so the store hears of the end only once this model stands.
    _isInstantiated = true;
    OnInstantiated();
    _leavePending();
}

void ThreeDSpawnedItem::_checkCollider(const Bounds& bounds, Vec3 offset) {
    if (!_spawnedAsset->GetInChildren<physics::Collider>(scene::Search::All)) {
        // A model without any collider gets a box on the item's own node, as a trigger so that it
        // does not block other bodies. Subtracting the offset matches the move of the model: a
        // centred model gives 0, while the fallback, with offset 0, keeps its measured centre.
        physics::AddBoxCollider(GetNode(), bounds.size, bounds.center - offset).SetTrigger();
        GetNode().SetLayer(scene::layer::kTransparentFx);
    } else {
        for (const auto& collider : _spawnedAsset->GetAllInChildren<physics::MeshCollider>(scene::Search::All))
            collider->SetEnabled(true);
    }
    // Only the coarsest level keeps its colliders.
    const Ref<graphics::LodGroup> group = _spawnedAsset->GetInChildren<graphics::LodGroup>(scene::Search::All);
    if (!group || group->levels.empty()) return;
    // Written as level + 1 so that the last level is left out: of three levels, 0 and 1 lose their
    // colliders and 2 keeps them. A single level loses none.
    for (size_t level = 0; level + 1 < group->levels.size(); ++level) {
        for (const auto& renderer : group->levels[level].renderers)
            if (renderer)
                if (const Ref<physics::Collider> collider = renderer->Get<physics::Collider>()) collider->DestroyNow();
    }
}

void ThreeDSpawnedItem::_setScaleLimit(const Bounds& measured) {
    const Ref<toolkit::TwoHandScale> grip = Get<toolkit::TwoHandScale>();
    if (!grip) return;
    Bounds bounds = measured;
    // A box with practically no extent would make the divisions below blow up. The first
    // renderer's world box is tried instead, and if that is empty too the grip keeps the limits it
    // had.
    if (Dot(bounds.Extents(), bounds.Extents()) < 1e-10f) {
        Log::Error("Tried to set scale limit for object {} but bound extents are zero", GetNode().name);
        const Ref<Renderer> first = _spawnedAsset->GetInChildren<Renderer>(scene::Search::All);
        if (!first) return;
        bounds = first->WorldBounds();
        if (Dot(bounds.Extents(), bounds.Extents()) < 1e-10f) return;
    }
    const Vec3 size = 2.f * bounds.Extents();
    const float largest = std::max({size.x, size.y, size.z});
    const Vec3 scale = GetNode().LocalScale();
    // The node's present scale takes part, so the lower limit is never above it. With a longest
    // side of 2 and a scale of 1, the limits are 0.015 and 10; with a longest side of 0.05 they
    // are 0.25 and 400.
    grip->lowerLimit = std::min({scale.x, scale.y, scale.z, 0.25f, 0.03f / largest});
    grip->upperLimit = std::max(1.f, 20.f / largest);
}

void ThreeDSpawnedItem::_initMenu() {
    // A second run would add every listener again, and one press would then act twice.
    if (_menuInitialized) return;
    _menuInitialized = true;
    _initScaleButtons();
    for (size_t i = 0; i < colorButtons.size(); ++i) {
        widgets::ColorSwatchButton& swatch = colorButtons[i];
        if (swatch.swatchButton) swatch.Init();
        // A button assigned by hand is kept; otherwise it is taken from the swatch's own node. The
        // listener keeps the index, which is also what travels to the other clients.
        if (swatch.swatchButton && !swatch.button) swatch.button = swatch.swatchButton->Get<interaction::Button>();
        if (swatch.button) swatch.button->OnClick.Add(this, [this, i] { SetOrResetColor(int(i)); });
    }
    activeColor = -1;
}

void ThreeDSpawnedItem::_initScaleButtons() {
    if (!scaleButton) return;
    const auto send = [this](int index) {
        if (_inRoom()) {
            GetView()->Call(relay::Target::AllViaServer, "OnScaleButtonClicked", index);
        } else {
            OnScaleButtonClicked(index);
        }
    };
    const Ref<widgets::MenuView> submenu = scaleButton->GetNode().GetInChildren<widgets::MenuView>(scene::Search::All);
    // Without a submenu the button steps through the scales.
    if (!submenu) {
        // The index is read at the time of the press. It moves on in OnScaleButtonClicked, which
        // runs on each client that receives the call, so their steps advance together.
        scaleButton->OnClick.Add(this, [this, send] { send(_scaleIndex); });
        return;
    }
    scaleButton->OnClick.Add(this, [this, submenu] {
        // The scale may have been changed by hand since the last step, so the marks are renewed
        // before the submenu is toggled.
        _highlightScaleButton();
        if (submenu) submenu->ToggleItems(false);
    });
    // A button's position in this list is the step it sends, so the submenu's buttons must stand
    // in the order of kScales. A position beyond the last step is refused by OnScaleButtonClicked.
    _scaleSizeButtons = submenu->GetNode().GetAllInChildren<interaction::ButtonBase>(scene::Search::All);
    _scaleSizeMenuButtons = submenu->GetNode().GetAllInChildren<widgets::MenuViewItem>(scene::Search::All);
    for (size_t i = 0; i < _scaleSizeButtons.size(); ++i)
        _scaleSizeButtons[i]->OnPressCallback.Add(this, [send, i] { send(int(i)); });
}

// A step counts as selected within 0.001 of the present scale. A size set with two hands usually
// matches no step, and then no entry is marked.
void ThreeDSpawnedItem::_highlightScaleButton() {
    const float scale = GetNode().LocalScale().x;
    for (size_t i = 0; i < _scaleSizeMenuButtons.size() && i < kScales.size(); ++i) {
        if (!_scaleSizeMenuButtons[i]) continue;
        _scaleSizeMenuButtons[i]->SetState(std::abs(kScales[i] - scale) < 0.001f
                                               ? widgets::MenuViewItem::StateEnum::Selected
                                               : widgets::MenuViewItem::StateEnum::Normal);
    }
}

void ThreeDSpawnedItem::_updateObservables() {
    const Ref<relay::View> view = GetView();
    if (_isDestroying || _shouldBeDeleted || !view || !_spawnedAsset) return;
    // What the model streams of itself joins the item's stream, in the same order on every client.
    for (const Ref<scene::Component>& component : _spawnedAsset->GetAllInChildren<scene::Component>(scene::Search::All))
        if (component && dynamic_cast<relay::IObserved*>(component.Get())) view->Observe(*component);
}

void ThreeDSpawnedItem::OnScaleButtonClicked(int index) {
    // A peer's index beyond the steps would read past them.
    if (index < -1 || index >= int(kScales.size())) return Log::Warning("A scale step {} was ignored", index);
    OnScaleChanging();
    GetNode().SetLocalScale(Vec3(index == -1 ? 1.f : kScales[size_t(index)]));
    // Wraps to the first step after the last. Index -1 restores scale 1 and makes step 0 the next
    // one.
    _scaleIndex = (index + 1) % int(kScales.size());
    _highlightScaleButton();
    OnScaleChanged();
}

void ThreeDSpawnedItem::SetOrResetColor(int index) {
    // Choosing the active swatch again clears it. The sender decides this and sends the outcome,
    // so a client whose colour differs still ends up with the same result.
    const bool reset = index == activeColor;
    if (!_inRoom()) return reset ? ResetColor() : SetColor(index);
    if (reset) {
        GetView()->Call(relay::Target::AllViaServer, "ResetColor");
    } else {
        GetView()->Call(relay::Target::AllViaServer, "SetColor", index);
    }
}

// Collected anew for each colouring, because the model can bring its own exclusions and arrives
// later than the item.
void ThreeDSpawnedItem::_rebuildExclusions() {
    _excludeColorizeRenderers.clear();
    for (const auto& ignore : GetNode().GetAllInChildren<IIgnoreColorize>(scene::Search::All))
        for (const auto& renderer : ignore->ExcludedRenderers()) _excludeColorizeRenderers.push_back(renderer);
}

bool ThreeDSpawnedItem::_isExcluded(const Renderer& renderer) const {
    return std::ranges::any_of(_excludeColorizeRenderers, [&](const Ref<Renderer>& r) { return r.Get() == &renderer; });
}

void ThreeDSpawnedItem::SetColor(int index) {
    // A peer's index outside the swatches is no colour of ours; -1 still means none.
    if (index < -1 || index >= int(colorButtons.size())) return Log::Warning("A colour {} was ignored", index);
    // Stored before anything is painted, so a colour that arrives ahead of the model is not lost:
    // the renderer list is still empty then, and _onInstantiated paints with this value later.
    // With -1 the method ends after storing; ResetColor is what removes paint.
    activeColor = index;
    if (index < 0) return;
    _rebuildExclusions();
    for (widgets::ColorSwatchButton& swatch : colorButtons)
        if (swatch.swatchButton) swatch.Deselect();
    if (colorButtons[size_t(index)].swatchButton) colorButtons[size_t(index)].Select();
    for (const Ref<Renderer>& renderer : _objectRenderer) {
        if (!renderer || _isExcluded(*renderer)) continue;
        for (int slot = 0; slot < int(renderer->materials.size()); ++slot) {
            // The hue comes from the swatch, the transparency from the material. With _BaseColor
            // at alpha 0.4 and _Color at 0.8 the result is 0.4; with _Color alone, a swatch alpha
            // of 1 becomes 0.8. The shared material is only read, so other objects using it keep
            // their look.
            Color color = colorButtons[size_t(index)].color;
            const auto material = renderer->SharedMaterial(slot);
            if (material && material->HasProperty("_BaseColor")) color.a = material->GetColor("_BaseColor").a;
            if (material && material->HasProperty("_Color"))
                color.a = std::min(color.a, material->GetColor("_Color").a);
            for (const char* property : kColorProperties) _materialPropertyBlock.SetColor(property, color);
            renderer->SetPropertyBlock(_materialPropertyBlock, slot);
        }
    }
}

void ThreeDSpawnedItem::ResetColor() {
    _rebuildExclusions();
    for (widgets::ColorSwatchButton& swatch : colorButtons)
        if (swatch.swatchButton) swatch.Deselect();
    activeColor = -1;
    for (const Ref<Renderer>& renderer : _objectRenderer) {
        if (!renderer || _isExcluded(*renderer)) continue;
        // An empty block takes away the white textures along with the colour, so the material's
        // own look returns.
        for (int slot = 0; slot < int(renderer->materials.size()); ++slot)
            renderer->SetPropertyBlock(graphics::PropertyBlock(), slot);
    }
}

void ThreeDSpawnedItem::ReceiveDelete() {
    // Set first, so that a load still under way drops its model instead of showing it.
    _shouldBeDeleted = true;
    const Ref<relay::View> view = GetView();
    relay::Client& client = relay::Client::Current();
    // An owner that is not the master hands the view to the master before the manager is asked to
    // remove the object.
    if (view && client.InRoom() && view->AmOwner() && !client.IsMaster())
        view->TransferOwnership(client.CurrentRoom()->MasterActor());
    if (const Ref<ToolManager> manager = ToolManager::Instance(); manager && view) {
        manager->KillPhotonObject(view);
    } else if (!client.InRoom()) {
        GetNode().Destroy();
    }
    // Frees the place under the limit at once, without waiting for the node to go. OnDestroy
    // unregisters again, which then finds nothing to erase.
    CoverflowManager::UnregisterItem(*this);
}

void ThreeDSpawnedItem::OnPlayerEnteredRoom(relay::Player& player) {
    // Only the master answers, so the newcomer gets the colour once. It may differ from the one in
    // the spawn data, and SetColor keeps it even if the newcomer's model is not there yet.
    if (relay::Client::Current().IsMaster() && GetView())
        GetView()->Call(relay::Actor{player.ActorNumber()}, "SetColor", activeColor);
}

void ThreeDSpawnedItem::OnPlayerLeftRoom(relay::Player& player) {
    const Ref<relay::View> view = GetView();
    // Of those remaining only the master acts, and only on items the leaving player owned, so the
    // clients do not compete for the view.
    if (!relay::Client::Current().IsMaster() || !view || view->OwnerActor() != player.ActorNumber()) return;
    view->RequestOwnership();
    view->TransferOwnership(0);
}

void ThreeDSpawnedItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(prefabName, bundleName, fallbackPrefab, scaleButton, deleteButton, menu, physicsMenu, colorButtons,
                  activeColor);
}

}  // namespace atrium::content
