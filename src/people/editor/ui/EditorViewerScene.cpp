#include "people/editor/ui/EditorViewerScene.h"

#include "people/editor/app/AppHandler.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/ui/UiHandler.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/ScrollView.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::editor {

const std::vector<std::string> DesktopViewer::kMenu = {"Skin",   "Hair",    "Head",     "Face",    "Body",
                                                       "Makeup", "Haircut", "Headwear", "Eyewear", "Cloth"};

void DesktopViewer::OnUpdate() {
    const Ref<AppHandler> app = AppHandler::Instance();
    if (!app || !app->HasStarted()) return;
    app->isVrMode = false;
    app->isEditor = true;
    SetEnabled(false);
}

void BuildEditorViewerScene(scene::Node& root) {
    LoadEditorScene("AvatarEditor");
    root.AddChild("Viewer").Add<DesktopViewer>();
    // Behind the editor's avatar, at the mirror, which shows it; the panel covers the left of the screen.
    const Quat turn = Euler(0, kEditorYaw, 0);
    scene::Node& eye = root.AddChild("ViewerCamera", kEditorPlace + turn * Vec3(0.25f, 1.55f, -0.9f));
    eye.tag = "MainCamera";
    eye.LookAt(kEditorPlace + turn * Vec3(-0.25f, 1.3f, 1.6f));
    auto& camera = eye.Add<graphics::Camera>();
    camera.fieldOfView = 45;
    camera.clear = graphics::Clear::Color;
    camera.background = graphics::theme::kLinen;
    camera.cullingMask = scene::kAllLayers & ~scene::MaskOf(scene::layer::kUi);
    canvas::Canvas& canvas = canvas::AddScreenCanvas(root, "ViewerCanvas", 10);
    canvas::AddCard(canvas.GetNode(), "Panel", canvas::Place::TopLeft(16, 16, {400, 680}));
    canvas::StackLayout& menu = canvas::AddRow(canvas.GetNode(), "Menu", canvas::Place::TopLeft(430, 16, {820, 36}), 6);
    canvas::ScrollView& scroll =
        canvas::AddScrollView(canvas.GetNode(), "ConfigPanel", canvas::Place::TopLeft(26, 26, {380, 660}), 4);
    auto& ui = root.AddChild("UiHandler").Add<UiHandler>([&](UiHandler& handler) {
        handler.configPanelContent = scroll.content->GetNode();
    });
    (void)ui;
    for (const std::string& entry : DesktopViewer::kMenu) {
        canvas::Button& button = canvas::AddButton(menu.GetNode(), entry, entry, canvas::Place::TopLeft(0, 0, {76, 36}),
                                                   graphics::theme::kTeal);
        button.OnClick.Add(Ref<canvas::Button>(button), [entry] {
            if (const Ref<AppHandler> app = AppHandler::Instance()) app->MenuButtonPressed(entry);
        });
    }
}

}  // namespace atrium::editor
