// The 3D display: a low round stage on which a model or a scene stands, its empty area marked on top, and beside it
// the list of the catalogue's scenes.

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/session/RestoreState.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/content/display3d/ThreeDDisplay.h"
#include "tools/content/list/CoverFlowList.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::content {

using namespace graphics;
using scene::Node;

namespace {

/// A floor of its own, a hair above the room's, its rugs and their lines (which would show through at the same height),
/// so that what stands on it stands on the room's floor.
constexpr float kStageRadius = 0.75f, kStageHeight = 0.016f;
/// How long the loader waits for the display's identity, which the master hands out.
constexpr float kIdentitySeconds = 5;
/// How long it waits for the room's saved tools.
constexpr float kRestoreSeconds = 30;

void BuildPlaceHolder(Node& root) {
    theme::AddIcon(root, "Icon", "cube-outline", 0.16f, {0, 0.35f, 0}, theme::kMutedText);
    theme::AddLabel(root, "Label", "No scenes", {0, 0.22f, 0}, {.size = theme::kHeadingSize, .color = theme::kInk});
}

}  // namespace

Task<> ThreeDScenesListLoader::_load() {
    if (!relay::Client::Current().IsMaster() || !display) co_return;
    co_await Seconds(kDelay);
    const auto groups = assets::ModelAssetDatabase::Current().GetGroupsByType("scenes");
    if (groups.empty()) {
        if (placeHolderPrefab) scene::Instantiate(placeHolderPrefab, {.parent = display->GetNode()});
        co_return;
    }
    const double deadline = Time::Now() + kIdentitySeconds;
    co_await Until([&] { return !display || display->GetId() > 0 || Time::Now() >= deadline; });
    // A list of this display that the room kept comes back with the saved tools: then there is no need of another.
    const double restored = Time::Now() + kRestoreSeconds;
    co_await Until([&] { return session::RestoreState::Current().isSpawningFinished || Time::Now() >= restored; });
    if (!display) co_return;
    for (const Ref<CoverFlowList>& list : scene::FindAll<CoverFlowList>()) {
        if (list->Config().displayId == display->GetId()) co_return;
    }
    CoverFlowConfig config{.hasCover = true};
    for (const auto& group : groups) config.groups.push_back(group->uid);
    config.displayId = display->GetId();
    const Ref<relay::View> view = relay::View::Of(*display);
    model::SpawnInfo request{.tool = CoverFlowList::kTemplate,
                             .senderId = 0,
                             .autoGrab = true,
                             .config = CoverFlowList::GetDataObject(config),
                             .sourceViewId = view ? view->Id() : -1};
    request.SetPose({GetNode().Position(), GetNode().Rotation()});
    tooling::ToolManager::ParseSpawnData(request);
}

void BuildThreeDDisplay(Node& root) {
    // What is shown stands on the floor of the stage, which is the tool's own place: the slot saves what the tool's
    // root says it shows.
    Node& stage = root.AddChild("Stage");
    theme::AddShape(stage, "Floor", shapes::Disc(kStageRadius), theme::Wood(theme::kDarkWood), {0, kStageHeight, 0},
                    Euler(90, 0, 0));
    theme::AddShape(stage, "Rim", shapes::Ring(kStageRadius, kStageRadius + 0.06f), theme::Matte(theme::kCharcoal),
                    {0, kStageHeight + 0.001f, 0}, Euler(90, 0, 0));

    // The empty area: a teal ring on the stage and a word of what it is for.
    Node& indicator = stage.AddChild("SpawnArea", {0, kStageHeight + 0.002f, 0});
    theme::AddShape(indicator, "Ring", shapes::Ring(kStageRadius - 0.14f, kStageRadius - 0.1f),
                    theme::Flat(theme::kBrightTeal), {}, Euler(90, 0, 0));
    Node& sign = indicator.AddChild("Sign", {0, 0.45f, 0});
    theme::AddIcon(sign, "Icon", "cube-outline", 0.22f, {0, 0.12f, 0}, theme::kTeal);
    // On a card of its own: from close by, the stage's dark floor and rim stand behind the words.
    theme::AddCard(sign, "Card", {0.42f, 0.08f}, {0, -0.06f, 0});
    theme::AddLabel(sign, "Label", "Choose a scene", {0, -0.06f, 0},
                    {.size = theme::kTitleSize * 1.4f, .weight = FontWeight::Bold});
    auto& display = root.Add<ThreeDDisplay>();
    display.spawnAreaIndicator = indicator;

    // The list hangs at the stage's side, turned to whoever stands before it.
    Node& loaderNode = root.AddChild("ScenesList", {kStageRadius + 0.2f, 1.2f, -0.25f}, Euler(0, -25, 0));
    auto& loader = loaderNode.Add<ThreeDScenesListLoader>();
    loader.display = display;
    loader.placeHolderPrefab = {"ThreeDDisplayPlaceHolder", BuildPlaceHolder};
    tooling::AddSlotToolParts(root, {-kStageRadius - 0.1f, 0.9f, 0.1f});
}

}  // namespace atrium::content
