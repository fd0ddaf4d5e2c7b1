#pragma once

#include "foundation/model/avatar/StyleObject.h"

// The style lists and shop data that ship with the app, made from the catalogue of built-in wearables.
namespace atrium::avatar_api {

/// The resource name of a category's list: "StyleObjectList_Haircut".
std::string StyleListPath(model::StyleObjectCategory category);
/// A fresh list, as the resource holds it.
std::shared_ptr<model::StyleObjectList> MakeStyleList(model::StyleObjectCategory category);
/// An id of the catalogue's form, which follows from a name.
std::string CatalogueId(std::string_view name);

inline constexpr model::StyleObjectCategory kAllCategories[] = {
    model::StyleObjectCategory::Haircut,   model::StyleObjectCategory::HeadWear, model::StyleObjectCategory::EyeWear,
    model::StyleObjectCategory::Cloth,     model::StyleObjectCategory::Lipstick, model::StyleObjectCategory::HairColor,
    model::StyleObjectCategory::Nailpaint, model::StyleObjectCategory::MakeUp};

}  // namespace atrium::avatar_api
