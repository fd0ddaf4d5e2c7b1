/*
 * Ties each resource name to a function that builds the resource. Register makes the ties: one per
 * entry of kAllCategories with a path from StyleListPath, then two under fixed names. The shader
 * switcher's builder also publishes its object through ShaderSwitcherConfig::Instance().
 */
#include "people/avatar_api/Register.h"

#include "people/avatar_api/styles/BuiltInStyles.h"
#include "people/avatar_api/tools/ShaderSwitcherConfig.h"
#include "platform/graphics/Shader.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar_api {
namespace {

std::shared_ptr<model::ShopDataList> MakeShopData() {
    auto shop = std::make_shared<model::ShopDataList>();
    shop->vendors.push_back({{CatalogueId("vendor/atrium"), "Atrium"}});
    shop->sellers.push_back({{CatalogueId("seller/atrium"), "Atrium Wardrobe"}});
    shop->authors.push_back({{CatalogueId("author/studio"), "Atrium Studio"}});
    return shop;
}

/// The avatar's lit materials are the same shader under both renderers.
std::shared_ptr<ShaderSwitcherConfig> MakeShaderSwitcher() {
    auto config = std::make_shared<ShaderSwitcherConfig>();
    config->materialSets.push_back(
        {.standard = std::string(graphics::shader::kLit), .urp = std::string(graphics::shader::kLit)});
    config->materialSets.push_back(
        {.standard = std::string(graphics::shader::kLitCutout), .urp = std::string(graphics::shader::kLitCutout)});
    // The resource and Instance() share this one object, so a change made through either shows in
    // both.
    ShaderSwitcherConfig::Instance() = config;
    return config;
}

}  // namespace

void Register() {
    for (model::StyleObjectCategory category : kAllCategories) {
        // The lambda copies category, so a builder that runs after the loop has moved on still
        // makes its own category's list.
        scene::RegisterResource<model::StyleObjectList>(StyleListPath(category),
                                                        [category] { return MakeStyleList(category); });
    }
    scene::RegisterResource<model::ShopDataList>("ShopDataList", MakeShopData);
    scene::RegisterResource<ShaderSwitcherConfig>("ShaderSwitcherConfig", MakeShaderSwitcher);
}

}  // namespace atrium::avatar_api
