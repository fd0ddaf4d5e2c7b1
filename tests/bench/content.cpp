// The budgets of the content tools: the longest frame while a book opens and scrolls.

#include <algorithm>

#include "foundation/core/flow_list/FlowList.h"
#include "platform/bundles/Packer.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/relay/Client.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowSync.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/tooling/ToolManager.h"

using namespace atrium;
using namespace std::chrono_literals;

namespace {

constexpr int kItems = 100;
const std::string kGroupFolder = "/GlobalResources/Tools/threed/symbols/Bench furniture";

/// A symbol group of as many items as a list shows by default: one bundle of chairs, stools and plants.
void StoreGroup(test::Simulation& sim, test::Client& client) {
    const Bytes bundle = client.Ask([] {
        bundles::Packer pack("bench_furniture");
        for (int i = 0; i < kItems; ++i) {
            const Color color = Color::FromHsv(float(i) / kItems, 0.5f, 0.8f);
            pack.AddTemplate(fmt::format("bench_furniture/item_{:03}.prefab", i), [i, color](scene::Node& root) {
                if (i % 3 == 0)
                    graphics::theme::AddChair(root, {}, 0, color);
                else if (i % 3 == 1)
                    graphics::theme::AddStool(root, {}, color);
                else
                    graphics::theme::AddPlant(root, {}, 0.6f + 0.01f * float(i));
            });
        }
        return pack.Write();
    });
    sim.Store(kGroupFolder + "/bench_furniture.bundle", bundle);
    sim.Store(kGroupFolder + "/cover.jpg",
              graphics::Image::Filled(96, 128, Color::FromHsv(0.1f, 0.4f, 0.7f)).EncodeJpeg());
}

/// A book of a symbol group of 100 items, from its spawn until it has opened and scrolled end to end twice. Its
/// bundle is decoded on a worker, as in the app.
void BookFrame() {
    test::Simulation sim;
    test::Client& host = sim.LogIn("host", {.workerThreads = true});
    StoreGroup(sim, host);
    host.PokeTile("Studio");
    sim.AwaitRoom(host);
    sim.Run(2s);
    host.Ask([] {
        std::vector<std::string> groups;
        for (const auto& group : assets::ModelAssetDatabase::Current().GetGroupsByType("symbols"))
            if (group->title == "Bench furniture") groups.push_back(group->uid);
        tooling::ToolManager::ParseSpawnData(
            {.tool = content::CoverFlowList::kTemplate,
             .position = {0, 1.3f, 1},
             .senderId = uint8_t(relay::Client::Current().Me().ActorNumber()),
             .config = content::CoverFlowList::GetDataObject({.groups = groups, .isGrabbable = true})});
        return 0;
    });
    // The longest frame of each phase: filling, opening, scrolling.
    double phases[3] = {};
    int phase = 0;
    sim.onFrame = [&] { phases[phase] = std::max(phases[phase], host.lastFrameSeconds); };
    // Not the 3D display's list of scenes, which the master hangs there too.
    Ref<content::CoverFlowList> list;
    const auto filled = [&] {
        for (const Ref<content::CoverFlowList>& each : host.FindAll<content::CoverFlowList>())
            if (host.Ask([&] { return each->Config().displayId == -1; })) list = each;
        return list && list->Items().size() >= kItems;
    };
    sim.RunUntil(filled, 30s);
    sim.Run(1s);
    const size_t items = list ? list->Items().size() : 0;
    phase = 1;
    if (list) host.Ask([&] { return list->Sync()->SendOpenState(true), 0; });
    sim.Run(1s);
    phase = 2;
    for (int step = 0; step <= 120 && list; ++step) {
        host.Ask([&] { return list->Get<core::FlowList>()->SetValue(float(step % 61) / 60), 0; });
        sim.Step();
    }
    sim.onFrame = {};
    fmt::print("  a book of {} items; longest frames: filling {:.1f} ms, opening {:.1f} ms, scrolling {:.1f} ms\n",
               items, 1e3 * phases[0], 1e3 * phases[1], 1e3 * phases[2]);
    bench::Report("content.book_frame_ms", 1e3 * std::max({phases[0], phases[1], phases[2]}), "ms");
}

}  // namespace

int main() {
    BookFrame();
}
