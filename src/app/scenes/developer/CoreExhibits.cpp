/*
 * Builds the stands that demonstrate the core module's components: lists, network discovery, page
 * navigation, triggers, pools, signals and switches. Each public function furnishes one stand: it
 * adds a panel or props, puts the components on nodes and connects buttons or events to them. The
 * helpers above them return the component or action that the caller still has to wire up. Since
 * callbacks run long after a builder has returned, they hold references to components, or shared
 * pointers to state that no node owns.
 */
#include "app/scenes/developer/CoreExhibits.h"

#include "app/scenes/developer/Exhibit.h"
#include "app/shell/development/VRPhysicalSlider.h"
#include "foundation/core/android/DeepLink.h"
#include "foundation/core/colliders/CollisionUtils.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/diagnostics/DebugToggler.h"
#include "foundation/core/flow_list/FlowListOld.h"
#include "foundation/core/input/HotKeyEvent.h"
#include "foundation/core/materials/URPMaterialRuntimeConverter.h"
#include "foundation/core/navigation/QVXDoozyNavigation.h"
#include "foundation/core/navigation/TextMeshLinkHandler.h"
#include "foundation/core/network/UDPDiscoveryClient.h"
#include "foundation/core/network/UDPDiscoveryExample.h"
#include "foundation/core/network/UDPDiscoveryServer.h"
#include "foundation/core/parameters/Parameters.h"
#include "foundation/core/pools/SimpleGameObjectPool.h"
#include "foundation/core/scene_tools/CloneCamera.h"
#include "foundation/core/scene_tools/CommandLineEvent.h"
#include "foundation/core/scene_tools/CrossfadeReflections.h"
#include "foundation/core/scene_tools/CustomRenderQueue.h"
#include "foundation/core/scene_tools/DelayEvent.h"
#include "foundation/core/scene_tools/LightmapManager.h"
#include "foundation/core/scene_tools/ToggleAlpha.h"
#include "foundation/core/scene_tools/TriggerEvent.h"
#include "foundation/core/shop/QVXShop.h"
#include "foundation/core/signals/SignalDispatcher.h"
#include "foundation/core/signals/Signals.h"
#include "foundation/core/signals/SignalsModel.h"
#include "foundation/core/transform/TransformChangeHandler.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/ParentConstraint.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "world/widgets/carousel/Carousel.h"

namespace atrium::scenes {

using namespace core;
using namespace graphics;
using scene::Node;

namespace {

// The material and the lightmap manager both refer to the shader by this name, so they have to
// share it.
constexpr const char* kTintedShader = "Lit/LightmapTint";

// The icon name and colour are copied into the template, which is run later, once for each card
// made from it. The text colour is chosen from the card's colour to stay readable on it.
scene::Template CarouselCard(const std::string& icon, Color color) {
    return {icon, [=](Node& card) {
                theme::AddCard(card, "Card", {0.2f, 0.26f}, {}, color);
                theme::AddIcon(card, "Icon", icon, 0.1f, {0, 0.025f, 0}, theme::TextOn(color));
                theme::AddLabel(card, "Name", icon, {0, -0.08f, 0}, {.size = 0.026f, .color = theme::TextOn(color)});
            }};
}

/// The handle is no child of the list, so that touching the controls does not grab it.
void AddGrabHandle(Node& stand, FlowListViewAbstract& view) {
    Node& list = view.GetNode();
    // For the carousel at a height of 1.35 this puts the handle at 1.0, in the stand's
    // coordinates.
    Node& handle = stand.AddChild("Handle", list.LocalPosition() - kUp * 0.35f);
    theme::AddShape(handle, "Bar", shapes::Capsule(0.015f, 0.22f), theme::Glossy(theme::kTeal), {}, Euler(0, 0, 90));
    physics::AddCapsuleCollider(handle, 0.025f, 0.22f, physics::Axis::X);
    physics::AddKinematicBody(handle);
    handle.Add<toolkit::Interactable>();
    // The constraint makes the list follow the handle, though they are only siblings. It is
    // attached after the handle has its place, so the two start out in the right relation.
    list.Add<scene::ParentConstraint>().Attach(handle);

    auto& pair = list.Add<GrabbableFlowList>();
    pair._flowListView = view;
    pair._grab = handle;
}

// Serves server and client alike. The member pointer says which field of the example takes the
// discovery component, and the template types follow from it; everything after that goes through
// the shared base class.
template <class Example, class Discovery>
void AddDiscoveryPanel(Node& stand, const std::string& heading, float x, Ref<Discovery> Example::* discovery) {
    Node& panel = AddExhibitPanel(stand, heading, {0.9f, 0.62f}, x);
    Example& made = panel.Add<Example>();
    made.*discovery = panel.Add<Discovery>();
    UDPDiscoveryExample& example = made;
    example.maxEntries = 6;
    theme::AddCard(panel, "Well", {0.82f, 0.37f}, {0, 0.005f, -0.002f}, theme::kWell);
    example.debugField = AddExhibitText(panel, "Log", "Not started.", {0.78f, 0.34f}, {0, 0.005f}, 0.023f);
    // The well lies at -0.002, so the text is moved to -0.004 to lie in front of it.
    example.debugField->GetNode().SetLocalPosition({0, 0.005f, -0.004f});

    TouchSpot& start = AddExhibitButton(panel, "Start", "play", {-0.315f, -0.245f}, theme::kTeal);
    TouchSpot& stop = AddExhibitButton(panel, "Stop", "stop", {-0.105f, -0.245f});
    start.OnTouched.Add(&example, &UDPDiscoveryExample::Start);
    stop.OnTouched.Add(&example, &UDPDiscoveryExample::Stop);
    // The example also gets the two buttons themselves, besides being called by them.
    example.startButton = start;
    example.stopButton = stop;
}

// Wraps the text in a link tag and a colour tag. The id is what the link handler has to go by: a
// page's name for a jump within the panel, or a web address.
std::string Link(std::string_view id, std::string_view text) {
    return fmt::format("<link=\"{}\"><color=#{}>{}</color></link>", id, theme::kBrightTeal.ToHexRgb(), text);
}

// The name doubles as the target of links, so it has to match the id given to Link.
void AddPage(Node& panel, std::string name, std::string text) {
    constexpr Vec2 kBox{0.92f, 0.32f};
    Node& page = panel.AddChild(std::move(name));
    page.Add<QVXDoozyNavigationPage>();
    Node& body = AddExhibitText(page, "Text", std::move(text), kBox, {0, 0.01f}, 0.032f).GetNode();
    // The touch area has the size of the text box and a depth of 0.02. As a trigger it reports the
    // finger without pushing anything away.
    physics::AddBoxCollider(body, {kBox, 0.02f}).SetTrigger();
    // The handler sits on the same node as the text, whose links it has to find.
    body.Add<TouchSpot>().OnTouched.Add(&body.Add<TextMeshLinkHandler>(), &TextMeshLinkHandler::Click);
}

void AddFadingPanel(Node& stand, ToggleAlpha& fade) {
    Node& panel = stand.AddChild("Greeting", {0, 1.75f, 0.3f});
    // The card's material has to be a translucent one, as a change of alpha would not show on an
    // opaque one.
    fade.whichRenderer = {
        theme::AddShape(panel, "Card", shapes::RoundedRect({1.1f, 0.3f}, 0.03f), theme::Translucent(theme::kCard))};
    fade.whichText = {theme::AddLabel(panel, "Text", "Evening falls", {0, 0, -0.005f}, {.size = theme::kFarBodySize})};
}

// The shader has to be registered before the material is created from its name. Its tint is
// multiplied onto the surface colour, so the white default leaves the stone unchanged until the
// manager moves the tint towards the target. The manager is returned so that the caller can
// connect it to an event.
LightmapManager& AddTintedStone(Node& stand, Vec3 position) {
    RegisterShader({.name = kTintedShader,
                    .properties = {{"_LightmapTint", kWhite}},
                    .surface = "void Shade(inout Surface s) { s.albedo *= _LightmapTint.rgb; }"});
    theme::AddPedestal(stand, position);
    theme::AddShape(stand, "Stone", shapes::Sphere(0.17f), Material::Create(kTintedShader, theme::kPaper),
                    position + kUp * 1.07f);
    auto& manager = stand.Add<LightmapManager>();
    manager.shaderNames = {kTintedShader};
    manager.targetColor = Color::Rgb(0xFFC890);
    return manager;
}

// Makes a probe with a cube map of its own in place of a captured view: the same colour is written
// to each of the six faces, so no direction is favoured.
ReflectionProbe& AddProbe(Node& stand, std::string name, Color color, int importance) {
    auto& probe = stand.AddChild(std::move(name)).Add<ReflectionProbe>();
    probe.importance = importance;
    probe.cubemap = std::make_shared<Texture>(TextureLayout{.mipmaps = true, .shape = TextureShape::Cube, .layers = 6});
    for (int face = 0; face < 6; ++face) probe.cubemap->SetPixel(0, 0, color, face);
    return probe;
}

// Two probes, one in the wall's colour and one in amber, are handed to a component that fades
// between them; the metal ball makes the change visible.
CrossfadeReflections& AddMirrorBall(Node& stand, Vec3 position) {
    theme::AddPedestal(stand, position);
    theme::AddShape(stand, "Ball", shapes::Sphere(0.17f), theme::Metal(), position + kUp * 1.07f);
    auto& crossfade = stand.Add<CrossfadeReflections>();
    crossfade.reflA = {AddProbe(stand, "DayProbe", theme::kWall, 1)};
    crossfade.reflB = {AddProbe(stand, "EveningProbe", theme::kAmber, 2)};
    crossfade.reflA[0]->size = {kExhibitWidth, 6, 4};
    // The evening probe spans 100 by 100, far beyond the stand, while the day probe keeps to the
    // exhibit's width and a depth of 4.
    crossfade.reflB[0]->size = {100, 6, 100};
    crossfade.alphaMin = -10;  // far below the floor, where it holds no view
    crossfade.alphaMax = 0;
    return crossfade;
}

/// A line of a table. The action that it returns writes the line's value.
Action<const std::string&> AddReading(Node& panel, const std::string& name, int row, std::string value) {
    // Rows run downwards from 0.19 in steps of 0.058, so row 2 lies at 0.19 - 0.116 = 0.074.
    float y = 0.19f - float(row) * 0.058f;
    theme::AddLabel(panel, name, name, {-0.51f, y, 0},
                    {.size = 0.026f, .color = theme::kMutedText, .align = Align::Left});
    auto& label =
        theme::AddLabel(panel, "Value", std::move(value), {-0.12f, y, 0}, {.size = 0.026f, .align = Align::Left});
    // The label is the action's target and is captured by reference: the component on the panel is
    // changed, not a copy.
    return {&label, [&label](const std::string& text) { label.text = text; }};
}

// The product comes back as a signal and not as a return value, so the listener is added here,
// before any touch can ask for one. The cast throws if the signal carries something other than a
// product.
void AddShopButton(Node& panel, Vec2 position, const Action<const std::string&>& show) {
    QVXShop::ConnectAPI(std::make_shared<QVXMagentoShopAPI>());
    Signals::Add(QVXShop::GET_PRODUCT_SUCCESS, {&panel, [show](const std::string&, const std::any& product) {
                                                    show(std::any_cast<const QVXShopProduct&>(product).name);
                                                }});
    AddExhibitButton(panel, "Shop", "cart", position).OnTouched.Add([] { QVXShop::GetProductByID("1"); });
}

void AddCounterButton(Node& panel, Vec2 position, const Action<const std::string&>& show) {
    // No node owns the counter. The button's action holds the shared pointer and so keeps it
    // alive.
    auto counter = std::make_shared<ParameterInt>(0, 0, 5, "Counter");
    // The callback uses the parameter that it is given. Capturing the counter here would make it
    // own itself, and it would never be freed.
    counter->AddChangedCallback([show](ParameterAbstract<int>& parameter, const int& value, const int&) {
        show(fmt::format("{} ({:.0f} %)", value, parameter.ValueNormalized() * 100));
    });
    AddExhibitButton(panel, "Count", "plus", position).OnTouched.Add([counter] {
        // Adding one to the maximum makes the maximum itself reachable: 4 goes to 5, and 5 goes to
        // 6 % 6 = 0.
        counter->SetValue((counter->GetValue() + 1) % (counter->Max() + 1));
    });
}

// The sphere and the button share one material, so the conversion shows on the sphere at once. The
// shader's name is read afterwards, to display what the material uses now.
void AddConvertButton(Node& panel, Vec2 position, const Action<const std::string&>& show) {
    auto material = Material::Create("Standard", theme::kAmber);
    // The height is that of row 6 in the table, 0.19 - 6 * 0.058 = -0.158, so the sample sits
    // beside the shader's reading. A change to the row spacing has to be repeated here.
    theme::AddShape(panel, "Sample", shapes::Sphere(0.022f), material, {0.1f, -0.158f, -0.022f});
    AddExhibitButton(panel, "Convert", "palette", position).OnTouched.Add([material, show] {
        URPMaterialRuntimeConverter::Convert(std::vector{material});
        show(material->GetShader().name);
    });
}

}  // namespace

// Sets up the list's layout, gives its view twelve card templates, and then adds the controls and
// the handle that moves it all.
void BuildCarouselExhibit(Node& stand) {
    theme::AddTable(stand, {0, 0, 0.1f}, 0, {1.7f, 0.8f, 0.5f});
    Node& node = stand.AddChild("List", {0, 1.35f, 0});
    auto& list = node.Add<FlowList>();
    list._gapX = 0.04f;
    list.SetOutLeft(-0.55f);
    list.SetOutLeftDistance(-0.35f);
    list.SetOutLeftMultiplier(-0.08f);
    list.SetZMultiplierLeft(0.1f);

    auto& view = node.Add<FlowListViewAbstract>();
    constexpr Color kColors[] = {theme::kTeal, theme::kCard, theme::kAmber, theme::kPaper};
    for (const char* icon :
         {"camera", "heart", "map", "leaf", "cube", "brush", "earth", "rocket", "book", "star", "bell", "flag"}) {
        // The number of cards so far picks the colour, so the four colours repeat: card 0 is teal,
        // card 3 paper, and card 4 teal again.
        view.templates.push_back(CarouselCard(icon, kColors[view.templates.size() % std::size(kColors)]));
    }
    widgets::AddCarouselControls(node, {.height = 0.26f, .handTag = toolkit::kFingertipTag});
    AddGrabHandle(stand, view);
    // The starting card is chosen in the list's initialisation event, not here, where the list is
    // still being put together.
    list.OnInit().Add(&list, [&list] { list.SetIndex(3); });
}

// The panels are 0.9 wide with their centres 1.0 apart, which leaves a gap of 0.1 between them.
void BuildDiscoveryExhibit(Node& stand) {
    AddDiscoveryPanel(stand, "Server", -0.5f, &UDPDiscoveryServerExample::server);
    AddDiscoveryPanel(stand, "Client", 0.5f, &UDPDiscoveryClientExample::client);
}

void BuildPagesExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Handbook", {1, 0.62f});
    // The navigation sits on the panel, above the pages, the menu and the note, which are all
    // added beneath it.
    auto& navigation = panel.Add<QVXDoozyNavigation>();
    AddPage(panel, "Welcome",
            fmt::format("{} leads to another page of this panel.\n\n{} opens in your browser.",
                        Link("Details", "This link"), Link("https://example.org/", "This one")));
    AddPage(panel, "Details",
            fmt::format("{} to where you came from.\n\nThe panel remembers each page that you have seen.",
                        Link("Welcome", "Return")));

    // The buttons are kept out of the pages, so that they do not go away with the page on a turn.
    Node& menu = panel.AddChild("Menu");
    menu.Add<QVXDoozyNavigationMenu>().isMainMenu = true;
    AddExhibitButton(menu, "Back", "arrow-left", {-0.365f, -0.245f})
        .OnTouched.Add(&navigation, &QVXDoozyNavigation::Back);
    AddExhibitButton(menu, "Next", "arrow-right", {-0.155f, -0.245f}, theme::kTeal)
        .OnTouched.Add(&navigation, [&navigation] { navigation.Next(true); });

    Node& note = panel.AddChild("Note", {0.24f, 0.02f, -0.012f});
    // The button below asks for the note by this name, so the two strings have to agree.
    note.Add<QVXDoozyNavigationModal>().modalName = "Note";
    theme::AddCard(note, "Card", {0.42f, 0.2f}, {}, theme::kTeal);
    AddExhibitText(note, "Text", "A note over the page. It goes when you turn the page.", {0.36f, 0.14f}, {}, 0.026f)
        .GetNode()
        .SetLocalPosition({0, 0, -0.004f});
    AddExhibitButton(menu, "Note", "dots-horizontal", {0.055f, -0.245f}).OnTouched.Add(&navigation, [&navigation] {
        navigation.ToggleModal("Note");
    });
}

// Stepping onto the rug starts three effects: a greeting fades in, a stone takes on a tint, and a
// ball changes its reflections. Leaving has a job for the greeting only.
void BuildTriggerExhibit(Node& stand) {
    Node& volume = stand.AddChild("Volume", {0, 0, -0.8f});
    theme::AddRug(volume, {1.1f, 1.1f}, {}, theme::kTeal);
    theme::AddLabel(volume, "Hint", "Step here", {0, 0.03f, 0}, {.size = 0.13f})
        .GetNode()
        .SetLocalRotation(Euler(90, 0, 0));
    // With a height of 2.4 and its centre at 1.2, the volume reaches from the floor to above the
    // user's head.
    physics::AddBoxCollider(volume, {1.1f, 2.4f, 1.1f}, {0, 1.2f, 0}).SetTrigger();
    // Keeps pointing rays from ending at this invisible box.
    volume.SetLayer(scene::layer::kIgnoreRaycast);

    auto& fade = stand.Add<ToggleAlpha>();
    AddFadingPanel(stand, fade);
    auto& trigger = volume.Add<TriggerEvent>();
    trigger.delay = 0.5f;
    trigger.jobList.Add(&fade, &ToggleAlpha::Show);
    // The call that builds the stone also returns the component to connect, so the prop appears
    // while the job is being added; the mirror ball below works the same way.
    trigger.jobList.Add(&AddTintedStone(stand, {-0.4f, 0, 0.3f}), &LightmapManager::lerpColor);
    trigger.jobList.Add(&AddMirrorBall(stand, {0.4f, 0, 0.3f}), &CrossfadeReflections::Show);
    trigger.jobListExit.Add(&fade, &ToggleAlpha::Hide);
}

/// A knob that the hand takes and slides along its rail.
void AddPhysicalSlider(Node& panel) {
    constexpr float kRail = 0.4f;
    constexpr Vec3 kKnob{0.035f, 0.05f, 0.03f};
    Node& rail =
        theme::AddBlock(panel, "Rail", {kRail, 0.01f, 0.01f}, theme::Panel(theme::kControl), {-0.1f, -0.065f, 0})
            .GetNode();
    // The knob is a child of the rail, so its local x is its place along the rail. It starts at
    // the left end, -0.2, which is also the slider's lower limit.
    Node& knob =
        theme::AddBlock(rail, "Knob", kKnob, theme::Glossy(theme::kTeal), {-kRail / 2, 0, -kKnob.z / 2}).GetNode();
    physics::AddBoxCollider(knob, kKnob);
    // A kinematic body is moved by the hand and not by gravity, so the knob stays where it is let
    // go.
    physics::AddKinematicBody(knob);
    knob.Add<toolkit::Interactable>();
    rail.Add<shell::VRPhysicalSlider>([&](shell::VRPhysicalSlider& slider) {
        slider.knob = knob;
        slider.minX = -kRail / 2, slider.maxX = kRail / 2;
        slider.label = "Slide by hand";
        slider.labelText = theme::AddLabel(panel, "SliderLabel", "", {-0.3f, -0.02f, -theme::kLift},
                                           {.size = 0.022f, .color = theme::kMutedText, .align = Align::Left});
        slider.valueText = theme::AddLabel(panel, "SliderValue", "", {0.17f, -0.065f, -theme::kLift}, {.size = 0.024f});
    });
}

// Gathers small components around one panel. Most of them report through the same line of text;
// the pool, the movable block and the older list have props of their own around the stand.
void BuildCorePartsExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Core parts", {0.9f, 0.5f});
    AddPhysicalSlider(panel);
    TextRenderer& line = AddExhibitText(panel, "Line", "Wait, signal, take a block from the pool or move the blue one.",
                                        {0.7f, 0.12f}, {0, 0.08f}, 0.026f);
    Ref<TextRenderer> shown = line;
    // Captures the reference to the line by value, so each callback that copies this function can
    // outlive the builder.
    auto say = [shown](std::string text) { shown->text = std::move(text); };

    auto& delay = panel.Add<DelayEvent>([](DelayEvent& each) {
        // With a manual start the two seconds begin at the button's touch, not when the scene
        // opens.
        each.startType = DelayEvent::StartTypeEnum::Manual;
        each.delay = 2;
    });
    delay.onDelayFinished.Add({&delay, [say] { say("Two seconds later."); }});
    AddExhibitButton(panel, "Wait", "play", {-0.315f, -0.185f}).OnTouched.Add(&delay, &DelayEvent::StartDelay);

    // Model, dispatcher and listener meet only through this name. The listener ignores the
    // payload, as the signal's arrival is all it reports.
    constexpr const char* kPing = "Developer/Ping";
    panel.Add<SignalsModel>().signalsList = {kPing};
    auto& dispatcher = panel.Add<SignalDispatcher>();
    dispatcher.signalToDispatch = kPing;
    Signals::Add(kPing, {&dispatcher, [say](const std::string&, const std::any&) { say("The bus brought a ping."); }});
    AddExhibitButton(panel, "Signal", "link", {-0.105f, -0.185f}).OnTouched.Add({&dispatcher, [&dispatcher] {
                                                                                     dispatcher.Dispatch();
                                                                                 }});

    scene::RegisterTemplate("Developer/PoolBlock", [](Node& root) {
        // The block is raised by half its edge, so the template's origin lies at its foot and can
        // be set straight onto a surface.
        theme::AddBlock(root, "Block", Vec3(0.06f), theme::Glossy(theme::kAmber), {0, 0.03f, 0});
    });
    auto& pool = stand.Add<SimpleGameObjectPool>([](SimpleGameObjectPool& each) {
        each.source = scene::FindTemplate("Developer/PoolBlock");
        each.capacity = 3;
    });
    Node& shelf = theme::AddBlock(stand, "Shelf", {0.3f, 0.9f, 0.3f}, theme::Wood(), {0.75f, 0.45f, -0.25f}).GetNode();
    physics::AddBoxCollider(shelf, {0.3f, 0.9f, 0.3f});
    // Shared, because the button's action needs the list of blocks after this function has
    // returned.
    auto taken = std::make_shared<std::vector<Ref<Node>>>();
    AddExhibitButton(panel, "Take", "plus", {0.105f, -0.185f}, theme::kTeal)
        .OnTouched.Add({&pool, [&pool, &stand, taken] {
                            // On a fifth touch the block that has been out longest goes back to
                            // the pool before another is fetched, so no more than four are out at
                            // once.
                            if (taken->size() == 4) {
                                pool.Release(*taken->front());
                                taken->erase(taken->begin());
                            }
                            Node& block = pool.Get();
                            block.SetParent(stand, scene::Keep::Local);
                            block.SetLocalPosition({0.66f + 0.06f * float(taken->size()), 0.9f, -0.25f});
                            // Shown last, when the block already has its parent and position.
                            block.SetActive(true);
                            taken->push_back(block);
                        }});

    // The pedestal's top is at 0.9 and the block is 0.06 high, so a centre at 0.93 rests it
    // exactly on top.
    Node& mover = stand.AddChild("Mover", {-0.75f, 0.93f, -0.25f});
    theme::AddBlock(mover, "Block", Vec3(0.06f), theme::Glossy(theme::kTeal));
    physics::AddBoxCollider(mover, Vec3(0.06f));
    mover.Add<physics::Body>();
    mover.Add<toolkit::Interactable>();
    // The cap's collider starts at 0.035 - 0.005 = 0.03, right at the block's upper face. Since
    // the two touch, the component below is told to ignore collisions between them.
    Node& cap = mover.AddChild("Cap", {0, 0.035f, 0});
    physics::AddBoxCollider(cap, {0.04f, 0.01f, 0.04f});
    mover.Add<IgnoreCollisionWithParent>([&](IgnoreCollisionWithParent& each) {
        each.parentObject = mover;
        each.childObject = cap;
    });
    auto& watch = mover.Add<TransformChangeHandler>();
    // The handlers below report the start and the end of a movement, so position events are what
    // this component has to watch.
    watch.positionEvents = true;
    watch.OnTranslationStarted.Add({&watch, [say] { say("The blue block moves."); }});
    watch.OnTranslationEnded.Add({&watch, [say] { say("The blue block has come to rest."); }});
    Node& pedestal =
        theme::AddBlock(stand, "Pedestal", {0.3f, 0.9f, 0.3f}, theme::Wood(), {-0.75f, 0.45f, -0.25f}).GetNode();
    physics::AddBoxCollider(pedestal, {0.3f, 0.9f, 0.3f});

    // Always drawn over what stands before it, so that the badge shows through the panel's legs.
    auto& badge =
        theme::AddShape(panel, "Badge", shapes::Disc(0.02f), theme::Flat(theme::kAmber), {0.34f, 0.2f, -0.01f});
    badge.GetNode().Add<CustomRenderQueue>().apply = true;
    stand.AddChild("Viewpoint").Add<CloneCamera>();

    // The older list, which steps to the next card on each press.
    Node& cards = stand.AddChild("Old list", {0, 1.68f, 0.02f});
    cards.SetLocalScale(Vec3(0.3f));
    constexpr int kCards = 7;
    for (int i = 0; i < kCards; ++i) {
        Node& card = cards.AddChild("Card");
        theme::AddBlock(card, "Face", {0.18f, 0.24f, 0.02f}, theme::Glossy(i % 2 ? theme::kTeal : theme::kAmber));
    }
    auto& old = cards.Add<FlowListOld>();
    old._snap = true;
    // The older list only works out where its elements belong; the cards are put there here.
    auto place = [&old, &cards] {
        // Bounded by both counts, so a list that has worked out fewer positions than there are
        // cards is not read past its end.
        for (size_t i = 0; i < cards.Children().size() && i < old.Positions().size(); ++i) {
            scene::Node& card = *cards.Children()[i];
            card.SetLocalPosition(old.Positions()[i]);
            card.SetLocalScale(old.Scales()[i]);
            card.SetLocalRotation(Euler(old.Rotations()[i]));
        }
    };
    // Every change of the aim moves the cards anew; the event's own values are not needed, as the
    // list is read directly.
    old.OnAimChanged.Add({&old, [place](float, int) { place(); }});
    // The list needs its elements and their sizes before it can aim. With 7 cards the middle index
    // is 7 / 2 = 3, and the direct call to place sets the cards out without waiting for an event.
    old.Init(cards.Children(), std::vector(kCards, Vec3(0.2f)));
    old.SetIndex(kCards / 2);
    place();
    AddExhibitButton(panel, "Next", "arrow-right", {0.315f, -0.185f})
        .OnTouched.Add({&old, [&old] { old.SetIndex((old.AimIndex() + 1) % kCards); }});

    // A name apart from the tinted stone's shader, so that this manager and the one at the trigger
    // stand each drive a shader of their own.
    constexpr const char* kWarmShader = "Developer/Warmed";
    RegisterShader({.name = kWarmShader,
                    .properties = {{"_LightmapTint", kWhite}},
                    .surface = "void Shade(inout Surface s) { s.albedo *= _LightmapTint.rgb; }"});
    theme::AddShape(panel, "Stone", shapes::Sphere(0.04f), Material::Create(kWarmShader, theme::kPaper),
                    {0.3f, -0.1f, -0.03f});
    auto& warmth = panel.Add<LightmapManager>();
    warmth.shaderNames = {kWarmShader};
    panel.Add<LightmapColor>([&](LightmapColor& color) {
        color.lightmapManager = warmth;
        // The ambient light of the whole hall follows the tint: a strong one would turn every wall orange.
        color.targetColor = Color::Rgb(0xFFEAD6);
    });
}

// Each row is created with the text for the case that nothing happens, and the action returned by
// AddReading overwrites it when the matching event arrives.
void BuildSwitchesExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "This run", {1.1f, 0.68f});
    AddReading(panel, "Device", 0, EnumName(DeviceInfo::DeviceModel()));

    auto& option = panel.Add<CommandLineEvent>();
    // The option is matched by this name; the row's label repeats it for the reader only.
    option.parameterName = "-hqCapture";
    option.onParameterFound.Add([show = AddReading(panel, "Option -hqCapture", 1, "not given")] { show("given"); });
    panel.Add<DebugToggler>().onIsDebug.Add(
        [show = AddReading(panel, "Workspace debugging", 2, "off")] { show("on"); });

    auto& hotKey = panel.Add<HotKeyEvent>();
    // Both keys belong to one combination. The event carries the new state, so pressing it again
    // turns the reading off.
    hotKey.hotKey = {xr::Key::LeftControl, xr::Key::K};
    hotKey.onToggle.Add([show = AddReading(panel, "Ctrl + K", 3, "off")](bool on) { show(on ? "on" : "off"); });

    AddShopButton(panel, {-0.415f, -0.275f}, AddReading(panel, "Product", 4, "not asked for"));
    // The first text is written by hand, because the callback runs on changes only; keep it in the
    // format that the counter's callback uses.
    AddCounterButton(panel, {-0.205f, -0.275f}, AddReading(panel, "Parameter", 5, "0 (0 %)"));
    AddConvertButton(panel, {0.005f, -0.275f}, AddReading(panel, "Shader", 6, "Standard"));

    auto& deepLink = panel.Add<DeepLinkLoader>();
    // The package name of Android's own settings app, which the button opens.
    deepLink.appIdentifier = "com.android.settings";
    AddExhibitButton(panel, "Settings", "settings", {0.215f, -0.275f}).OnTouched.Add(&deepLink, &DeepLinkLoader::Open);
}

}  // namespace atrium::scenes
