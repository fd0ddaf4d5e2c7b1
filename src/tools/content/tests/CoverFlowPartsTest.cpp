/*
 * Tests the pieces around a content list: the spawners that make one and label its source, the
 * picture tiles, the link to the 3D display, and the handle that moves the list. Apart from the
 * label table, the tests run joined clients in a studio with a catalogue. Actions come from a
 * simulated hand or go through the list's sync object, simulated time is run until the effect
 * arrives, and where two clients take part the second is asked as well. Several fixed waits are
 * tied to delays in the tested code, so their lengths and order matter.
 */
#include <gtest/gtest.h>

#include "foundation/core/flow_list/FlowList.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/content/display3d/ThreeDDisplay.h"
#include "tools/content/list/CoverFlowBook.h"
#include "tools/content/list/CoverFlowElementHighlighter.h"
#include "tools/content/list/CoverFlowGrabHandle.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowListElement.h"
#include "tools/content/list/CoverFlowListMediaElement.h"
#include "tools/content/list/CoverFlowSpawners.h"
#include "tools/content/list/CoverFlowSync.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/interaction/grab/SnapOnSpawn.h"

namespace atrium::test {
namespace {

using content::CoverFlowList;
using content::CoverFlowListElement;
using model::MediaType;
using scene::Node;

// Copies the ids out as strings in the database's order. The wall test relies on that order,
// because booklet i is expected to hold group i.
std::vector<std::string> GroupIds(Client& client, const char* type) {
    return client.Ask([&] {
        std::vector<std::string> ids;
        for (const auto& group : assets::ModelAssetDatabase::Current().GetGroupsByType(type)) ids.push_back(group->uid);
        return ids;
    });
}

// A list can also hold elements whose nodes are inactive, so its first entry will not do. The
// result is empty while nothing is shown, which is why the display test opens the list and lets a
// second pass before asking.
Ref<CoverFlowListElement> FirstShown(Client& client, const Ref<CoverFlowList>& list) {
    return client.Ask([&] {
        for (const auto& element : list->ElementList())
            if (element->GetNode().IsActive()) return element;
        return Ref<CoverFlowListElement>();
    });
}

/// The list of a shelf's toggle, not the 3D display's scenes.
Ref<CoverFlowList> Typed(const Client& client, MediaType type) {
    // Takes the first match by type. The empty Ref returned without one serves the handle test
    // both ways: it waits for the list to appear, and at the end for it to be gone.
    for (const Ref<CoverFlowList>& list : client.FindAll<CoverFlowList>())
        if (client.Ask([&] { return list->Config().type == type; })) return list;
    return {};
}

// Sources come as a number or as a text, and the two treat unknown values differently: a number
// without a label gives an empty string, while a text without one, such as connector, comes back
// as it is.
TEST(CoverFlowSpawners, LabelTheSourcesThatShelvesAndGroupsName) {
    using Base = content::CoverFlowSpawnerBase;
    // The number is matched as a whole and not bit by bit: 48 and 68 have labels, yet 16 and 64,
    // which are bits of them, give none.
    const std::pair<int, const char*> flags[] = {
        {2, "ZARN Resources"}, {48, "Team Resources"}, {68, "Workspace"}, {-1, "All Resources"}, {16, ""}, {64, ""}};
    for (const auto& [source, label] : flags) EXPECT_EQ(Base::SourceLabel(source), label) << source;
    const std::pair<const char*, const char*> texts[] = {{"", ""},
                                                         {"globalResources", "ZARN Resources"},
                                                         {"team", "Team Resources"},
                                                         {"template", "Team Resources"},
                                                         {"sampleContent", "Workspace"},
                                                         {"connector", "connector"}};
    for (const auto& [source, label] : texts) EXPECT_EQ(Base::SourceLabel(std::string(source)), label) << source;
}

// Shows two kinds of spawner. A booklet on the wall gives a new list when it is grabbed, whereas
// the menu's spawner remembers its list in CurrentCoverFlow and replaces it on the next press.
TEST(CoverFlowSpawners, AWallOfBookletsGivesAGroupsListInTheHandAndTheMenusSpawnerKeepsOneList) {
    Simulation sim;
    Client& host = JoinStudioWithCatalogue(sim, "host");
    const std::vector<std::string> symbols = GroupIds(host, "symbols");
    ASSERT_FALSE(symbols.empty());
    // The studio's wall, which the master lays out.
    Node& wall = host.At("SymbolWall/Booklets");
    const auto booklets = host.FindAll<content::CoverFlowSpawner>();
    ASSERT_EQ(booklets.size(), symbols.size());
    for (size_t i = 0; i < booklets.size(); ++i) {
        // Booklet i carries group i alone and hangs 0.4 times i above the wall's origin, so the
        // third one would sit at 0.8. Both checks need FindAll to give the booklets in the order
        // of the groups.
        EXPECT_EQ(booklets[i]->ContentGroups(), std::vector{symbols[i]});
        EXPECT_LT(Distance(host.Ask([&] { return booklets[i]->GetNode().Position(); }),
                           wall.Position() + wall.Up() * (0.4f * float(i))),
                  1e-4f);
    }
    host.StandBefore(booklets[0]->GetNode(), 0.4f);
    host.Grab(booklets[0]->GetNode());
    const auto inHand = [&] {
        for (const Ref<CoverFlowList>& list : host.FindAll<CoverFlowList>())
            if (host.Ask([&] { return list->Config().groups == std::vector{symbols[0]}; })) return true;
        return false;
    };
    ASSERT_TRUE(sim.RunUntil(inHand, 2s));
    host.LetGo(Button::Grip);
    host.RestHand();

    // The studio's 3D menu: each of its book buttons replaces the list that its spawner holds, and hangs the new one
    // above the menu.
    Node& menu = host.At("ModelMenu");
    Node& lists = *menu.Find("Lists");
    // Reads the spawner afresh at each call, since a button press changes the list it holds. The
    // result is empty while there is no list.
    const auto current = [&] {
        return host.Ask([&] {
            const Ref<Node> list = lists.Get<content::GenericCoverFlowSpawner>()->CurrentCoverFlow;
            return list ? list->Get<CoverFlowList>() : Ref<CoverFlowList>();
        });
    };
    for (const char* name : {"Symbols", "Models"}) {
        Node& button = *menu.Find(std::string("Face/") + name);
        host.StandBefore(button, 0.45f);
        host.Poke(button);
        host.RestHand();
        // The wait asks for a configured list and not just an existing one, because the type
        // checked after the loop comes from the configuration.
        ASSERT_TRUE(sim.RunUntil([&] { return current() && host.Ask([&] { return current()->IsConfigured(); }); }, 3s))
            << name;
        sim.Run(0.6s);
    }
    const Ref<CoverFlowList> held = current();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Config().type, MediaType::Model);
    EXPECT_EQ(host.Ask([&] { return held->GetNode().Parent(); }), Ref<Node>(lists));
    // Counts the lists that hang under the spawner's node. The parent test leaves out lists
    // elsewhere, such as one taken from a booklet, so a count of one means the second press
    // replaced the first list instead of adding to it.
    size_t typed = 0;
    for (const auto& list : host.FindAll<CoverFlowList>())
        typed += host.Ask([&] { return list->GetNode().Parent() == Ref<Node>(lists); });
    EXPECT_EQ(typed, 1u) << "The symbols went when the models came";
    // Found by its interface, so the list can be hidden without knowing the class behind it.
    const auto hook = host.Ask([&] { return lists.Get<room_tools::IGenericCoverFlowSpawner>(); });
    host.Ask([&] { return hook->Hide(), 0; });
    // A Ref reads as empty once its object is destroyed, so this waits for the list to be gone and
    // not merely out of sight.
    ASSERT_TRUE(sim.RunUntil([&] { return !held; }, 3s));
}

// Covers what a tile settles by itself: what to ask for when the node has no path, how a resource
// path is written, and how a picture is fitted to the square quad.
TEST(CoverFlowListMediaElement, AsksForAFallbackOrAResourceAndTakesThePicturesShape) {
    Simulation sim;
    Client& host = JoinStudioWithCatalogue(sim, "host");
    const auto tile = [&](std::shared_ptr<model::MediaNode> node) {
        return host.Ask([&] {
            Node& made = Node::Create("Tile");
            auto& quad = graphics::theme::AddPicture(made, "Quad", {1, 1});
            auto& element = made.Add<content::CoverFlowListMediaElement>();
            element._quad = quad;
            // The quad and the media node are both in place before Load is called on the next
            // line.
            element.SetMediaNode(std::move(node));
            return Ref<content::CoverFlowListMediaElement>(element.Load());
        });
    };
    const auto missing = tile(std::make_shared<model::ImageNode>());
    auto resource = std::make_shared<model::ImageNode>("Haircuts/Bob.png", model::FileLocation::Resource);
    const auto fromFolder = tile(resource);
    // 0.3 s lies before the half second and the 0.8 s reached below lies after it, which pins the
    // delay from both sides.
    sim.Run(0.3s);
    EXPECT_TRUE(host.Requests("404.jpg").empty()) << "Half a second after the first load";
    sim.Run(0.5s);
    EXPECT_EQ(host.Ask([&] { return missing->RequestedPath(); }), content::CoverFlowListMediaElement::kMissingPicture);
    EXPECT_FALSE(host.Requests("404.jpg").empty());
    // The extension is dropped: Haircuts/Bob.png is requested as Haircuts/Bob.
    EXPECT_EQ(host.Ask([&] { return fromFolder->RequestedPath(); }), "Haircuts/Bob");

    // The longer side keeps scale 1 and the shorter one shrinks in proportion: 300 by 600 gives
    // 300 / 600 = 0.5 across and 1 up.
    const std::tuple<int, int, Vec2> shapes[] = {{300, 600, {0.5f, 1}}, {600, 300, {1, 0.5f}}};
    for (const auto& [width, height, scale] : shapes) {
        host.Ask([&] {
            missing->SetTexture(std::make_shared<graphics::Texture>(graphics::Image::Filled(width, height, kWhite)));
            return 0;
        });
        sim.Run(0.4s);
        const Vec3 quad = host.Ask([&] { return missing->_quad->GetNode().LocalScale(); });
        EXPECT_NEAR(quad.x, scale.x, 1e-4f) << width << "x" << height;
        EXPECT_NEAR(quad.y, scale.y, 1e-4f) << width << "x" << height;
    }
}

// This list belongs to a 3D display. A scene is sent and taken back through the highlighter, the
// frame that attaches to the touched element, and both clients' displays have to follow.
TEST(CoverFlowList, ASceneSentFromTheListShowsOnTheDisplayForAllAndTheHighlightersMenuTakesItBack) {
    Simulation sim;
    Client &host = JoinStudioWithCatalogue(sim, "host"), &user = JoinStudioWithCatalogue(sim, "user");
    ASSERT_TRUE(
        sim.RunUntil([&] { return host.Find<content::ThreeDDisplay>() && user.Find<content::ThreeDDisplay>(); }, 10s));
    const Ref<content::ThreeDDisplay> mine = host.Find<content::ThreeDDisplay>(),
                                      theirs = user.Find<content::ThreeDDisplay>();
    Ref<CoverFlowList> list;
    // Finding the list is not enough: it must also know its display and have made its elements.
    // The Ref is looked up again on each poll, so it ends up holding the list that met these
    // conditions.
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            list = host.Ask([&] { return mine->GetNode().GetInChildren<CoverFlowList>(); });
            return list && host.Ask([&] { return bool(list->MediaDisplay()) && !list->ElementList().empty(); });
        },
        15s));
    host.Ask([&] { return list->Sync()->SendOpenState(true), 0; });
    sim.Run(1s);
    const Ref<CoverFlowListElement> element = FirstShown(host, list);
    ASSERT_TRUE(element);
    EXPECT_TRUE(host.Ask([&] { return element->isDisplay; })) << "Elements of a display's list are never spawned";
    const std::string uid = host.Ask([&] { return element->itemObjectData.sourceNode->Uid; });

    host.StandBefore(element->GetNode(), 0.4f);
    host.Touch(element->GetNode());
    const Ref<content::CoverFlowElementHighlighter> highlighter = host.Ask([&] { return list->Highlighter(); });
    ASSERT_TRUE(highlighter);
    EXPECT_EQ(host.Ask([&] { return highlighter->Parent(); }), Ref<Node>(element->GetNode()));
    EXPECT_TRUE(host.Ask([&] { return highlighter->menu->IsActive(); })) << "Its menu shows for a display's list";
    // Nothing has been sent yet, so there is nothing to take back and the button stays hidden.
    EXPECT_FALSE(host.Ask([&] { return highlighter->removeButton->GetNode().IsActive(); }));
    sim.Run(0.6s);
    EXPECT_FALSE(host.Ask([&] { return element->mediaNodePreview->RequestedPath().empty(); }))
        << "The tile asks for the scene's cover";

    // The poke goes to the button's Cap child and not to its root node.
    host.Poke(*host.Ask([&] { return highlighter->sendButton->GetNode().Find("Cap"); }));
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            return host.Ask([&] { return mine->Shown(); }) == uid && user.Ask([&] { return theirs->Shown(); }) == uid;
        },
        20s));
    // The second touch brings the highlighter's menu up to date: the element's scene is now the
    // one on display, so the remove button appears.
    host.Touch(element->GetNode());
    EXPECT_TRUE(host.Ask([&] { return highlighter->removeButton->GetNode().IsActive(); }))
        << "The scene shown now can be taken back";
    host.Poke(*host.Ask([&] { return highlighter->removeButton->GetNode().Find("Cap"); }));
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([&] { return theirs->Shown().empty(); }); }, 10s));
    // The indicator is back once the display is empty, also on the client that pressed nothing.
    EXPECT_TRUE(user.Ask([&] { return theirs->spawnAreaIndicator->IsActiveSelf(); }));
    EXPECT_TRUE(host.Ask([&] { return highlighter->CurrentItemUid().empty(); }));
    // Let go, the frame stays where it was, on the element touched last.
    host.RestHand(Side::Right);
    sim.Run(0.3s);
    // The frame loses its parent without being hidden, so the absence of a parent and not its
    // visibility tells that no element is touched.
    EXPECT_FALSE(host.Ask([&] { return bool(highlighter->Parent()); }));
    EXPECT_TRUE(host.Ask([&] { return highlighter->GetNode().IsActive(); }));
}

// The handle follows the open state of the book, keeps a fixed offset from the list and takes the
// list along wherever it is carried, the bin included.
TEST(CoverFlowList, ItsHandleCarriesItAndTheBinTakesIt) {
    Simulation sim;
    Client &host = JoinStudioWithCatalogue(sim, "host"), &user = JoinStudioWithCatalogue(sim, "user");
    Node& toggle = host.At("CoverFlowShelf/Symbols");
    host.StandBefore(toggle, 0.5f);
    host.Touch(toggle);
    host.RestHand();
    ASSERT_TRUE(sim.RunUntil([&] { return bool(Typed(host, MediaType::Symbol)); }, 2s));
    const Ref<CoverFlowList> list = Typed(host, MediaType::Symbol);
    const Ref<Node> handle = host.Ask([&] { return list->GrabHandle(); });
    ASSERT_TRUE(handle);
    EXPECT_EQ(host.Ask([&] { return list->Get<interaction::SnapOnSpawn>()->grabGameObject; }), handle)
        << "A list that snaps where it spawns is held by its handle";
    const auto shown = [&] {
        return host.Ask([&] { return handle->Get<content::CoverFlowGrabHandle>()->rendererHandle->IsEnabled(); });
    };
    EXPECT_FALSE(shown()) << "Hidden while the book is closed";
    host.Ask([&] { return list->Sync()->SendOpenState(true), 0; });
    sim.Run(0.5s);
    EXPECT_TRUE(shown()) << "Shown as it begins to open";

    const Vec3 before = host.Ask([&] { return list->GetNode().Position(); });
    host.StandBefore(*handle, 0.4f);
    // The carry is about 0.32 long, 0.3 across and 0.1 up, and the list has to move by more than
    // 0.2.
    ASSERT_TRUE(host.Carry(*handle, host.Ask([&] { return handle->Position(); }) + Vec3(0.3f, 0.1f, 0)));
    const Vec3 after = host.Ask([&] { return list->GetNode().Position(); });
    EXPECT_GT(Distance(before, after), 0.2f) << "The list followed the handle";
    // The handle belongs at the list's position less YOffset along the list's own up axis, so the
    // check also holds for a tilted list.
    EXPECT_LT(Distance(host.Ask([&] { return handle->Position(); }),
                       after - host.Ask([&] { return list->GetNode().Up(); }) * content::CoverFlowGrabHandle::YOffset),
              0.02f);

    const Vec3 opening = host.At("Opening").Position();
    host.StandBefore(*handle, 0.4f);
    host.Carry(*handle, opening);
    ASSERT_TRUE(sim.RunUntil([&] { return !Typed(host, MediaType::Symbol) && !Typed(user, MediaType::Symbol); }, 3s))
        << "A list thrown into the bin goes for everybody";
}

}  // namespace
}  // namespace atrium::test
