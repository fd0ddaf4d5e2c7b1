/*
 * Keeps one shared list of styles and model packages for each category and finds it by enum value
 * or by exact name. OnCreate loads the lists that are still unset, and both Add methods append
 * through the same lookup, so whoever already holds a list sees the additions. OnDestroy drops the
 * lists, after which lookups give null and additions are ignored.
 */
#include "people/editor/styles/StyleObjectListHandler.h"

#include "people/avatar/art/AvatarTextures.h"
#include "people/avatar_api/styles/BuiltInStyles.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Resources.h"

namespace atrium::editor {

using StyleCategory = model::StyleObjectCategory;

Ref<StyleObjectListHandler>& StyleObjectListHandler::Instance() {
    return Slot<Ref<StyleObjectListHandler>>();
}

std::string StyleObjectListHandler::ResourceName(StyleCategory category) {
    return avatar_api::StyleListPath(category);
}

// Hands out the member itself rather than a copy, so that OnCreate can assign a loaded list and
// OnDestroy can clear it in place.
StyleObjectListHandler::List& StyleObjectListHandler::_list(StyleCategory category) {
    switch (category) {
        case StyleCategory::Haircut: return haircutList;
        case StyleCategory::HeadWear: return headWearList;
        case StyleCategory::EyeWear: return eyeWearList;
        case StyleCategory::Cloth: return clothList;
        case StyleCategory::Lipstick: return lipstickList;
        case StyleCategory::HairColor: return hairColorList;
        case StyleCategory::Nailpaint: return nailpaintList;
        case StyleCategory::MakeUp: return makeUpList;
    }
    throw std::out_of_range("category");
}

StyleObjectListHandler::List StyleObjectListHandler::GetListFromCategory(StyleCategory category) const {
    // _list throws for a value without a case, so a number outside the range from 0 to MakeUp
    // gives null here instead.
    if (int(category) < 0 || int(category) > int(StyleCategory::MakeUp)) return nullptr;
    return const_cast<StyleObjectListHandler*>(this)->_list(category);
}

StyleObjectListHandler::List StyleObjectListHandler::GetListFromCategory(std::string_view name) const {
    for (StyleCategory category : avatar_api::kAllCategories) {
        if (EnumName(category) == name) return GetListFromCategory(category);
    }
    return nullptr;
}

void StyleObjectListHandler::AddStyleObjectToList(const std::shared_ptr<model::StyleObject>& style) {
    if (!style) return;
    // The pointer is appended without a look for duplicates, so adding the same style twice lists
    // it twice.
    if (const List list = GetListFromCategory(style->category)) list->objectList.push_back(style);
}

void StyleObjectListHandler::AddModelPackageToList(const std::shared_ptr<model::ModelPackage>& package) {
    if (!package) return;
    if (const List list = GetListFromCategory(package->category)) list->packageList.push_back(package);
}

void StyleObjectListHandler::OnCreate() {
    if (!Instance()) Instance() = this;
    for (StyleCategory category : avatar_api::kAllCategories) {
        List& list = _list(category);
        // Skipping a list that is already set also keeps the shirt fallback below away from it,
        // even when it is a cloth list without styles.
        if (list) continue;
        list = scene::LoadResource<model::StyleObjectList>(ResourceName(category));
        if (!list || category != StyleCategory::Cloth || !list->objectList.empty()) continue;
        // A cloth list without styles offers each shirt texture that comes with the app.
        for (const std::string& name : avatar::ClothTextureNames()) {
            auto style = std::make_shared<model::StyleObject>();
            style->category = StyleCategory::Cloth;
            style->textureName = name;
            list->objectList.push_back(std::move(style));
        }
    }
}

void StyleObjectListHandler::OnDestroy() {
    // The slot belongs to the first component created, so destroying a second one must leave the
    // first reachable.
    if (Instance() == this) Instance() = {};
    for (StyleCategory category : avatar_api::kAllCategories) _list(category).reset();
}

void StyleObjectListHandler::ListFields(Fields&) {}

}  // namespace atrium::editor
