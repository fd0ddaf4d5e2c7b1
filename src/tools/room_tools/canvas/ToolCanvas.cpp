/*
 * Lays boards out in a row, slides the chosen one to the tool's centre and keeps the choice the
 * same for everybody. OnCreate binds the remote call and lets the master read the saved choice,
 * OnStart builds the row, and _waitForRestore settles what is visible once the room's spawning has
 * finished. A button press goes through Select to the relay and arrives as _selectCanvas, which
 * stores the index and starts a slide. While it runs, the boards shrink, hide and reappear by
 * their distance from the centre.
 */
#include "tools/room_tools/canvas/ToolCanvas.h"

#include "foundation/rendering/materials/HideObjectsHelper.h"
#include "foundation/session/RestoreState.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "tools/drawing/lines/VRLine.h"
#include "world/interaction/buttons/Button.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::room_tools {

namespace {

constexpr const char* kSelectCanvas = "_selectCanvas";
/// The tool's own array in a spawned tool's data.
constexpr size_t kConfigElement = 2;
constexpr float kColliderDepth = 0.05f;

}  // namespace

// One board.

Vec2 CanvasItem::Size() {
    if (_size != Vec2(0)) return _size;
    _size = kDefaultSize;
    _width = kDefaultSize.x;
    _height = kDefaultSize.y;
    return _size;
}

void CanvasItem::Init(const scene::Template& canvasTemplate) {
    if (canvasTemplate) scene::Instantiate(canvasTemplate, {.parent = GetNode()});
    _collider = Get<physics::BoxCollider>();
    if (!_collider) _collider = GetNode().Add<physics::BoxCollider>();
    const Vec2 size = Size();
    _collider->SetSize({size.x, size.y, kColliderDepth});
    _collider->SetCenter({0, 0, kColliderDepth / 2});
    // Gathered after the template is instantiated, so that the board's renderers and texts are in
    // the lists that Show and Hide switch. What is added later is not in them.
    renderers = GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All);
    textMeshes = GetNode().GetAllInChildren<graphics::TextRenderer>(scene::Search::All);
    _isVisible = true;
}

void CanvasItem::OnStart() {
    // Texts are laid out when they are drawn; nothing else waits for them here.
}

void CanvasItem::_hideChildren(bool hidden) {
    auto& hider = rendering::HideObjectsHelper::Instance();
    const auto children = GetNode().Children();
    // Starts at 1: the first child is passed over, and what Init found in it is switched through
    // the lists instead.
    for (size_t i = 1; i < children.size(); ++i) {
        if (hidden) {
            hider.HideObject(children[i]);
        } else {
            hider.ShowObject(children[i]);
        }
    }
}

void CanvasItem::Show() {
    // Raised before the check, so listeners hear of a call even when the board is already visible.
    // Hide does the same.
    _shown();
    if (_isVisible) return;
    if (_collider) _collider->SetEnabled(true);
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetEnabled(true);
    for (const auto& text : textMeshes)
        if (text) text->SetEnabled(true);
    _isVisible = true;
    _hideChildren(false);
}

void CanvasItem::Hide() {
    _hidden();
    if (!_isVisible) return;
    if (_collider) _collider->SetEnabled(false);
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetEnabled(false);
    for (const auto& text : textMeshes)
        if (text) text->SetEnabled(false);
    // CalculateScale may have left the board small, and Show does not touch the scale. Going back
    // to 1 here lets a later Show bring the board up at full size.
    GetNode().SetLocalScale(Vec3(1));
    _isVisible = false;
    _hideChildren(true);
}

void CanvasItem::CalculateScale() {
    if (!container) return;
    // The row's offset and the board's place in it add up to its distance from the centre. A board
    // at -2.12 in a row moved to 1.62 is 0.5 away and gets scale 0.5; from 1 on, the scale stays
    // at 0.01 and the board is hidden.
    const float distance = std::abs(container->LocalPosition().x + GetNode().LocalPosition().x);
    const float scale = std::clamp(1 - std::min(distance, 1.f), 0.01f, 1.f);
    if (scale > 0.01f) {
        GetNode().SetLocalScale(Vec3(scale));
        if (!_isVisible) Show();
    } else if (_isVisible) {
        Hide();
    }
}

// The tool.

void ToolCanvas::ListFields(Fields& fields) {
    ATRIUM_FIELDS(spacing, canvasItemPrefab, canvasPrefabs, canvasContainer, currentSelectedCanvas, buttonNext,
                  buttonPrev);
}

void ToolCanvas::OnCreate() {
    // Bound before the master check, because every client has to receive selections. The others
    // learn the master's choice from OnPlayerEnteredRoom.
    if (const Ref<relay::View> view = GetView()) view->Bind(kSelectCanvas, this, &ToolCanvas::_selectCanvas);
    if (!relay::Client::Current().IsMaster()) return;
    if (const Ref<relay::View> view = GetView(); view && view->SpawnData().size() > kConfigElement)
        ParseInstantiationData(view->SpawnData());
}

void ToolCanvas::ParseInstantiationData(const Value::Array& instantiationData) {
    if (instantiationData.size() > kConfigElement && instantiationData[kConfigElement].Is(Value::Kind::Array))
        SetConfig(instantiationData[kConfigElement].AsArray());
}

void ToolCanvas::SetConfig(const Value::Array& config) {
    if (config.empty()) return;
    // A saved position is any number, as JSON gives it back; one that is not, or is out of the row, is the first board.
    const int position = config[0].IsNumber() ? int(std::clamp(config[0].ToDouble(), -1.0, 1e6)) : 0;
    // With three boards a saved 2 stays 2, while 7 gives 0, and so does -4, which the clamp has
    // turned into -1. Clamping before the cast keeps a huge number from overflowing the int.
    currentSelectedCanvas = position >= 0 && position < int(canvasPrefabs.size()) ? position : 0;
}

void ToolCanvas::OnStart() {
    if (buttonNext) buttonNext->OnClick.Add(this, &ToolCanvas::Next);
    if (buttonPrev) buttonPrev->OnClick.Add(this, &ToolCanvas::Previous);
    if (!canvasContainer) canvasContainer = GetNode();
    float x = 0;
    for (size_t i = 0; i < canvasPrefabs.size(); ++i) {
        if (!canvasItemPrefab) break;
        scene::Node& node = scene::Instantiate(canvasItemPrefab, {.parent = canvasContainer});
        const Ref<CanvasItem> item = node.Get<CanvasItem>();
        if (!item) continue;
        item->container = canvasContainer;
        item->Init(canvasPrefabs[i]);
        node.name = fmt::format("CanvasItem {}", i);
        // The row grows towards negative x, by the width of the board before and the spacing: with
        // 1.82 and 0.3 the boards stand at 0, -2.12 and -4.24.
        if (!_canvasItems.empty()) x = x - _canvasItems.back()->Size().x - spacing;
        node.SetLocalPosition({x, 0, 0});
        _canvasItems.push_back(item);
    }
    _activate(true);
    _waitForRestore();
}

Task<> ToolCanvas::_waitForRestore() {
    co_await Until([] { return session::RestoreState::Current().isSpawningFinished; });
    for (int i = 0; i < int(_canvasItems.size()); ++i) {
        if (i == currentSelectedCanvas) {
            _canvasItems[i]->Show();
        } else {
            _canvasItems[i]->Hide();
        }
    }
    _renameItems();
    if (relay::Client::Current().IsMaster()) _reparentLines();
}

Task<> ToolCanvas::_renameItems() {
    const Ref<room::ToolInstance> tool = Get<room::ToolInstance>();
    std::string suffix = " | 1";
    if (tool) {
        // The id may come later than the boards; the wait also ends when the tool is destroyed.
        // With id 42 the first board becomes "CanvasItem 0 | 42", and the check for the suffix
        // below keeps it from being added twice.
        co_await Until([tool] { return !tool || tool->HasId(); });
        if (!tool) co_return;
        suffix = fmt::format(" | {}", tool->toolInstanceId);
    }
    for (const Ref<CanvasItem>& item : _canvasItems) {
        if (item && !item->GetNode().name.ends_with(suffix)) item->GetNode().name += suffix;
    }
}

void ToolCanvas::_reparentLines() {
    for (const Ref<drawing::VRLine>& line : GetNode().GetAllInChildren<drawing::VRLine>(scene::Search::All)) {
        const Ref<room::VRParentContainer> container = line->parentContainer;
        if (!container || !line->GetNode().Parent() || !container->baseParent) return;
        const Ref<scene::Node> parent = line->GetNode().Parent();
        container->RemoveParent();
        container->AddParent(parent);
    }
}

// Changes no index here: that happens when the call arrives in _selectCanvas, on the sender too.
// Each Select restarts the report's timer, so quick browsing ends in one report.
void ToolCanvas::Select(int position) {
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::AllViaServer, kSelectCanvas, position);
    CancelCalls("Report");
    CallAfter("Report", kReportSeconds, {this, &ToolCanvas::_report});
}

void ToolCanvas::Next() {
    if (currentSelectedCanvas < int(_canvasItems.size()) - 1) Select(currentSelectedCanvas + 1);
}

void ToolCanvas::Previous() {
    if (currentSelectedCanvas > 0) Select(currentSelectedCanvas - 1);
}

void ToolCanvas::OnPlayerEnteredRoom(relay::Player& player) {
    if (relay::Client::Current().IsMaster() && GetView()) GetView()->Call(player, kSelectCanvas, currentSelectedCanvas);
}

void ToolCanvas::_selectCanvas(int position, relay::MessageInfo) {
    if (position == currentSelectedCanvas) return Log::Info("Received already selected canvas");
    // A peer's position outside the row is ignored. One that comes before the row is built is where it starts.
    if (position < 0 || position >= int(canvasPrefabs.size()))
        return Log::Warning("{} has no canvas {}", GetNode().name, position);
    currentSelectedCanvas = position;
    _activate(false);
}

void ToolCanvas::_activate(bool instant) {
    const int selected = currentSelectedCanvas;
    // A row that is not built yet is left alone; OnStart calls again once the boards exist.
    if (selected < 0 || selected >= int(_canvasItems.size())) return;
    for (int i = 0; i < int(_canvasItems.size()); ++i) {
        if (i < selected || i > selected + 1) _canvasItems[i]->Hide();
    }
    // The row moves by the opposite of the board's own x, which brings that board to 0: the one at
    // -2.12 needs the row at 2.12.
    const float target = -_canvasItems[selected]->GetNode().LocalPosition().x;
    if (instant) {
        ++_slides;
        Vec3 at = canvasContainer->LocalPosition();
        canvasContainer->SetLocalPosition({target, at.y, at.z});
    } else {
        _slide(canvasContainer->LocalPosition().x, target);
    }
    _updateButtons();
}

Task<> ToolCanvas::_slide(float from, float to) {
    // A later slide or jump raises _slides, and this one sees the difference and ends, so two
    // slides do not fight over the row's position. The newer one starts from where the row is at
    // that moment.
    const int slide = ++_slides;
    _sliding = true;
    for (const Ref<CanvasItem>& item : _canvasItems) item->StartUpdate();
    for (float elapsed = 0; elapsed < kSlideSeconds && slide == _slides;) {
        co_await NextFrame();
        if (slide != _slides) break;
        elapsed += Time::Delta();
        const float t = std::min(elapsed / kSlideSeconds, 1.f);
        // Eases in and out: a quarter of the time covers 0.156 of the way, half of it 0.5. As t is
        // capped at 1, the last frame lands on the target.
        const float eased = t * t * (3 - 2 * t);
        const Vec3 at = canvasContainer->LocalPosition();
        canvasContainer->SetLocalPosition({from + (to - from) * eased, at.y, at.z});
        for (const Ref<CanvasItem>& item : _canvasItems) item->CalculateScale();
    }
    // An overtaken slide leaves the flags alone, because the newer one still needs them and clears
    // them itself.
    if (slide != _slides) co_return;
    for (const Ref<CanvasItem>& item : _canvasItems) item->StopUpdate();
    _sliding = false;
}

void ToolCanvas::_report() {
    const auto& analytics = view::Analytics::Instance();
    if (!analytics || currentSelectedCanvas < 0 || currentSelectedCanvas >= int(canvasPrefabs.size())) return;
    // Read when the timer fires, so it names the board selected by then. "SUBTOOL_canvas_grid" is
    // reported as "grid".
    std::string name = canvasPrefabs[currentSelectedCanvas].name;
    if (const size_t at = name.find(kTemplatePrefix); at != std::string::npos)
        name.erase(at, std::string_view(kTemplatePrefix).size());
    analytics->ReportSelectCanvas(name);
}

void ToolCanvas::_updateButtons() {
    if (buttonPrev)
        buttonPrev->SetState(currentSelectedCanvas < 1 ? interaction::ButtonState::Disabled
                                                       : interaction::ButtonState::Normal);
    if (buttonNext) {
        buttonNext->SetState(currentSelectedCanvas >= int(_canvasItems.size()) - 1 ? interaction::ButtonState::Disabled
                                                                                   : interaction::ButtonState::Normal);
    }
}

}  // namespace atrium::room_tools
