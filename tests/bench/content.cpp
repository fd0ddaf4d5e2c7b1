// The budgets of the content tools: the longest frame while a book opens and scrolls.

#include <algorithm>

#include "foundation/core/flow_list/FlowList.h"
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

/// A book of every symbol that the studio's catalogue holds, from its spawn until it has scrolled end to end twice.
void BookFrame() {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    sim.Run(2s);
    host.Ask([] {
        std::vector<std::string> groups;
        for (const auto& group : assets::ModelAssetDatabase::Current().GetGroupsByType("symbols"))
            groups.push_back(group->uid);
        tooling::ToolManager::ParseSpawnData(
            {.tool = content::CoverFlowList::kTemplate,
             .position = {0, 1.3f, 1},
             .senderId = uint8_t(relay::Client::Current().Me().ActorNumber()),
             .config = content::CoverFlowList::GetDataObject({.groups = groups, .isGrabbable = true})});
        return 0;
    });
    double longest = 0;
    sim.onFrame = [&] { longest = std::max(longest, host.lastFrameSeconds); };
    sim.Run(4s);
    // Not the 3D display's list of scenes, which the master hangs there too.
    Ref<content::CoverFlowList> list;
    for (const Ref<content::CoverFlowList>& each : host.FindAll<content::CoverFlowList>())
        if (host.Ask([&] { return each->Config().displayId == -1; })) list = each;
    const size_t items = list ? list->Items().size() : 0;
    if (list) host.Ask([&] { return list->Sync()->SendOpenState(true), 0; });
    for (int step = 0; step <= 120 && list; ++step) {
        host.Ask([&] { return list->Get<core::FlowList>()->SetValue(float(step % 61) / 60), 0; });
        sim.Step();
    }
    sim.onFrame = {};
    fmt::print("  a book of {} items\n", items);
    bench::Report("content.book_frame_ms", 1e3 * longest, "ms");
}

}  // namespace

int main() {
    BookFrame();
}
