/*
 * Shows two ways of bringing content into a scene: a bundle that is packed, written to disk and
 * loaded again on the spot, and models taken from the catalogue. The component holds the status
 * line and the two spots, which the builder fills in before any button can be touched. Each press
 * first removes what the previous one placed.
 */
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

// Packing and unloading both use this name; if the two differed, the earlier bundle would stay
// loaded.
constexpr const char* kBundleName = "exhibit";
constexpr float kPedestal = 0.8f;

class BundleExhibit : public scene::Component {
public:
    Ref<TextRenderer> status;
    Ref<Node> plantSpot, modelSpot;

    // The earlier plant and its bundle go first, so that the new bundle does not meet a loaded one
    // of the same name. The file is overwritten on every press, and has to be written before the
    // loader gets its path.
    void Unpack() {
        if (Ref<Node> earlier = scene::FindNode("Packed Plant(Clone)")) earlier->Destroy();
        core::OptimizeMemory::UnloadAssetBundle(kBundleName, true);
        bundles::Packer packer(kBundleName);
        packer.AddTemplate("Packed Plant.prefab", [&](Node& root) {
            theme::AddPlant(root, {}, 0.5f);
            // The spot's world position is packed into the template itself, so the plant needs no
            // parent to stand in its place.
            root.SetLocalPosition(plantSpot->Position());
        });
        const Path file = App::Current().DataFolder() / "exhibit.bundle";
        const Bytes bytes = packer.Write();
        WriteFile(file, bytes);
        plantSpot->Add<core::AssetBundleLoader>().path = file;
        // Whole thousands only: 2,999 bytes are shown as 2 kB.
        status->text = fmt::format("The plant came from a bundle of {} kB.", bytes.size() / 1000);
    }

    /// The catalogue's models and symbols in turn, each in place of the one before.
    void PlaceNextModel() {
        const auto& catalogue = assets::ModelAssetDatabase::Current();
        auto entries = catalogue.GetByType(model::MediaType::Model);
        std::ranges::copy(catalogue.GetByType(model::MediaType::Symbol), std::back_inserter(entries));
        // Entries without an asset have nothing to place, and the code below uses the asset
        // unchecked.
        std::erase_if(entries, [](const auto& entry) { return !entry->Asset; });
        if (entries.empty()) {
            status->text = "Outside a workspace the catalogue is empty.";
            return;
        }
        for (const Ref<Node>& earlier : modelSpot->Children()) earlier->Destroy();
        // The remainder keeps the index in range even if the catalogue has changed size since the
        // last press. With 3 entries the presses show 0, 1, 2 and then 0 again.
        const auto& entry = entries[_next++ % entries.size()];
        status->text = entry->Node->FileName;
        // Kept in a field because the callback needs it for the error message.
        _placing = entry->Asset.get();
        _placing->Instantiate("", {modelSpot}, {this, &BundleExhibit::_onPlaced});
    }

private:
    // On success the name already on display stays. Without a copy, the asset's own message
    // replaces it, or the name is extended by a general one.
    void _onPlaced(Ref<Node> copy) {
        if (copy || !_placing) return;
        status->text = _placing->ErrorMessage.empty() ? status->text + " could not be placed." : _placing->ErrorMessage;
    }

    size_t _next = 0;
    Ref<assets::AssetBase> _placing;
};

}  // namespace

void BuildBundleExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Bundles and models", {0.8f, 0.36f});
    auto spot = [&](float x, std::string name) -> Node& {
        // The spot is a child at the pedestal's height, so what is put there stands on its top.
        return theme::AddPedestal(stand, {x, 0, -0.2f}, kPedestal, 0.2f).AddChild(std::move(name), kUp * kPedestal);
    };
    auto& exhibit = stand.Add<BundleExhibit>();
    exhibit.status = AddExhibitText(panel, "Status", "Downloads are data, never code.", {0.7f, 0.12f}, {0, 0.02f});
    exhibit.plantSpot = spot(-0.75f, "Plant spot");
    exhibit.modelSpot = spot(0.75f, "Model spot");
    AddExhibitButton(panel, "Unpack", "package-variant", {-0.2f, -0.08f})
        .OnTouched.Add(&exhibit, &BundleExhibit::Unpack);
    AddExhibitButton(panel, "Model", "cube", {0.2f, -0.08f}).OnTouched.Add(&exhibit, &BundleExhibit::PlaceNextModel);
}

}  // namespace atrium::scenes
