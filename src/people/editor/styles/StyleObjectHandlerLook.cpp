// The parts of a stored look that the style handler applies, the cloth's textures, and its lifecycle.
#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "people/avatar/art/AvatarTextures.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/body/MaterialUtil.h"
#include "people/avatar_api/assets/AssetCache.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "platform/base/Json.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

using avatar_api::AssetHandler;
using StyleCategory = model::StyleObjectCategory;

namespace {

constexpr double kBeardWaitSeconds = 3;

// The round trip through JSON gives a separate object, so changes to the copy don't reach the
// style it came from. Only what the JSON form carries survives.
StylePtr Copy(const model::StyleObject& style) {
    return std::make_shared<model::StyleObject>(FromJson<model::StyleObject>(ToJson(style)));
}

// Matches any part of the uid, case-sensitively, and the first hit in list order wins. Without a
// hit the result is empty, and callers store that as "nothing current".
std::optional<TextureObject> FirstContaining(const std::vector<TextureObject>& list, std::string_view part) {
    for (const TextureObject& entry : list) {
        if (entry.uid.find(part) != std::string::npos) return entry;
    }
    return std::nullopt;
}

/// Names match with or without the leading underscore that older looks leave out.
bool SameFlag(std::string_view a, std::string_view b) {
    // One underscore at most is dropped from each side: "_chin" equals "chin", but "__chin"
    // becomes "_chin" and does not.
    if (a.starts_with('_')) a.remove_prefix(1);
    if (b.starts_with('_')) b.remove_prefix(1);
    // Two empty names don't match, so an unnamed flag in a look cannot switch on the unnamed cells
    // that ApplyBeard puts first.
    return !a.empty() && a == b;
}

void ClearMotiveMap() {
    if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance(); shaders && shaders->clothMaterial)
        shaders->clothMaterial->SetTexture("_MapMotive", graphics::Texture::Black());
}

}  // namespace

// Appends to the four lists without clearing them, so a second call would enter every texture
// twice.
void StyleObjectHandler::_loadLocalTextures() {
    const std::pair<const char*, std::pair<std::vector<TextureObject>*, TextureModeCategory>> folders[] = {
        {"Textures", {&TextureList, TextureModeCategory::albedo}},
        {"Motive", {&MotiveList, TextureModeCategory::motive}},
        {"Normals", {&NormalList, TextureModeCategory::normal}},
        {"Masks", {&MaskList, TextureModeCategory::mask}}};
    // Paired with the folders above by index, so both arrays must keep the same order: textures,
    // motives, normals, masks.
    const std::vector<std::string>* names[] = {&avatar::ClothTextureNames(), &avatar::ClothMotiveNames(),
                                               &avatar::ClothNormalNames(), &avatar::ClothMaskNames()};
    for (size_t i = 0; i < std::size(folders); ++i) {
        const auto& [folder, target] = folders[i];
        for (const std::string& name : *names[i]) {
            const std::string path = "Cloth/" + std::string(folder) + "/" + name;
            // A name whose resource doesn't load gets no entry, so the lists offer only textures
            // that were found at this point.
            if (!avatar_api::AssetCache::LoadResource<graphics::Texture>(path)) continue;
            target.first->push_back(
                {.uid = name, .textureCategory = target.second, .isLocal = true, .localPath = path});
        }
    }
}

// Restores the material and the texture records but leaves currentCloth alone; ApplyCloth clears
// that itself.
void StyleObjectHandler::_resetCloth() {
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    // Both sides are cast to the property block, so only the values are copied. The material
    // object stays the same one, and whoever holds it sees the defaults.
    if (shaders && shaders->clothMaterial && shaders->defaultClothMaterial)
        static_cast<graphics::PropertyBlock&>(*shaders->clothMaterial) =
            static_cast<const graphics::PropertyBlock&>(*shaders->defaultClothMaterial);
    currentClothTexture = FirstContaining(TextureList, "ZA_Shirt_Default");
    currentNormal = FirstContaining(NormalList, "T_Shirt_01_Normal");
    currentMask = FirstContaining(MaskList, "T_Shirt_01_Mask");
    currentMotive.reset();
}

void StyleObjectHandler::ApplyHair(const model::AvatarLook& look) {
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    if (!lists || !lists->haircutList) {
        Log::Error("Missing HaircutList");
        return;
    }
    // A copy, because the gaps are filled in below and the stored look must stay as it is.
    model::HairElements hair = look.head.hairElements;
    if (!hair.hairString.empty()) {
        // The hair string stands in for whichever field is missing. With hairString "A", an empty
        // packageUid and n "B", the package becomes "A" and n stays "B".
        if (hair.packageUid.empty()) hair.packageUid = hair.hairString;
        if (hair.n.empty()) hair.n = hair.hairString;
        // When the hair can't be resolved, the errors are logged and the current haircut stays on.
        if (StylePtr style = AssetHandler::ParseAccessory(hair)) return ApplyStyle(nullptr, style);
        Log::Error("Hair not found");
        Log::Error("{}", ToJson(hair));
    } else if (currentHaircut) {
        ResetStyle(StyleCategory::Haircut);
    }
}

void StyleObjectHandler::ApplyAccessories(const model::AvatarLook& look) {
    lastHaircut.clear();
    // A look without an accessories list is treated as one with empty items, so hat and glasses
    // worn so far are taken off.
    const model::AccessoriesList worn = look.head.accessoriesList.value_or(model::AccessoriesList{});
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    // A named item is applied, or logged and skipped if it can't be resolved; an empty name resets
    // the category, but only when something is spawned there.
    const auto apply = [&](const model::Accessory& item, Ref<scene::Node> spawned, StyleCategory category) {
        if (!item.n.empty()) {
            if (StylePtr style = AssetHandler::ParseAccessory(item)) return ApplyStyle(nullptr, style);
            Log::Error("missing: {}", item.n);
        } else if (spawned) {
            ResetStyle(category);
        }
    };
    if (!lists || !lists->headWearList) {
        Log::Error("Missing HeadWearList");
    } else {
        apply(worn.hat, currentHeadWear, StyleCategory::HeadWear);
    }
    if (!lists || !lists->eyeWearList) {
        Log::Error("Missing EyeWearList");
        return;
    }
    apply(worn.shade, currentEyeWear, StyleCategory::EyeWear);
}

void StyleObjectHandler::ApplyBeard(const model::AvatarLook& look) {
    // The beard's mask has sixteen cells; the first four have no region, then the twelve in their order.
    auto& flags = beardLook.identity.head.beardElements.beardBoolElements;
    // Starting afresh drops the previous look's flags, so a region that the new look doesn't
    // mention ends up off.
    flags.assign(4, model::BeardBoolElement{});
    for (const std::string& name : BeardElements()) flags.push_back({name, false});
    for (const model::BeardBoolElement& given : look.head.beardElements.beardBoolElements) {
        for (model::BeardBoolElement& flag : flags) {
            // Names that match no region are ignored, and if a look lists a region twice, the
            // later entry wins.
            if (SameFlag(flag.n, given.n)) flag.b = given.b;
        }
    }
    // Also without flags of its own: the mirror shows what is saved, no beard.
    _rebuildBeards(beardLook.identity);
}

void StyleObjectHandler::ApplyCloth(const model::AvatarLook& look) {
    // Comes before the style is applied, so values the new cloth doesn't set fall back to the
    // defaults, not to the previous cloth.
    _resetCloth();
    currentCloth = nullptr;
    const model::Cloth cloth = look.body.cloth.value_or(model::Cloth{});
    StylePtr style;
    if (cloth.n == "default" || cloth.n == "null") {
        if (defaultStyleObjectCloth) style = Copy(*defaultStyleObjectCloth);
    } else {
        // In the viewer scene a style uid alone doesn't make a product. A cloth with styleUid "s"
        // and no packageUid is looked up elsewhere, but built from its own fields here.
        const bool isViewer = bool(scene::FindScene("AvatarEditor 2D Viewer"));
        const bool isProduct =
            isViewer ? !cloth.packageUid.empty() : !cloth.styleUid.empty() || !cloth.packageUid.empty();
        if (isProduct) {
            if (StylePtr resolved = AssetHandler::ParseAccessory(cloth)) style = Copy(*resolved);
        }
    }
    // Also reached when a product can't be resolved or no default cloth is set. The style is then
    // put together from the look's own values, with the shapes taken from the body, not the cloth.
    if (!style) {
        style = std::make_shared<model::StyleObject>();
        style->shaderElements = cloth.shaderElements;
        style->shapeElements = look.body.shapes;
        style->textureName = cloth.n;
        style->motiveTexture = cloth.motive;
        style->category = StyleCategory::Cloth;
    }
    ApplyStyle(nullptr, style);
}

Task<> StyleObjectHandler::LoadClothMotive(model::AvatarLook look) {
    // Counted up even for a look without a motive. If request 1 is still loading when such a look
    // makes it 2, request 1 finds the mismatch on waking and leaves the material alone.
    const uint64_t request = ++_motiveRequest;
    const Ref<StyleObjectHandler> self = this;
    const model::Cloth cloth = look.body.cloth.value_or(model::Cloth{});
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    // Without a named motive, the look's own "_MapMotive" element supplies the texture; if that is
    // missing too, the map is cleared.
    if (cloth.motive.empty()) {
        const auto& textures = cloth.shaderElements.shaderTextureElements;
        const auto map = std::ranges::find(textures, std::string_view("_MapMotive"), &model::ShaderTextureElement::n);
        if (map != textures.end()) {
            if (shaders && shaders->clothMaterial)
                shaders->clothMaterial->SetTexture("_MapMotive", avatar::MaterialUtil::ResolveTexture(map->f));
        } else {
            ClearMotiveMap();
            currentMotive.reset();
        }
        co_return;
    }
    std::optional<TextureObject> entry;
    if (cloth.motive == "null") {
        // "null" gets an entry with an empty uid, unlike an unknown motive, which leaves no entry
        // and ends the call before the material is touched.
        entry = TextureObject{};
    } else if (const auto found = std::ranges::find(MotiveList, cloth.motive, &TextureObject::uid);
               found != MotiveList.end()) {
        entry = *found;
    }
    // Recorded before the wait, because the check after it compares this uid to notice another
    // choice made meanwhile.
    currentMotive = entry;
    if (!entry) co_return;
    std::shared_ptr<graphics::Texture> texture = co_await entry->GetTexture();
    // A newer look, or another motive chosen meanwhile, keeps its own.
    if (!self || request != _motiveRequest || !currentMotive || currentMotive->uid != entry->uid) co_return;
    // Fetched again, since the handler and its material may have changed during the wait.
    const Ref<ShaderHandler> now = ShaderHandler::Instance();
    if (!now || !now->clothMaterial) co_return;
    now->clothMaterial->SetTexture("_MapMotive", texture ? texture : graphics::Texture::Black());
}

Task<> StyleObjectHandler::ClothButtonClicked(TextureObject textureSet) {
    const Ref<StyleObjectHandler> self = this;
    // A set without a local path changes only the records below, not the material.
    if (!textureSet.localPath.empty()) {
        std::shared_ptr<graphics::Texture> texture = co_await textureSet.GetTexture();
        if (!self) co_return;
        if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance(); shaders && shaders->clothMaterial)
            shaders->clothMaterial->SetTexture("_MapTextile", std::move(texture));
    }
    currentClothTexture = textureSet;
    currentCloth = nullptr;
}

void StyleObjectHandler::OnCreate() {
    // The first handler created keeps the place; a later one doesn't replace it.
    if (!Instance()) Instance() = this;
    _propBlockCloth = {};
    // Has to run before OnStart, where _resetCloth looks up the default textures in these lists.
    _loadLocalTextures();
    beardLook.identity.head.beardElements.beardBoolElements.clear();
}

void StyleObjectHandler::OnEnable() {
    AppHandler::ResetAllAction().Add(this, &StyleObjectHandler::ResetAll);
}

void StyleObjectHandler::OnDisable() {
    AppHandler::ResetAllAction().Remove(this, &StyleObjectHandler::ResetAll);
}

void StyleObjectHandler::OnStart() {
    _resetCloth();
    _startWait = _buildBeardsLater();
}

Task<> StyleObjectHandler::_buildBeardsLater() {
    // The flags are read after the wait, so a look applied within these three seconds is the one
    // that gets built.
    co_await RealSeconds(kBeardWaitSeconds);
    if (AppHandler::Instance() && AppHandler::Instance()->isVrMode && beardManagerVR)
        beardManagerVR->SetBeardShape(beardLook.identity);
    if (beardManager) beardManager->SetBeardShape(beardLook.identity);
}

void StyleObjectHandler::OnDestroy() {
    // The material belongs to the shader handler, so it is put back to its defaults instead of
    // keeping this editor's last cloth.
    _resetCloth();
    // Only the registered handler clears the place, so destroying a second one leaves the first
    // reachable.
    if (Instance() == this) Instance() = {};
    avatar_api::VirtualGoods::Dispose();
    avatar_api::AssetCache::Dispose();
    // Comes after both caches are disposed of, so that assets they were holding can count as
    // unused.
    core::OptimizeMemory::UnloadAllUnusedAssets(false);
}

}  // namespace atrium::editor
