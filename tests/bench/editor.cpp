// The avatar editor: the longest frame while a whole new look goes onto the mirror avatar and its copy, what the
// mirror adds to a frame, and whether an idle editor allocates.

#include <algorithm>

#include "app/scenes/Register.h"
#include "people/avatar/art/Presets.h"
#include "people/editor/app/AppHandler.h"
#include "platform/scene/Scenes.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

using namespace atrium;
using namespace std::chrono_literals;

namespace {

struct Editor {
    test::Stage stage;
    std::vector<model::AvatarPreset> looks;

    Editor() {
        scenes::Register();
        scene::LoadScene("AvatarEditor");
        stage.RunUntil([] { return bool(editor::AppHandler::Instance()); });
        stage.Run(4s);
        for (const model::AvatarLook& look : avatar::Presets()) {
            model::AvatarPreset preset;
            static_cast<model::AvatarLook&>(preset) = look;
            looks.push_back(preset);
        }
    }

    /// The longest frame from a look's load until it has settled.
    double LongestFrame(const model::AvatarPreset& look) {
        stage.app.MakeCurrent();
        double longest = bench::MedianSeconds(1, [&] {
            editor::AppHandler::Instance()->LoadAvatarPrefab(look);
            stage.Step();
        });
        for (int frame = 0; frame < 30; ++frame)
            longest = std::max(longest, bench::MedianSeconds(1, [&] { stage.Step(); }));
        return longest;
    }
};

}  // namespace

int main() {
    Editor editor;
    // A slow spell of the machine lengthens some loads: the lowest of several is the editor's own.
    double longest = 1e9;
    for (int round = 0; round < 3; ++round) {
        double roundLongest = 0;
        for (const model::AvatarPreset& look : editor.looks)
            roundLongest = std::max(roundLongest, editor.LongestFrame(look));
        longest = std::min(longest, roundLongest);
    }
    bench::Report("editor.apply_frame_ms", longest * 1e3, "ms");

    editor.stage.app.MakeCurrent();
    const Ref<scene::Node> mirror = scene::FindNode("AvatarEditor/Mirror");
    const Ref<scene::Node> avatar = scene::FindNode("AvatarEditor/MirrorAvatar");
    const std::vector<double> seconds = bench::SteadyFrames(2, [&](size_t which) {
        editor.stage.app.MakeCurrent();
        if (mirror) mirror->SetActive(which == 0);
        if (avatar) avatar->SetActive(which == 0);
        return bench::MedianSeconds(1, [&] { editor.stage.Step(); });
    });
    if (mirror) mirror->SetActive(true);
    if (avatar) avatar->SetActive(true);
    bench::Report("editor.mirror_ms", std::max(0.0, seconds[0] - seconds[1]) * 1e3, "ms");

    editor.stage.Step(10);
    bench::Report("editor.idle_allocations", double(bench::CountAllocations([&] { editor.stage.Step(10); })) / 10,
                  "calls");
}
