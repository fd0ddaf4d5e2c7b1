#include "tools/drawing/lines/MaterialUtils.h"

#include <map>

#include "platform/base/Slot.h"
#include "platform/graphics/Material.h"

namespace atrium::drawing {

namespace {

struct ByColor {
    bool operator()(const Color& a, const Color& b) const {
        return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a);
    }
};
/// Held weakly: a material that no line uses any more goes, and its colour gets a new one.
using CachedMaterials = std::map<Color, std::weak_ptr<graphics::Material>, ByColor>;

}  // namespace

std::shared_ptr<graphics::Material> MaterialUtils::CreateMaterial(Color color, std::string_view name,
                                                                  std::string_view shaderName) {
    CachedMaterials& _cachedMaterials = Slot<CachedMaterials>();
    std::weak_ptr<graphics::Material>& cached = _cachedMaterials[color];
    if (std::shared_ptr<graphics::Material> material = cached.lock()) return material;
    auto material = std::make_shared<graphics::Material>(shaderName);
    material->name = std::string(name);
    material->SetMainColor(color);
    cached = material;
    return material;
}

}  // namespace atrium::drawing
