// The editor's store: the longest frame while its racks lay out the catalogue one good at a time and its books fill,
// with the client's jobs on workers as in the app, and whether the previews make copies of materials.

#include <algorithm>
#include <set>

#include "people/avatar_api/styles/StyleObjects.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/wardrobe/VirtualGoodPreview.h"
#include "people/editor/wardrobe/VirtualGoodSpawner.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"

using namespace atrium;
using namespace std::chrono_literals;

namespace {

/// The materials that the goods' models bring when they are built by themselves.
std::set<const graphics::Material*> OwnMaterials(const std::vector<Ref<editor::VirtualGoodSpawner>>& racks) {
    // Gathers the materials that the previews show in the racks at this moment. The set goes by
    // address, so a material shared by many renderers or goods counts once, while a copy with
    // equal contents counts as another. Goods without a preview, or whose preview has no asset
    // yet, add nothing.
    std::set<const graphics::Material*> found;
    for (const Ref<editor::VirtualGoodSpawner>& rack : racks) {
        for (const Ref<editor::VirtualGoodBase>& good : rack->SpawnedGoods()) {
            const Ref<editor::VirtualGoodPreview> preview = good->Get<editor::VirtualGoodPreview>();
            if (!preview || !preview->SpawnedAsset()) continue;
            for (const auto& renderer :
                 preview->SpawnedAsset()->GetAllInChildren<graphics::Renderer>(scene::Search::All))
                for (const auto& material : renderer->materials) found.insert(material.get());
        }
    }
    return found;
}

}  // namespace

int main() {
    test::Simulation sim;
    test::Client& host = sim.LogIn("host", {.workerThreads = true});
    sim.RunUntil(
        [&] {
            // Both have to be there before the measurement: the store's scene, and the avatar that
            // the editor works on.
            return host.Ask([] {
                return scene::FindScene("Store") && editor::JsonHandler::Instance() &&
                       editor::JsonHandler::Instance()->currentAvatarObj.name == "Hana";
            });
        },
        30s);
    sim.Run(2s);
    const auto racks = host.Ask([] {
        std::vector<Ref<editor::VirtualGoodSpawner>> store;
        // The search covers every loaded scene, so the path keeps out the racks that stand
        // elsewhere.
        for (const Ref<editor::VirtualGoodSpawner>& rack : scene::FindAll<editor::VirtualGoodSpawner>())
            if (rack->GetNode().Path().starts_with("Store")) store.push_back(rack);
        return store;
    });
    double longest = 0;
    host.StandAt(host.At("StoreZone").Position());
    // Set only after the login and the two settling seconds, so that their frames do not count
    // towards the longest.
    sim.onFrame = [&] { longest = std::max(longest, host.lastFrameSeconds); };
    sim.RunUntil(
        [&] {
            return host.Ask([&] {
                // A rack has to hold goods as well as have a finished run; one that is still empty
                // keeps the wait going.
                return std::ranges::all_of(
                    racks, [](const auto& rack) { return !rack->isEmpty() && rack->SpawnRun().IsDone(); });
            });
        },
        60s);
    // Ends the measurement here, so the model building below cannot lengthen the longest frame.
    sim.onFrame = {};
    const size_t goods = host.Ask([&] {
        size_t count = 0;
        for (const auto& rack : racks) count += rack->SpawnedGoods().size();
        return count;
    });
    fmt::print("  {} goods on {} racks\n", goods, racks.size());
    bench::Report("store.longest_frame_ms", 1e3 * longest, "ms");

    // Each model built once more by itself: whatever the previews show beyond its materials is a copy they made.
    const size_t copies = host.Ask([&] {
        // Taken from the racks' own goods, so the instances made below never enter this set.
        const std::set<const graphics::Material*> shown = OwnMaterials(racks);
        std::set<const graphics::Material*> built;
        std::vector<Ref<scene::Node>> made;
        for (const auto& rack : racks) {
            for (const Ref<editor::VirtualGoodBase>& good : rack->SpawnedGoods()) {
                const auto package = good->modelPackage();
                std::shared_ptr<scene::Template> source = package ? avatar_api::GetModel(*package) : nullptr;
                // A good without a package, or whose package yields no model, falls back to a
                // template found by path: all cloth shares one, and every other category has its
                // own under Products.
                if (!source) {
                    const std::string path = good->productVariant()->category == model::StyleObjectCategory::Cloth
                                                 ? editor::VirtualGoodPreview::kClothModel
                                                 : "Products/Product_" + EnumName(good->productVariant()->category);
                    source = std::make_shared<scene::Template>(scene::FindTemplate(path));
                }
                // Two different misses: no template object at all, or one that holds nothing. Such
                // a good adds no materials to the built set, so whatever its preview shows counts
                // as a copy unless another good's model brings it.
                if (!source || !*source) continue;
                scene::Node& copy = scene::Instantiate(*source);
                made.push_back(copy);
                for (const auto& renderer : copy.GetAllInChildren<graphics::Renderer>(scene::Search::All))
                    for (const auto& material : renderer->materials) built.insert(material.get());
            }
        }
        // The instances leave the scene before the comparison, which is harmless to it: both sets
        // are compared by address alone and no material is read through them.
        for (const Ref<scene::Node>& node : made) node->DestroyNow();
        // Counts one way only. If the previews show A, B and C and the fresh models bring A, B and
        // D, the result is 1, for C; D is merely not on show.
        return size_t(std::ranges::count_if(
            shown, [&](const graphics::Material* material) { return !built.contains(material); }));
    });
    bench::Report("store.preview_material_copies", double(copies), "materials");
}
