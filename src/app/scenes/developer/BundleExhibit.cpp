#include "app/scenes/developer/BundleExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "foundation/core/bundles/AssetBundleUtils.h"
#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "platform/base/App.h"
#include "platform/bundles/Packer.h"
#include "platform/graphics/theme/Furniture.h"
#include "world/assets/ModelAssetDatabase.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

namespace {

constexpr const char* kBundleName = "exhibit";
constexpr float kPedestal = 0.8f;

class BundleExhibit : public scene::Component {
public:
    Ref<TextRenderer> status;
    Ref<Node> plantSpot, modelSpot;

    void Unpack() {
        if (Ref<Node> earlier = scene::FindNode("Packed Plant(Clone)")) earlier->Destroy();
        core::OptimizeMemory::UnloadAssetBundle(kBundleName, true);
        bundles::Packer packer(kBundleName);
        packer.AddTemplate("Packed Plant.prefab", [&](Node& root) {
            theme::AddPlant(root, {}, 0.5f);
            root.SetLocalPosition(plantSpot->Position());
        });
        const Path file = App::Current().DataFolder() / "exhibit.bundle";
        const Bytes bytes = packer.Write();
        WriteFile(file, bytes);
        plantSpot->Add<core::AssetBundleLoader>().path = file;
        status->text = fmt::format("The plant came from a bundle of {} kB.", bytes.size() / 1000);
    }

    void PlaceNextModel() {
        auto models = assets::ModelAssetDatabase::Current().GetByType(model::MediaType::Model);
        if (models.empty()) {
            status->text = "Outside a workspace the catalogue is empty.";
            return;
        }
        for (const Ref<Node>& earlier : modelSpot->Children()) earlier->Destroy();
        const auto& entry = models[_next++ % models.size()];
        status->text = entry->Node->FileName;
        entry->Asset->Instantiate("", {modelSpot});
    }

private:
    size_t _next = 0;
};

}  // namespace

void BuildBundleExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Bundles and models", {0.8f, 0.36f});
    auto spot = [&](float x) -> Node& {
        return theme::AddPedestal(stand, {x, 0, -0.2f}, kPedestal, 0.2f).AddChild("Top", kUp * kPedestal);
    };
    auto& exhibit = stand.Add<BundleExhibit>();
    exhibit.status = AddExhibitText(panel, "Status", "Downloads are data, never code.", {0.7f, 0.08f}, {0, 0.02f});
    exhibit.plantSpot = spot(-0.75f);
    exhibit.modelSpot = spot(0.75f);
    AddExhibitButton(panel, "Unpack", "package-variant", {-0.2f, -0.08f})
        .OnTouched.Add(&exhibit, &BundleExhibit::Unpack);
    AddExhibitButton(panel, "Model", "cube", {0.2f, -0.08f}).OnTouched.Add(&exhibit, &BundleExhibit::PlaceNextModel);
}

}  // namespace atrium::scenes
