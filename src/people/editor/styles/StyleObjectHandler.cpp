/*
 * Puts styles on the editor avatar and takes them off: models for hair, hats and glasses, and
 * material, texture or shape values for the rest. Clicks and random draws of styles end in
 * ApplyStyle, which clears a model category's former model, applies the new style, records it and
 * raises onStyleApplied. Models hang on the head joint under their package's uid, and that node
 * name later finds the package or haircut again. A hat not made to go with hair hides it, and
 * ResetStyle brings it back. Beards run apart, as flags in beardLook from which the beard is
 * rebuilt.
 */
#include "people/editor/styles/StyleObjectHandler.h"

#include "foundation/model/user/LookRules.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/body/MaterialUtil.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "people/avatar_api/styles/StyleObjects.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "platform/base/Json.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/graphics/Renderer.h"

namespace atrium::editor {

using avatar_api::AssetHandler;
using StyleCategory = model::StyleObjectCategory;

namespace {

bool IsVrMode() {
    return AppHandler::Instance() && AppHandler::Instance()->isVrMode;
}

// The categories that hang a model on the head, each with a desktop and a VR slot in _slot.
bool IsModelCategory(StyleCategory category) {
    return category == StyleCategory::Haircut || category == StyleCategory::HeadWear ||
           category == StyleCategory::EyeWear;
}

/// A deep copy, as the look's JSON form carries it.
StylePtr Copy(const StylePtr& style) {
    if (!style) return nullptr;
    return std::make_shared<model::StyleObject>(FromJson<model::StyleObject>(ToJson(*style)));
}

void SetAvatarColors(const model::StyleObject& variant) {
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    if (!shaders || !shaders->avatarMaterial || !variant.shaderElements) return;
    for (const model::ShaderColorElement& element : variant.shaderElements->shaderColorElements) {
        // A colour that does not parse is skipped, and the material keeps its former value.
        if (const auto color = ParseHtmlColor(element.c)) shaders->avatarMaterial->SetColor(element.n, *color);
    }
}

}  // namespace

Ref<StyleObjectHandler>& StyleObjectHandler::Instance() {
    return Slot<Ref<StyleObjectHandler>>();
}

const std::vector<std::string>& StyleObjectHandler::BeardElements() {
    static const std::vector<std::string> names{"_BeardTopSideHair",   "_BeardTopSideBurn",     "_BeardSide",
                                                "_BeardCheek",         "_BeardMoustacheFly",    "_BeardTinyChin",
                                                "_BeardGoat",          "_BeardChinWide",        "_BeardMoustache",
                                                "_BeardMoustacheWide", "_BeardMoustacheExtend", "_BeardMoustachePipes"};
    return names;
}

// Anything but a haircut or headwear lands on the glasses, so only the three model categories may
// be passed: with Cloth, _clearSpawnedObjects would destroy the glasses.
Ref<scene::Node>& StyleObjectHandler::_slot(StyleCategory category, bool vr) {
    switch (category) {
        case StyleCategory::Haircut: return vr ? currentHaircutVR : currentHaircut;
        case StyleCategory::HeadWear: return vr ? currentHeadWearVR : currentHeadWear;
        default: return vr ? currentEyeWearVR : currentEyeWear;
    }
}

void StyleObjectHandler::_clearRecords(StyleCategory category) {
    currentStyleObjects.erase(category);
    currentModelPackages.erase(category);
}

void StyleObjectHandler::_clearSpawnedObjects(StyleCategory category) {
    // The VR slot is emptied outside VR mode as well, so no twin is left over after the mode
    // changes.
    for (bool vr : {false, true}) {
        Ref<scene::Node>& slot = _slot(category, vr);
        if (slot) slot->DestroyNow();
        slot = {};
    }
}

// Changes visibility only, so a haircut under a hat can come back without being spawned again.
void StyleObjectHandler::_showHaircut(bool shown) {
    for (const Ref<scene::Node>& copy : {currentHaircut, currentHaircutVR}) {
        if (copy) copy->SetActive(shown);
    }
}

// A hat hidden here keeps its slot and its records.
void StyleObjectHandler::_showHeadWear(bool shown) {
    for (const Ref<scene::Node>& copy : {currentHeadWear, currentHeadWearVR}) {
        if (copy) copy->SetActive(shown);
    }
}

// Either of the two may carry the flag; a package without it does not overrule its variant.
bool StyleObjectHandler::_isAddable(const PackagePtr& package, const StylePtr& variant) const {
    if (package && package->isAddable) return true;
    return variant && variant->isAddable;
}

void StyleObjectHandler::ApplyStyle(PackagePtr package, StylePtr productVariant) {
    // Forgotten on each call, even one that ends in the error below. Only the headwear branch sets
    // it again.
    lastHaircut.clear();
    if (!package && !productVariant) {
        Log::Error("Empty style received");
        return;
    }
    // A package without a uid counts as none, and the variant alone then decides the category and
    // the model. When both count, the package's category wins.
    const bool packageCounts = package && !package->uid.empty();
    if (!packageCounts && !productVariant) return;
    const StyleCategory category = packageCounts ? package->category : productVariant->category;
    const PackagePtr source = packageCounts ? package : nullptr;
    // The model branches call this after emptying their slot, because spawning overwrites the slot
    // without destroying what it held.
    const auto spawn = [&] { source ? _spawnFromPackage(source) : _spawnFromStyle(productVariant); };

    switch (category) {
        case StyleCategory::Haircut: {
            _clearSpawnedObjects(category);
            _clearRecords(category);
            if (currentHeadWear) {
                // The hat's node carries its package's uid, which leads back to the package. A hat
                // not made to go with hair is hidden in favour of the new haircut; one whose
                // package is not found stays visible.
                const PackagePtr hat = AssetHandler::FindModelPackage(currentHeadWear->name);
                if (hat && !hat->isAddable) _showHeadWear(false);
            }
            spawn();
            const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
            if (productVariant && productVariant->shaderElements && shaders && shaders->avatarMaterial) {
                // The bool elements are stored as floats and go into the avatar's skin material,
                // not into the hair's.
                for (const model::ShaderFloatElement& element : productVariant->shaderElements->shaderBoolElements)
                    shaders->avatarMaterial->SetFloat(element.n, element.f);
            }
            break;
        }
        case StyleCategory::HeadWear: {
            _clearSpawnedObjects(category);
            _clearRecords(category);
            if (currentHaircut || currentHaircutVR) {
                if (!_isAddable(source, productVariant)) {
                    // The node name is the uid of the haircut's package. ResetStyle looks the
                    // haircut up by it if the model is gone by the time the hat comes off.
                    if (currentHaircut) lastHaircut = currentHaircut->name;
                    _showHaircut(false);
                } else {
                    // A hat worn on top of the hair: a haircut that a former hat hid comes back.
                    _showHaircut(true);
                }
            }
            spawn();
            // With a package, its default variant is merged with the chosen one; a bare style
            // brings only its own values.
            const StylePtr shaderSource =
                source ? avatar_api::Merge(source->defaultVariant.get(), productVariant.get()) : productVariant;
            if (shaderSource && shaderSource->shaderElements) _applyHeadWearShaders(*shaderSource);
            break;
        }
        case StyleCategory::EyeWear:
            _clearSpawnedObjects(category);
            _clearRecords(category);
            spawn();
            break;
        case StyleCategory::Cloth: {
            // The reset comes first because the steps below write only what the variant brings.
            // Without a variant, the reset is all that happens to the clothes.
            _resetCloth();
            currentCloth = productVariant;
            if (!productVariant) break;
            if (productVariant->shaderElements && !productVariant->shaderElements->shaderTextureElements.empty())
                LoadCurrentClotTextureElements(productVariant->shaderElements->shaderTextureElements);
            if (!productVariant->shapeElements.empty()) {
                if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance()) {
                    // The pass takes its list by mutable reference, so it gets a copy and the
                    // variant stays as it was. With defaults off, shapes the variant does not name
                    // keep their weight.
                    std::vector<model::Shape> weights = productVariant->shapeElements;
                    shapes->ApplyClothBlendWeights(weights, false);
                }
            }
            const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
            if (shaders && shaders->clothMaterial) {
                // Without a colour element an empty group is applied, so the variant's other
                // shader values are passed on only when it has colours too.
                const bool hasColors =
                    productVariant->shaderElements && !productVariant->shaderElements->shaderColorElements.empty();
                const model::ShaderElements values =
                    hasColors ? *productVariant->shaderElements : model::ShaderElements{};
                ApplyShaderElements(values, *shaders->clothMaterial);
            }
            break;
        }
        // Lipstick has no model: it is an intensity and colours in the skin material, and a call
        // without a variant leaves both as they are.
        case StyleCategory::Lipstick:
            if (productVariant) {
                if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance(); shaders && shaders->avatarMaterial)
                    shaders->avatarMaterial->SetFloat("_IntensityMakeUpLipstick", 1);
                SetAvatarColors(*productVariant);
            }
            break;
        case StyleCategory::HairColor:
            // The colours go to the hair and the beards together. The shadow value sits in the
            // skin material and is set to 0 even when the variant brings no colours.
            if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance(); productVariant && shaders) {
                if (productVariant->shaderElements) {
                    for (const model::ShaderColorElement& element :
                         productVariant->shaderElements->shaderColorElements) {
                        if (const auto color = ParseHtmlColor(element.c))
                            shaders->ChangeHairShaderColorValue(element.n, color->r, color->g, color->b, color->a);
                    }
                }
                if (shaders->avatarMaterial) shaders->avatarMaterial->SetFloat("_IntensityHairShadow", 0);
            }
            break;
        case StyleCategory::Nailpaint:
            if (productVariant) {
                if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance(); shaders && shaders->avatarMaterial)
                    shaders->avatarMaterial->SetFloat("_NailLack", 1);
                SetAvatarColors(*productVariant);
            }
            break;
        // Nothing is written for make-up, but the style is still recorded and announced below.
        case StyleCategory::MakeUp: break;
    }
    // Recorded only now, because the model branches erase the category's records first. A package
    // applied without a variant adds no style record, and onStyleApplied then gets a null style.
    if (productVariant) currentStyleObjects[productVariant->category] = productVariant;
    onStyleApplied(productVariant);
}

// Needs source.shaderElements to be set, as it is dereferenced without a check. The values go to
// each material slot of each renderer, on the desktop hat and on its VR twin.
void StyleObjectHandler::_applyHeadWearShaders(const model::StyleObject& source) {
    for (const Ref<scene::Node>& copy : {currentHeadWear, currentHeadWearVR}) {
        if (!copy) continue;
        for (const Ref<graphics::Renderer>& renderer : copy->GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
            for (int slot = 0; slot < int(renderer->materials.size()); ++slot)
                avatar::MaterialUtil::ApplyShaderElements(*source.shaderElements, *renderer, _propBlockCloth, slot,
                                                          false);
        }
    }
}

// Looks the package up by the style's uid, model path and name, then takes the same route as a
// package. A category without models skips the search and ends as not found.
void StyleObjectHandler::_spawnFromStyle(const StylePtr& style) {
    const PackagePtr package = style && IsModelCategory(style->category)
                                   ? AssetHandler::FindModelPackage(style->uid, style->modelPath, style->name)
                                   : nullptr;
    if (!package) {
        Log::Error("Not found");
        return;
    }
    _spawnFromPackage(package);
}

namespace {

/// Worn styles take the editor's level of detail.
void AddLodSelectors(scene::Node& copy) {
    for (const Ref<graphics::LodGroup>& group : copy.GetAllInChildren<graphics::LodGroup>(scene::Search::All)) {
        // A group that already has a selector gets no second one.
        if (!group->GetNode().Get<LodSelector>()) group->GetNode().Add<LodSelector>();
    }
}

}  // namespace

void StyleObjectHandler::_spawnFromPackage(const PackagePtr& package) {
    const std::shared_ptr<scene::Template> model = avatar_api::GetModel(*package);
    if (!model) {
        // An empty file or "none" stands for wearing nothing, so it is no error and the slot stays
        // empty. As ApplyStyle has cleared the slot beforehand, such a package takes off what was
        // worn.
        if (package->file.empty() || EqualsIgnoringCase(package->file, "none")) return;
        Log::Info("{}", EnumName(package->category));
        Log::Error("Model not found");
        return;
    }
    if (!avatarHeadJnt) return;
    scene::Node& copy = scene::Instantiate(*model);
    // This has to stay the uid: ApplyStyle finds the hat's package by the node name and keeps the
    // haircut's in lastHaircut.
    copy.name = package->uid;
    AddLodSelectors(copy);
    _moveObjOnHead(copy, *avatarHeadJnt);
    _slot(package->category, false) = copy;
    // The twin takes over the desktop copy's local pose, so the copy must already be aligned with
    // its joint; the alignment is not worked out a second time.
    if (IsVrMode() && avatarHeadJntVR) {
        scene::Node& twin = scene::Instantiate(*model);
        twin.name = package->uid;
        AddLodSelectors(twin);
        twin.SetParent(avatarHeadJntVR, scene::Keep::Local);
        twin.SetLocalPose(copy.LocalPose());
        _slot(package->category, true) = twin;
    }
}

void StyleObjectHandler::_moveObjOnHead(scene::Node& copy, scene::Node& headJoint) {
    copy.SetParent(headJoint, scene::Keep::World);
    // The model's root may itself be the joint, so its own name is checked before the search below
    // it.
    const Ref<scene::Node> joint = copy.name == "head_JNT" ? Ref<scene::Node>(copy) : copy.FindDeep("head_JNT");
    if (!joint) {
        // A model without that joint sits on the avatar's joint with no offset or turn of its own.
        copy.SetLocalPose({});
        return;
    }
    // The model's own head joint comes to lie on the avatar's.
    const Quat turn = headJoint.Rotation() * Inverse(joint->Rotation());
    // Multiplying turn by the model joint's rotation gives the head joint's rotation, so turning
    // the whole copy by it lines the two up.
    copy.SetRotation(turn * copy.Rotation());
    // The turn has to come first, since it moves the model's joint and the offset is measured from
    // where that joint then lies. With the head joint at height 1.7 and the model's at 1.5, a copy
    // at height 0 moves up to 0.2.
    copy.SetPosition(copy.Position() + (headJoint.Position() - joint->Position()));
}

void StyleObjectHandler::PackageButtonClicked(const PackagePtr& package) {
    if (!package) return;
    // The default variant belongs to the package, so the fields below are written into a copy.
    // Without a default, a blank style takes its place.
    auto copy = package->defaultVariant ? Copy(package->defaultVariant) : std::make_shared<model::StyleObject>();
    copy->modelPath = package->file;
    copy->uid = package->uid;
    copy->isAddable = package->isAddable;
    copy->category = package->category;
    ApplyStyle(package, copy);
    // Written after ApplyStyle, which erases the package record of the model categories.
    // onStyleApplied has been raised by then, so its listeners do not see this record yet.
    currentModelPackages[package->category] = package;
}

void StyleObjectHandler::StyleButtonClicked(const StylePtr& styleObject) {
    if (styleObject) ApplyStyle(nullptr, styleObject);
}

void StyleObjectHandler::ResetStyle(StyleCategory category) {
    switch (category) {
        case StyleCategory::EyeWear:
        case StyleCategory::Haircut:
            _clearSpawnedObjects(category);
            _clearRecords(category);
            break;
        case StyleCategory::HeadWear:
            _clearSpawnedObjects(category);
            _clearRecords(category);
            // The hat only hid the haircut, so showing it is enough while its model exists.
            // Otherwise it is looked up by the remembered name and applied anew; the hat's slot is
            // empty by now, so that call finds no hat to hide.
            if (currentHaircut || currentHaircutVR) {
                _showHaircut(true);
            } else if (!lastHaircut.empty()) {
                Log::Info("lastHaircut: {}", lastHaircut);
                const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
                const auto list = lists ? lists->haircutList : nullptr;
                if (StylePtr style = list ? avatar_api::Find(*list, lastHaircut, lastHaircut, {}) : nullptr)
                    ApplyStyle(nullptr, style);
            }
            break;
        // For the other categories this method only raises onStyleReset and drops the records; it
        // does not touch their materials or clothes.
        default: break;
    }
    onStyleReset(category);
    // Cleared after the event, so for categories without a branch above the records are still
    // there while onStyleReset is raised.
    _clearRecords(category);
}

void StyleObjectHandler::ResetAll() {
    // The flags are switched off but kept, so PlaceRandomBeard can still draw among them.
    for (model::BeardBoolElement& flag : beardLook.identity.head.beardElements.beardBoolElements) flag.b = false;
    _rebuildBeards(beardLook.identity);
    // This goes past ResetStyle, so onStyleReset is not raised for these categories and a haircut
    // hidden by a hat is removed instead of shown again.
    for (StyleCategory category : {StyleCategory::Haircut, StyleCategory::EyeWear, StyleCategory::HeadWear}) {
        _clearSpawnedObjects(category);
        _clearRecords(category);
    }
    _resetCloth();
}

// A part not yet in the look is added with its state and a known one is overwritten, so a click
// never adds a second entry for a name.
void StyleObjectHandler::BeardButtonClicked(const std::string& n, bool b) {
    auto& flags = beardLook.identity.head.beardElements.beardBoolElements;
    const auto found = std::ranges::find(flags, n, &model::BeardBoolElement::n);
    if (found == flags.end()) {
        flags.push_back({n, b});
    } else {
        found->b = b;
    }
    _rebuildBeards(beardLook.identity);
}

bool StyleObjectHandler::GetBeardButtonClicked(const std::string& n) const {
    const auto& flags = beardLook.identity.head.beardElements.beardBoolElements;
    const auto found = std::ranges::find(flags, n, &model::BeardBoolElement::n);
    // A name the look does not hold counts as off.
    return found != flags.end() && found->b;
}

void StyleObjectHandler::_rebuildBeards(const model::AvatarLook& look) {
    if (beardManager) beardManager->SetBeardShape(look);
    // The VR beard follows only in VR mode, from the same look as the desktop one.
    if (IsVrMode() && beardManagerVR) beardManagerVR->SetBeardShape(look);
}

namespace {

PackagePtr Draw(const StyleObjectListHandler::List& list, bool skipLast) {
    if (!list || list->packageList.empty()) return nullptr;
    const int count = int(list->packageList.size());
    // The last of the haircuts and glasses is never drawn, unless it is the only one.
    const int index = Random::Current().Range(0, skipLast ? count - 1 : count);
    // With five entries and skipLast the bound passed is 4. With a single entry it is 0, and the
    // clamp still yields index 0.
    return list->packageList[size_t(std::clamp(index, 0, count - 1))];
}

}  // namespace

void StyleObjectHandler::PlaceRandomHair() {
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    // No variant is passed, so the package alone decides the model. An empty or missing list takes
    // the current haircut off instead.
    if (PackagePtr package = Draw(lists ? lists->haircutList : nullptr, true)) return ApplyStyle(package, nullptr);
    ResetStyle(StyleCategory::Haircut);
}

void StyleObjectHandler::PlaceRandomHat() {
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    // Hats are drawn from the whole list, its last entry included.
    if (PackagePtr package = Draw(lists ? lists->headWearList : nullptr, false)) return ApplyStyle(package, nullptr);
    ResetStyle(StyleCategory::HeadWear);
}

void StyleObjectHandler::PlaceRandomEyewear() {
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    if (PackagePtr package = Draw(lists ? lists->eyeWearList : nullptr, true)) return ApplyStyle(package, nullptr);
    ResetStyle(StyleCategory::EyeWear);
}

void StyleObjectHandler::PlaceRandomBeard() {
    for (model::BeardBoolElement& flag : beardLook.identity.head.beardElements.beardBoolElements) {
        // Each part is drawn on its own: 0.95 switches it on, 0.5 switches it off. Only parts
        // already among the flags take part, and an entry without a name keeps its state.
        if (!flag.n.empty()) flag.b = Random::Current().Unit() > 0.9f;
    }
    _rebuildBeards(beardLook.identity);
}

StylePtr StyleObjectHandler::GetCurrentHaircut() {
    if (!currentHaircut || !JsonHandler::Instance()) return nullptr;
    // The haircut is read from a newly generated look, not from currentStyleObjects; the spawned
    // model only tells whether there is one to report.
    model::HairElements hair = JsonHandler::Instance()->GenerateAvatarObj(false, std::nullopt).head.hairElements;
    // Hair that has no package uid is identified by its hairString instead.
    if (hair.packageUid.empty()) hair.packageUid = hair.hairString;
    return AssetHandler::ParseAccessory(hair);
}

StylePtr StyleObjectHandler::GetCurrentHeadwear() {
    if (!currentHeadWear || !JsonHandler::Instance()) return nullptr;
    const auto& worn = JsonHandler::Instance()->GenerateAvatarObj(false, std::nullopt).head.accessoriesList;
    // A look without an accessories list counts as wearing no hat.
    return worn ? AssetHandler::ParseAccessory(worn->hat) : nullptr;
}

StylePtr StyleObjectHandler::GetCurrentEyewear() {
    if (!currentEyeWear || !JsonHandler::Instance()) return nullptr;
    const auto& worn = JsonHandler::Instance()->GenerateAvatarObj(false, std::nullopt).head.accessoriesList;
    return worn ? AssetHandler::ParseAccessory(worn->shade) : nullptr;
}

model::Accessory StyleObjectHandler::GetCurrentAccessoryUids(StyleCategory category) const {
    model::Accessory uids;
    const auto package = currentModelPackages.find(category);
    const PackagePtr recorded = package == currentModelPackages.end() ? nullptr : package->second;
    if (recorded) uids.packageUid = recorded->uid;
    const auto style = currentStyleObjects.find(category);
    // The style is named only when it differs from the package's default. For a package whose
    // default is "cap_red", a worn "cap_red" leaves styleUid empty and "cap_blue" fills it.
    // Without a recorded package the comparison is with an empty uid, so a style's own uid is
    // reported.
    if (style != currentStyleObjects.end() && style->second &&
        style->second->uid != (recorded ? recorded->defaultVariantUid : std::string()))
        uids.styleUid = style->second->uid;
    return uids;
}

void StyleObjectHandler::LoadCurrentClotTextureElements(const std::vector<model::ShaderTextureElement>& elements) {
    // Ties each texture property to the list it is searched in and to the field that holds the
    // current choice.
    const std::pair<const char*, std::pair<std::vector<TextureObject>*, std::optional<TextureObject>*>> maps[] = {
        {"_MapTextile", {&TextureList, &currentClothTexture}},
        {"_MapNormals", {&NormalList, &currentNormal}},
        {"_MapMaske", {&MaskList, &currentMask}},
        {"_MapMotive", {&MotiveList, &currentMotive}}};
    for (const auto& [name, target] : maps) {
        const auto element = std::ranges::find(elements, std::string_view(name), &model::ShaderTextureElement::n);
        // A map the style does not mention keeps its current texture, while one whose path is not
        // in the list is set to none. The lists therefore have to be filled before clothes are
        // applied.
        if (element == elements.end()) continue;
        const auto& [list, current] = target;
        const auto entry = std::ranges::find(*list, element->f, &TextureObject::localPath);
        *current = entry == list->end() ? std::nullopt : std::optional(*entry);
    }
}

void StyleObjectHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(lastHaircut);
}

}  // namespace atrium::editor
