/*
 * Holds the look of one avatar and builds the avatar from it. A look comes from the relay's player
 * properties, the presets, a direct call or the shared `onConfigUpdated` event; each way stores it
 * in `_look`, sets `_hasLook` and, outside the editor's start, leads to `_buildNow`. A build
 * removes the old accessories, loads hat, hair, beard and glasses, hangs them on the body's joints
 * and then has the body parts loaded. `PublishConfig` sends the local user's look through the
 * relay, where remote avatars pick it up as a property change.
 */
#include "people/avatar/Avatar.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/model/user/LookRules.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LoginState.h"
#include "people/avatar/art/AvatarArt.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/classic/ClassicAvatar.h"
#include "people/avatar/classic/ClassicLocalDriver.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar_api/assets/AssetCache.h"
#include "people/avatar_api/convert/AvatarConverter.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Slot.h"
#include "platform/base/Time.h"
#include "platform/base/Wait.h"
#include "platform/graphics/LodGroup.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"

namespace atrium::avatar {

using model::player_key::kAvatarLook;
using scene::Node;

namespace {

// In seconds: the wait before a build that isn't instant, and how long a local avatar waits for a
// look before it takes the default one.
constexpr double kBuildDelay = 0.03, kLookDeadline = 5;
constexpr const char* kDefaultKeyColor = "#333333ff";

// Kept in a slot, so that all avatars and the static `PublishConfig` share one event.
struct ConfigEvents {
    Event<const model::AvatarLook&> onConfigUpdated;
};

// Index into `BonesBody()` for accessories that match no bone by name. A body with fewer than six
// bones has no such fallback.
constexpr size_t kHeadJointIndex = 5;

/// Written only while debugging.
template <class... Args>
void Diagnostic(fmt::format_string<Args...> format, Args&&... args) {
    if (core::IsDebug()) Log::Info("{}", fmt::format(format, std::forward<Args>(args)...));
}

bool IsMirrorOrLocal(AvatarTypeEnum type) {
    return type == AvatarTypeEnum::Local || type == AvatarTypeEnum::Mirror;
}

}  // namespace

Event<const model::AvatarLook&>& Avatar::onConfigUpdated() {
    return Slot<ConfigEvents>().onConfigUpdated;
}

void Avatar::PublishConfig(const model::AvatarLook* look) {
    if (!look) {
        Log::Error("Avatar: skipped because of null config");
        return;
    }
    Diagnostic("Avatar: publish config in local player properties: {}", look->name);
    // The property is set before the event is raised, so a listener that reads it finds the new
    // look.
    relay::Client::Current().Me().SetProperty(kAvatarLook, ToJson(*look));
    onConfigUpdated()(*look);
}

void Avatar::ListFields(Fields& fields) {
    ATRIUM_FIELDS(materialDebug, isInitialized);
}

int Avatar::PartLayer() const {
    return AvatarType == AvatarTypeEnum::Local ? thirdPersonLayer.layerIndex : firstPersonLayer.layerIndex;
}

void Avatar::OnCreate() {
    // The type is read here once for the subscription, so `AvatarType` must be set before the
    // component is created.
    if (IsMirrorOrLocal(AvatarType)) onConfigUpdated().Add(this, &Avatar::_onConfigUpdated);
}

void Avatar::OnDestroy() {
    onConfigUpdated().RemoveAll(this);
}

void Avatar::OnStart() {
    relay::RelayEvents::Current().OnPlayerPropertiesChanged.Add(this, &Avatar::_onPropertiesChanged);
    relay::RelayEvents::Current().OnJoinedRoom.Add(this, &Avatar::_onJoinedRoom);
    _startUpTask = Run(_startUp());
}

void Avatar::_onConfigUpdated(const model::AvatarLook& look) {
    _look = look;
    _hasLook = true;
    _pendingBuild = Run(_build(false));
}

Task<> Avatar::_startUp() {
    // The user's saved look and the presets come with the login: a login manager that is still checking the stored
    // login is waited for. A scene without one (the developer hall) goes on at once.
    const auto& login = session::LoginState::Current();
    while (login.actions && !login.IsReady) co_await NextFrame();
    auto& me = relay::Client::Current().Me();
    switch (AvatarType) {
        case AvatarTypeEnum::Local: {
            // A look may have come through the event or a direct call during the wait for the
            // login; it isn't replaced.
            if (_hasLook) break;
            const double deadline = Time::Now() + kLookDeadline;
            // Each frame looks for a saved look first and for presets second. The loop also ends
            // when a look arrives from elsewhere, which is why `_hasLook` is tested every time.
            while (!_hasLook && Time::Now() < deadline) {
                if (!me.Property(kAvatarLook).IsNull()) {
                    Diagnostic("Avatar: load saved avatar config");
                    _readLookOf(me);
                    break;
                }
                if (const auto& presets = AvatarConfigLoader::presets(); presets && !presets->empty()) {
                    Diagnostic("Avatar: load fake avatar config");
                    _look = (*presets)[size_t(Random::Current().Range(0, int(presets->size())))];
                    _hasLook = true;
                    // Published, so that mirrors and the avatar's remote copies wear the same
                    // random choice.
                    PublishConfig(&_look);
                    co_await _build(true);
                    break;
                }
                co_await NextFrame();
            }
            // Reached when the deadline has passed with neither a saved look nor presets. This
            // default is built but not published.
            if (!_hasLook) {
                Log::Warning("Avatar: No saved config or presets available — initializing with default AvatarLook");
                _look = {};
                _hasLook = true;
                co_await _build(true);
            }
            break;
        }
        case AvatarTypeEnum::Remote:
            // If the owner has no look yet, nothing is built here; `_onPropertiesChanged` does it
            // when the look arrives.
            if (const auto view = Get<relay::View>();
                view && view->Owner() && !view->Owner()->Property(kAvatarLook).IsNull())
                _readLookOf(*view->Owner());
            break;
        case AvatarTypeEnum::Mirror:
            // Without a saved look the mirror waits for `onConfigUpdated`.
            if (!me.Property(kAvatarLook).IsNull()) _readLookOf(me);
            break;
        case AvatarTypeEnum::Dummy: {
            while (!AvatarConfigLoader::presets() || AvatarConfigLoader::presets()->empty()) co_await NextFrame();
            // Presets are waited for without a deadline. The choice stays local: a dummy publishes
            // nothing.
            const auto& presets = *AvatarConfigLoader::presets();
            _look = presets[size_t(Random::Current().Range(0, int(presets.size())))];
            _hasLook = true;
            co_await _build(true);
            break;
        }
        case AvatarTypeEnum::Editor:
            // The editor's look is only made ready here, without a build. Text that can't be read
            // as a look gives the default one.
            if (!_hasLook) {
                try {
                    _look = FromJson<model::AvatarLook>(me.Property(kAvatarLook).AsText());
                } catch (const ValueError&) {
                    _look = {};
                }
                _hasLook = true;
            }
            break;
    }
    // An avatar of the older model hands its look to the body sync that stands beside it.
    const Node& root = GetNode();
    const bool olderModel = root.GetInChildren<classic::ClassicRemoteDriver>(scene::Search::All) ||
                            root.GetInChildren<classic::ClassicLocalDriver>(scene::Search::All);
    // Done after the switch, when the look is known; an avatar still without one skips it.
    if (olderModel && _hasLook) {
        if (const auto sync = root.GetInChildren<IAvatarSyncBody>(scene::Search::All)) sync->Init(_look, *this);
    }
}

void Avatar::_readLookOf(const relay::Player& player) {
    try {
        _look = FromJson<model::AvatarLook>(player.Property(kAvatarLook).AsText());
        Diagnostic("Avatar: load config from player properties");
        if (AvatarType == AvatarTypeEnum::Remote)
            Log::Info("Avatar: player {} wears \"{}\"", player.ActorNumber(), _look.name);
    } catch (const ValueError& error) {
        Log::Error("Avatar: Failed to load avatar config from player properties.\n{}", error.what());
        // An unreadable look is replaced, so the avatar is still built and doesn't stay empty.
        _look = AvatarConfigLoader::GetFakeLook();
    }
    _hasLook = true;
    _pendingBuild = Run(_build(false));
}

void Avatar::_onPropertiesChanged(relay::Player& player, const relay::Properties& changes) {
    if (AvatarType != AvatarTypeEnum::Remote || !changes.Contains(kAvatarLook)) return;
    const auto view = Get<relay::View>();
    // The event tells of any player's change. Without this test a remote avatar would put on the
    // look of whoever changed theirs, not just its owner's.
    if (!view || player.IsLocal() || player.ActorNumber() != view->OwnerActor()) return;
    _readLookOf(player);
}

void Avatar::_onJoinedRoom() {
    const auto view = Get<relay::View>();
    if (!view) return;
    const Ref<relay::Player> owner = view->Owner();
    // Without an owner the local user's name is used. A nick "Guest" and view 7 give "Avatar -
    // Guest - 7".
    const std::string nick = owner ? owner->Name() : relay::Client::Current().Me().Name();
    GetNode().name = fmt::format("Avatar - {} - {}", nick, view->Id());
}

// Ignored while the node is inactive, and built after `kBuildDelay`; `Wear` does neither and has
// finished building when it returns.
void Avatar::SetConfig(const model::AvatarLook& look) {
    if (!GetNode().IsActive()) return;
    _look = look;
    _hasLook = true;
    _pendingBuild = Run(_build(false));
}

void Avatar::Wear(const model::AvatarLook& look) {
    _look = look;
    _hasLook = true;
    _buildNow();
}

Task<> Avatar::_build(bool instant) {
    if (!instant) co_await Seconds(kBuildDelay);
    _buildNow();
}

void Avatar::_buildNow() {
    if (!_hasLook) {
        Log::Error("Avatar: skipped because of null config");
        return;
    }
    for (const Ref<Node>& accessory : _accessories) {
        // An accessory is listed along with the nodes of its renderers, so an entry may already
        // have gone with another one.
        if (accessory) accessory->DestroyNow();
    }
    _accessories.clear();
    BuildAvatar();
    // Comes after `BuildAvatar`, which may fill in hair names in `_look` that the loader is then
    // given.
    for (const Ref<AvatarBodyPart>& part : GetNode().GetAllInChildren<AvatarBodyPart>(scene::Search::All))
        AvatarConfigLoader::Load(_look, *part, firstPersonLayer, thirdPersonLayer);
    isInitialized = true;
}

void Avatar::BuildAvatar() {
    // Emptied first, so that no shader value of the previous look carries over to the new
    // accessories.
    _hatBlock.Clear();
    _hairBlock.Clear();
    _glassesBlock.Clear();
    // Looked up before the accessories are loaded, since `_attach` uses it as their light probe
    // anchor.
    _neckJoint = GetNode().Find(NeckJntString);
    _loadAccessories();
    if (const auto entity = Get<AvatarEntity>()) entity->UpdateBlendShapeDrivers();
}

namespace {

/// The old resource name that a catalogue id stands for; empty for none.
std::string OldName(const avatar_api::AvatarConverterList::Pairs& table, const std::string& id) {
    // The table leads from old name to id, so the search runs backwards through it and takes the
    // first match.
    for (const auto& [name, uid] : table) {
        if (uid == id) return name;
    }
    return {};
}

}  // namespace

// Hat, hair and glasses follow one path: find the old resource name, load the model, apply shader
// values, attach it and fit it to the head's shapes. The hat goes first because it decides whether
// hair is loaded at all. The beard is simpler and is only loaded and attached.
void Avatar::_loadAccessories() {
    model::AvatarLook& look = _look;
    using avatar_api::AvatarConverterList;
    // Looks from editors newer than 0.98.5 name their parts by catalogue id, which `OldName`
    // translates; older looks carry the resource name itself.
    const bool byCatalogue = model::EditorVersionNewerThan(look, 0, 98, 5);

    // A look without an accessory list wears neither hat nor glasses.
    const model::AccessoriesList worn = look.head.accessoriesList.value_or(model::AccessoriesList{});
    const model::Hat& hat = worn.hat;
    const std::string& keyColor = model::KeyColorOf(look);
    const std::string hatName =
        byCatalogue ? OldName(AvatarConverterList::AvatarConverterListHeadWearElements(), hat.n) : hat.modelName;
    const auto hatStyle = avatar_api::AssetHandler::ParseAccessory(hat);
    AvatarResourcesList& resources = AvatarConfigLoader::ResourcesList();
    const Ref<Node> hatObject =
        _loadAccessory("Hats", hatName, hatStyle ? hatStyle->modelPath : std::string(), &AvatarResourcesList::GetHat);
    if (hatObject) {
        model::ShaderElements values;
        // The style's own shader values count only if it also names a texture.
        if (hatStyle && !hatStyle->textureName.empty() && hatStyle->shaderElements) values = *hatStyle->shaderElements;
        if (!keyColor.empty()) model::SetValue(values, model::ShaderColorElement{"_KeyColor", keyColor}, false);
        // From here on the same values are passed for every hat, with or without a style: white
        // colours, black mask and motive, and the default cloth maps.
        model::SetValue(values, model::ShaderColorElement{"_ColorCloth", "#ffffffff"}, true);
        model::SetValue(values, model::ShaderColorElement{"_SecondaryColor", "#ffffffff"}, true);
        model::SetBool(values, "_SecondaryColorOn", 0, true);
        model::SetValue(values, model::ShaderTextureElement{"_MapMaske", "Texture2D.blackTexture"}, true);
        model::SetValue(values, model::ShaderTextureElement{"_MapMotive", "Texture2D.blackTexture"}, true);
        model::SetValue(values,
                        model::ShaderTextureElement{
                            "_MapTextile", "Hats/Textures/ZA_Cloth_Hats_Default/ZA_Cloth_Hats_BaseColor_Smoothness"},
                        true);
        model::SetValue(
            values,
            model::ShaderTextureElement{"_MapNormals", "Hats/Textures/ZA_Cloth_Hats_Default/ZA_Cloth_Hats_Normal"},
            true);
        _applyShaderValues(*hatObject, values, _hatBlock);
        _attach(*hatObject);
        FitToHead(*hatObject, look.head.shapes);
    }

    model::HairElements& hair = look.head.hairElements;
    const std::string hairName =
        byCatalogue ? OldName(AvatarConverterList::AvatarConverterListHaircutsElements(), hair.hairString)
                    : hair.hairString;
    // `hair` refers into `_look`, so names filled in here stay there for the body parts and later
    // builds.
    if (hair.modelName.empty()) hair.modelName = hair.hairString;
    if (hair.n.empty()) hair.n = hair.hairString;
    // A hat that cannot be worn over hair hides it. A built-in hat without a catalogue entry says so itself.
    const bool hairFits = !hatObject || (hatStyle ? hatStyle->isAddable : bool(hatObject->FindDeep("Addable")));
    if (hairFits) {
        const auto hairStyle = avatar_api::AssetHandler::ParseAccessory(hair);
        if (const Ref<Node> hairObject =
                _loadAccessory("Haircuts", hairName.empty() ? hair.hairString : hairName,
                               hairStyle ? hairStyle->modelPath : std::string(), &AvatarResourcesList::GetHair)) {
            // A copy, so that the key colour added below doesn't end up in the look and pile up
            // with each build.
            model::ShaderElements values = hair.shaderElements;
            if (!keyColor.empty()) values.shaderColorElements.push_back(*look.keyColor);
            _applyShaderValues(*hairObject, values, _hairBlock);
            _attach(*hairObject);
            FitToHead(*hairObject, look.head.shapes);
        }
    }

    const auto& beard = look.head.beardElements.beardBoolElements;
    // One element that is switched on and has a name is enough; all of them use the same "Beard"
    // template.
    if (std::ranges::any_of(beard,
                            [](const model::BeardBoolElement& element) { return element.b && !element.n.empty(); })) {
        if (const scene::Template source = resources.GetBeard("Beard")) {
            Node& beardObject = scene::Instantiate(source, {.parent = GetNode()});
            _attach(beardObject);
        }
    }

    const model::Accessory& shade = worn.shade;
    const std::string shadeName =
        byCatalogue ? OldName(AvatarConverterList::AvatarConverterListEyeWearElements(), shade.n) : shade.modelName;
    const auto shadeStyle = avatar_api::AssetHandler::ParseAccessory(shade);
    if (const Ref<Node> shadeObject = _loadAccessory(
            "Shades", shadeName, shadeStyle ? shadeStyle->modelPath : std::string(), &AvatarResourcesList::GetShade)) {
        // Starts empty: unlike the hat, glasses take no shader values from their style.
        model::ShaderElements values;
        if (!keyColor.empty()) values.shaderColorElements.push_back(*look.keyColor);
        _applyShaderValues(*shadeObject, values, _glassesBlock);
        _attach(*shadeObject);
        FitToHead(*shadeObject, look.head.shapes);
    }
}

// Tries three sources in turn: the resource at the style's model path, the fallback list under the
// old name, and the same list under the model path. Folder "Hats" with path "Cap" asks for
// "Hats/Cap". Returns null if none has it, so callers go on without the accessory; otherwise the
// new node hangs under the avatar until `_attach` moves it.
Ref<Node> Avatar::_loadAccessory(std::string_view folder, const std::string& resource, const std::string& modelPath,
                                 ResourceLookup fallback) {
    std::shared_ptr<scene::Template> found;
    if (!modelPath.empty() && model::IsResourceName(modelPath)) {
        found = avatar_api::AssetCache::LoadResource<scene::Template>(
            fmt::format("{}/{}", folder, model::WithoutModelExtensions(modelPath)));
    }
    scene::Template source = found ? *found : scene::Template{};
    AvatarResourcesList& resources = AvatarConfigLoader::ResourcesList();
    if (!source && !resource.empty()) source = (resources.*fallback)(resource);
    if (!source && !modelPath.empty()) source = (resources.*fallback)(modelPath);
    if (!source) return nullptr;
    return scene::Instantiate(source, {.parent = GetNode()});
}

// `group` is taken by value because the key colour is added to it. The values go to every material
// slot of every renderer, all through the accessory's one block.
void Avatar::_applyShaderValues(Node& accessory, model::ShaderElements group, graphics::PropertyBlock& block) {
    const std::string& own = model::KeyColorOf(_look);
    const std::string key = own.empty() ? kDefaultKeyColor : own;
    model::SetValue(group, model::ShaderColorElement{"_KeyColor", key}, true);
    for (const Ref<graphics::Renderer>& renderer : accessory.GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
        for (int index = 0; index < int(renderer->materials.size()); ++index)
            MaterialUtil::ApplyShaderElements(group, *renderer, block, index, false);
    }
}

// Hangs an accessory on the body. The first node with "_JNT" in its name says which bone it
// belongs to; without a match it goes to the head bone, and without that it stays under the
// avatar. Afterwards its own joints are removed and its renderers are set up and recorded for the
// next build.
void Avatar::_attach(Node& accessory) {
    Ref<Node> own;
    for (const Ref<Node>& node : accessory.Tree(scene::Search::All)) {
        if (node->name.find("_JNT") != std::string::npos) {
            own = node;
            break;
        }
    }
    Ref<Node> joint;
    const auto joints = Get<IAvatarSyncBodyJoints>();
    const std::vector<Ref<Node>> bones = joints ? joints->BonesBody() : std::vector<Ref<Node>>{};
    if (own) {
        for (const Ref<Node>& bone : bones) {
            if (bone && bone->name == own->name) joint = bone;
        }
    }
    if (joint) {
        accessory.SetParent(joint, scene::Keep::Local);
        accessory.SetLocalRotation({});
        // Shifts the accessory back by its joint's offset, so that its joint lands on the bone. At
        // scale 1, a joint 1.6 above the accessory's origin gives a local position of (0, -1.6,
        // 0).
        accessory.SetLocalPosition(-(Inverse(accessory.Rotation()) * (own->Position() - accessory.Position())));
    } else if (bones.size() > size_t(kHeadJointIndex) && bones[kHeadJointIndex]) {
        // No joint to align by, so the accessory keeps its place in the world.
        accessory.SetParent(bones[kHeadJointIndex], scene::Keep::World);
    }
    for (const Ref<Node>& node : accessory.Tree(scene::Search::All)) {
        // Must follow the alignment, which reads the joint's position. A joint takes its children
        // with it, so later nodes may be gone; the accessory itself is spared even if it bears the
        // mark.
        if (node && node->name.find("_JNT") != std::string::npos && node.Get() != &accessory) node->DestroyNow();
    }
    std::vector<Ref<graphics::Renderer>> renderers;
    for (const Ref<graphics::Renderer>& renderer : accessory.GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
        renderer->castsShadows = false;
        // One common anchor lights all accessories alike, in place of each by its own position.
        renderer->probeAnchor = _neckJoint ? _neckJoint : Ref<Node>(GetNode());
        SwitchShader(*renderer);
        renderer->GetNode().SetLayer(PartLayer());
        renderers.push_back(renderer);
        _accessories.push_back(renderer->GetNode());
    }
    // The accessory is below the avatar by now, so `SetLod` might otherwise find this group and
    // not the avatar's.
    if (const auto group = accessory.Get<graphics::LodGroup>()) group->DestroyNow();
    SetLod(renderers);
    _accessories.push_back(accessory);
}

// The render helpers.

void Avatar::SetLod(const std::vector<Ref<graphics::Renderer>>& renderers) {
    // Sorts the renderers into the avatar's detail levels by name. One without "LOD" joins every
    // level. One with it joins the level of its number, and `candidate` outlives the loop over
    // levels, so a level without its own renderer reuses the last: with "Cap_LOD0" and "Cap_LOD1",
    // level 2 gets "Cap_LOD1" again.
    const auto group = GetNode().GetInChildren<graphics::LodGroup>(scene::Search::All);
    if (!group) return;
    Ref<graphics::Renderer> candidate;
    for (size_t level = 0; level < group->levels.size(); ++level) {
        auto& slot = group->levels[level].renderers;
        const std::string mark = fmt::format("LOD{}", level);
        for (const Ref<graphics::Renderer>& renderer : renderers) {
            if (!renderer) continue;
            const std::string& name = renderer->GetNode().name;
            if (name.find("LOD") != std::string::npos) {
                if (name.find(mark) != std::string::npos) candidate = renderer;
            } else {
                slot.push_back(renderer);
                candidate = nullptr;
            }
        }
        if (candidate) slot.push_back(candidate);
    }
}

void Avatar::SwitchShader(graphics::Renderer& renderer) {
    // One render pipeline here: the built-in shaders stand.
    for (int slot = 0; slot < int(renderer.materials.size()); ++slot) {
        const auto material = renderer.SharedMaterial(slot);
        if (!material) continue;
        for (const MaterialSet& set : materialSets) {
            if (set.material != material) continue;
            // This changes the shared material, so everything that uses it changes too; hence
            // nothing is written when the shader already fits.
            if (!set.standard.empty() && material->GetShader().name != set.standard) material->SetShader(set.standard);
            break;
        }
    }
}

void Avatar::UpdateMaterialBlock(graphics::Renderer& renderer, graphics::PropertyBlock& block,
                                 std::string_view property, const MaterialValue& value, int materialIndex) {
    WriteMaterialValue(renderer, property, value, materialIndex);
    // Read back after the write, so the caller's block mirrors what the renderer holds.
    block = renderer.GetPropertyBlock(materialIndex);
}

// Returns false if the slot has no material or the material lacks the property. True means that
// the property exists: a null texture is logged and not written, yet still gives true.
bool Avatar::WriteMaterialValue(graphics::Renderer& renderer, std::string_view property, const MaterialValue& value,
                                int materialIndex) {
    const auto material = renderer.SharedMaterial(materialIndex);
    if (!material || !material->HasProperty(property)) return false;
    graphics::PropertyBlock& held = renderer.EditPropertyBlock(materialIndex);
    // While `materialDebug` is on, values go into the renderer's own material and not into the
    // property block.
    graphics::PropertyBlock& target = materialDebug ? renderer.OwnMaterial(materialIndex) : held;
    if (const auto* number = std::get_if<float>(&value)) {
        target.SetFloat(property, *number);
    } else if (const auto* color = std::get_if<Color>(&value)) {
        target.SetColor(property, *color);
    } else if (const auto* texture = std::get_if<std::shared_ptr<graphics::Texture>>(&value)) {
        if (*texture) {
            _textureCache.Add(*texture);
            target.SetTexture(property, *texture);
        } else {
            Log::Error("Avatar: Can't apply null texture");
        }
    }
    return true;
}

void Avatar::SetMaterialValues(graphics::Renderer& renderer, graphics::PropertyBlock& block,
                               std::vector<model::ShaderColorElement>& colors,
                               const std::vector<model::ShaderFloatElement>& floats,
                               const std::vector<model::ShaderFloatElement>& bools, int materialIndex) {
    bool written = false;
    for (model::ShaderColorElement& element : colors) {
        // Changes the caller's element: "ff0000" becomes "#ff0000" and stays so.
        if (!element.c.empty() && element.c.front() != '#') element.c.insert(element.c.begin(), '#');
        if (auto color = Color::Parse(element.c)) {
            WriteMaterialValue(renderer, element.n, *color, materialIndex);
            written = true;
        } else {
            // A colour that can't be parsed is skipped; the remaining values are still written.
            Log::Error("Avatar: cant parse {}", element.c);
        }
    }
    for (const auto& element : floats) WriteMaterialValue(renderer, element.n, element.f, materialIndex);
    // Switches are written as floats, like the numbers above.
    for (const auto& element : bools) WriteMaterialValue(renderer, element.n, element.f, materialIndex);
    // Read back once after all writes, and left alone when there was nothing to write.
    if (written || !floats.empty() || !bools.empty()) block = renderer.GetPropertyBlock(materialIndex);
}

}  // namespace atrium::avatar
