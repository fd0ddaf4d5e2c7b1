#pragma once

#include "foundation/model/avatar/StyleObject.h"
#include "people/editor/zones/TryOnGood.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// A good that lies on the make-up table with its product: the lipstick's and the nail pen's.
class TableGood : public scene::Component, public ITryOnGood {
public:
    std::shared_ptr<model::StyleObject> variant;

    std::shared_ptr<model::StyleObject> ProductVariant() const override { return variant; }
    std::shared_ptr<model::ModelPackage> ModelPackage() const override { return nullptr; }
};

/// Puts fingernails on the user's own hands while the editor is there: two on each hand, the left ones named
/// with "L_".
class NailTriggerMount : public scene::Component {
public:
    static constexpr float kNailRadius = 0.012f;

private:
    void OnStart() override;
    void OnDestroy() override;

    std::vector<Ref<scene::Node>> _nails;
};

/// The make-up table beside the mirror: the six tools, the swatches of eyes, skin and key colour, the pencil's
/// palette and pans. `head` is the mirror avatar's head joint, which the hair bottle and the lipstick touch.
void AddMakeupTable(scene::Node& editor, Vec3 position, float yaw, scene::Node& head);

/// Hair colours for the bottle: main, detail, fine top and depth.
inline constexpr std::array<uint32_t, 4> kBottleHair = {0x8E3B2E, 0xB5523C, 0xD9835F, 0x4A1E17};
/// The nail paint that the pen comes with.
inline constexpr std::string_view kNailPaintColor = "#C2185BFF";
inline constexpr std::string_view kLipstickColor = "#B0243AFF";

}  // namespace atrium::editor
