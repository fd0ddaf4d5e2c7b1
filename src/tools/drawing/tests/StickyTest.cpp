// Sticky notes: their configuration, what newcomers get, the limit, the dispenser's lock, the dictation's menu and
// the media on a note.

#include <gtest/gtest.h>

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "people/voice/dictation/Dictation.h"
#include "people/voice/input/InputManager.h"
#include "platform/base/Json.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tests/harness/Simulation.h"
#include "tools/drawing/notes/StickNoteSource.h"
#include "tools/drawing/notes/StickyManager.h"
#include "tools/drawing/notes/StickyNoteMediaDisplay.h"
#include "tools/drawing/notes/StickyNoteSpeechInput.h"
#include "tools/drawing/notes/StickyPictureTest.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/templates/SnapTools.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolManager.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::test {
namespace {

using drawing::StickNoteSource;
using drawing::StickyManager;
using drawing::StickyNoteSpeechInput;
using drawing::ToolSticky;
using widgets::MenuViewItemAbstract;

// The tests reach the dispenser through this one node: its button, its collider and the renderer
// whose colour shows the lock are all looked up from it.
constexpr const char* kDispenser = "StudioTools/Sticky Dispenser/Source";

/// Asks the master for a note with that configuration, and waits for it on every client given.
Ref<ToolSticky> Spawn(Simulation& sim, Client& asker, Value config, std::vector<Client*> seers = {},
                      Vec3 at = {0.4f, 1.3f, -1.2f}) {
    // The asker is counted like the others, so the wait below covers its own copy too. The list is
    // taken by value, so the caller's is not touched.
    seers.push_back(&asker);
    std::vector<size_t> before;
    // Counted before the request goes out, because a new note is recognised only by its client's
    // count rising. In a room that already holds one note, the wait is for the second.
    for (Client* client : seers) before.push_back(client->FindAll<ToolSticky>().size());
    asker.Ask([&] {
        // Read inside the call to the asker, so that the actor number sent with the request is the
        // asker's own.
        relay::Client& relay = relay::Client::Current();
        tooling::ToolManager::SpawnViaMaster({.tool = ToolSticky::kTemplate,
                                              .position = {at.x, at.y, at.z},
                                              .senderId = uint8_t(relay.Me().ActorNumber()),
                                              .config = std::move(config)});
        return 0;
    });
    const bool arrived = sim.RunUntil(
        [&] {
            for (size_t i = 0; i < seers.size(); ++i) {
                // A single client still at its old count keeps the wait going, so the helper
                // returns a note only once every client given has its copy.
                if (seers[i]->FindAll<ToolSticky>().size() <= before[i]) return false;
            }
            return true;
        },
        5s);
    // The last note in the asker's list is taken for the new one. When the five seconds pass
    // without it, the result is an empty Ref, which the tests must check before they use it.
    return arrived ? asker.FindAll<ToolSticky>().back() : Ref<ToolSticky>();
}

std::string Shown(const Client& client, const Ref<graphics::TextRenderer>& face) {
    // A disabled face gives a marker instead of its text, so a hidden face is told apart from one
    // that is shown with an empty text.
    return client.Ask([&] { return face->IsEnabled() ? face->text : std::string("(hidden)"); });
}

// Each row is spawned, read back from the live note and then from GetConfig, so both the reading
// and the writing of a configuration are pinned. By these checks entry 0 is the scale, 1 the icon,
// 2 the colour and 5 the text.
TEST(Sticky, ReadsItsConfigurationLenientlyAndGivesItBack) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    struct Case {
        const char* what;
        // The configuration as it is sent; the fields after it are what the note must make of it.
        // An icon of -1 means none, and an empty text means that both faces stay hidden.
        Value config;
        float scale;
        int icon, color;
        std::string text;
    };
    // An entry that cannot be used falls back by itself and does not spoil the spawn. In the
    // nonsense row "big" gives scale 1, "star" gives icon -1, colour 99 gives 0, and the number 3
    // in the text's place gives no text, which is just what no configuration at all gives.
    const Case cases[] = {
        {"whole", Value::Array{0.5, 2, 3, "7", "en", "Buy milk", Value()}, 0.5f, 2, 3, "Buy milk"},
        {"numbers of another kind", Value::Array{int64_t(2), 1.0, 2.0, Value(), Value(), Value(), Value()}, 2, 1, 2,
         ""},
        {"nonsense", Value::Array{"big", "star", 99, 1, 2, 3}, 1, -1, 0, ""},
        {"none", Value(), 1, -1, 0, ""},
    };
    for (const Case& each : cases) {
        // The notes of earlier rows stay in the room, so each pass adds one more to the count that
        // the helper compares.
        const Ref<ToolSticky> note = Spawn(sim, host, each.config);
        ASSERT_TRUE(note) << each.what;
        // The checks are on the note as it stands some time after its arrival, not on its first
        // frame.
        sim.Run(2.5s);
        EXPECT_NEAR(host.Ask([&] { return note->GetNode().LossyScale().x; }), each.scale, 1e-5f) << each.what;
        EXPECT_EQ(host.Ask([&] { return note->activeIcon; }), each.icon) << each.what;
        EXPECT_EQ(host.Ask([&] { return note->activeColor; }), each.color) << each.what;
        EXPECT_EQ(Shown(host, note->textField_A), each.text.empty() ? "(hidden)" : each.text) << each.what;
        EXPECT_EQ(Shown(host, note->textField_B), each.text.empty() ? "(hidden)" : each.text) << each.what;
        const Value saved = host.Ask([&] { return note->GetConfig(); });
        // The size is fixed whatever came in: the nonsense row sent six entries and the last row
        // none, yet both give back a full array. The indexing below relies on it.
        ASSERT_EQ(saved.Size(), ToolSticky::kConfigSize) << each.what;
        EXPECT_NEAR(saved.AsArray()[0].ToDouble(), each.scale, 1e-5) << each.what;
        // Compared as doubles, so it does not matter which kind of number the note writes.
        EXPECT_EQ(saved.AsArray()[1].ToDouble(), each.icon) << each.what;
        EXPECT_EQ(saved.AsArray()[2].ToDouble(), each.color) << each.what;
        // A note without a text saves null and not an empty string, so reading its own
        // configuration again leaves it without a text.
        EXPECT_EQ(saved.AsArray()[5], each.text.empty() ? Value() : Value(each.text)) << each.what;
        EXPECT_TRUE(saved.AsArray()[6].IsNull());
    }
}

// The spawn data and the room's state are made to differ on purpose, so the test can tell which of
// the two a late client ends up with. The later parts use the same two notes for icon toggling and
// for the change of owner.
TEST(Sticky, ANewcomerGetsTheRoomsCurrentStateAndChangesNothingOfIt) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    // The order of these two spawns matters: further down the newcomer's copies are picked as the
    // front and the back of its list.
    const Ref<ToolSticky> plain = Spawn(sim, host, Value::Array{1, -1, 0, Value(), Value(), Value(), Value()});
    const Ref<ToolSticky> saved = Spawn(sim, host, Value::Array{1, 1, 2, "1", "en", "As saved", Value()});
    ASSERT_TRUE(plain && saved);
    host.Ask([&] {
        // From here the note's spawn data says "As saved" with colour 2, while the room says "As
        // it is now" with colour 3. The icon is left at 1, so it must survive unchanged.
        saved->TextUpdate("As it is now");
        saved->colorButtons[3].button->Press();
        return 0;
    });
    sim.Run(1s);

    // The newcomer builds the note from its spawn data, which still has the saved text: it shows the master's.
    Client& user = sim.Enter("user", "Studio");
    // Both notes must be there before front and back can be told apart; the run after it leaves
    // time for the state to arrive over the spawn data.
    ASSERT_TRUE(sim.RunUntil([&] { return user.FindAll<ToolSticky>().size() == 2; }, 5s));
    sim.Run(3s);
    const Ref<ToolSticky> seen = user.FindAll<ToolSticky>().back(), blank = user.FindAll<ToolSticky>().front();
    // The host is checked along with the newcomer, since an entry that wrote the spawn data back
    // into the room would show on the host's copy.
    for (const Client* client : {&host, &user}) {
        const Ref<ToolSticky> note = client == &host ? saved : seen;
        EXPECT_EQ(Shown(*client, note->textField_A), "As it is now") << client->Profile();
        EXPECT_EQ(Shown(*client, note->textField_B), "As it is now") << client->Profile();
        EXPECT_EQ(client->Ask([&] { return note->activeColor; }), 3) << client->Profile();
        EXPECT_EQ(client->Ask([&] { return note->activeIcon; }), 1) << client->Profile();
    }
    // A note that never had a text reaches it as "0", "De" and nothing, and shows no text.
    const auto data = user.Ask([&] { return blank->CurrentData(); });
    ASSERT_TRUE(data);
    EXPECT_EQ(std::tie(data->Id, data->Language, data->Text), std::make_tuple("0", "De", ""));
    EXPECT_EQ(Shown(user, blank->textField_A), "(hidden)");

    // Choosing the icon that the note carries takes it off, for both.
    user.Ask([&] {
        // The note carries icon 1, so pressing button 1 again clears it to -1 instead of setting
        // it.
        seen->iconButtons[1].button->Press();
        return 0;
    });
    // The press was on the user's copy and the wait is on the host's, so this passes only when the
    // change has crossed the relay.
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([&] { return saved->activeIcon; }) == -1; }, 2s));
    EXPECT_EQ(user.Ask([&] { return seen->activeIcon; }), -1);
    user.Ask([&] {
        // With no icon set, a press sets one: the toggle goes from -1 to 3, and again it must
        // reach the host.
        seen->iconButtons[3].button->Press();
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([&] { return saved->activeIcon; }) == 3; }, 2s));

    // A note whose owner leaves is the room's afterwards.
    const Ref<relay::View> view = user.Ask([&] { return seen->GetView(); });
    user.Ask([&] {
        view->RequestOwnership();
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([&] { return view->AmOwner(); }); }, 2s));
    const int userActor = user.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    // The host has to know the user as owner before the user is killed. Otherwise the last wait
    // could be met by the owner it had from before the request, and would prove nothing.
    ASSERT_TRUE(
        sim.RunUntil([&] { return host.Ask([&] { return saved->GetView()->OwnerActor(); }) == userActor; }, 2s));
    // Killed rather than led out of the room, so the others have to notice the loss themselves;
    // hence the long wait that follows.
    user.Kill();
    ASSERT_TRUE(sim.RunUntil(
        [&] { return host.Ask([&] { return saved->GetView()->OwnerActor(); }) == relay::kRoomActor; }, 20s));
}

// Two texts race to the newcomer: the user's edit, which is newer, and the slow master's answer,
// which still has the old one. The newer must win whichever comes last.
TEST(Sticky, ANewcomerKeepsATextWrittenAsItCameOverTheSlowMastersOlderOne) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    Client& user = sim.Enter("user", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value::Array{1, -1, 0, Value(), Value(), Value(), Value()}, {&user});
    ASSERT_TRUE(note);
    // The comma expression gives the call an int to return, whatever TextUpdate itself returns.
    host.Ask([&] { return note->TextUpdate("dictated"), 0; });
    sim.Run(1s);

    // The master's link is slow: it tells the newcomer the text before the user's change has reached it.
    host.device->delay = 0.5;
    // Logging in and poking the tile are done apart from waiting for the room, so the test can act
    // while the entry is still under way.
    Client& owner = sim.LogIn("owner");
    owner.PokeTile("Studio");
    // The edit must fall after the newcomer has joined the relay room but before its entry is
    // complete. Made earlier, it would no longer race with the master's answer.
    ASSERT_TRUE(sim.RunUntil([&] { return owner.Ask([] { return relay::Client::Current().InRoom(); }); }, 20s));
    const Ref<ToolSticky> written = user.FindAll<ToolSticky>().back();
    // The host's copy hears of this only after its delay, so what it tells the newcomer until then
    // is still "dictated".
    user.Ask([&] { return written->TextUpdate("dictated 12:30"), 0; });
    sim.AwaitRoom(owner);
    sim.Run(3s);
    const Ref<ToolSticky> seen = owner.FindAll<ToolSticky>().back();
    EXPECT_EQ(Shown(owner, seen->textField_A), "dictated 12:30");
    // The slow master too must end on the newer text, so all agree and not just the newcomer.
    EXPECT_EQ(Shown(host, note->textField_A), "dictated 12:30");
}

// The newcomer is told the note's state twice: by the new master in time, and by the old one long
// after, with a text that has been overtaken. The late answer must not undo the edit made in
// between.
TEST(Sticky, ANewcomerKeepsTheEditsSinceItsEntryOverWhatAMasterThatFrozeAsItCameTellsItLater) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    Client& user = sim.Enter("user", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value::Array{1, -1, 0, Value(), Value(), Value(), Value()}, {&user});
    ASSERT_TRUE(note);
    host.Ask([&] { return note->TextUpdate("dictated ship it"), 0; });
    sim.Run(1s);

    // The master stands still as the newcomer comes in; the room's next master tells it how the note stands, and the
    // text is changed. The old master, awake again, hears of the entry only then, and tells it what it knew.
    Client& owner = sim.LogIn("owner");
    // Frozen before the tile is poked, so the host cannot answer the entry and its knowledge stops
    // at "dictated ship it".
    host.frozen = true;
    owner.PokeTile("Studio");
    sim.AwaitRoom(owner);
    // The user has to have taken over as master, since it is the one that must answer the newcomer
    // while the host stands still.
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([] { return relay::Client::Current().IsMaster(); }); }, 30s));
    // Leaves time for the new master's answer to arrive, so that the text change after it is an
    // edit since the entry and not part of that answer.
    sim.Run(2s);
    const Ref<ToolSticky> written = user.FindAll<ToolSticky>().back();
    user.Ask([&] { return written->TextUpdate("dictated plan"), 0; });
    sim.Run(1s);
    // Only now does the host go on, with its old text. The three seconds after this are for its
    // late answer to reach the newcomer and for the host to catch up.
    host.frozen = false;
    sim.Run(3s);
    const Ref<ToolSticky> seen = owner.FindAll<ToolSticky>().back();
    // All three copies are compared, the old master's included: it must take over the edit it
    // slept through.
    for (const auto& [client, copy] : {std::pair{&owner, seen}, {&user, written}, {&host, note}})
        EXPECT_EQ(Shown(*client, copy->textField_A), "dictated plan") << client->Profile();
}

// No answer comes from the first master, so the newcomer depends on the second one to bring text,
// colour and icon. Each is set to something other than in the spawn data, so a note built from
// that alone would fail.
TEST(Sticky, OneWhoseEntryTheMasterNeverAnsweredGetsTheNoteFromTheNextMaster) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    Client& user = sim.Enter("user", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value::Array{1, -1, 0, Value(), Value(), Value(), Value()}, {&user});
    ASSERT_TRUE(note);
    host.Ask([&] {
        note->TextUpdate("dictated plan");
        note->colorButtons[2].button->Press();
        note->iconButtons[1].button->Press();
        return 0;
    });
    // The user is the only one left who knows the state once the host is gone, so the changes must
    // have reached it by then.
    sim.Run(1s);

    // The master is gone as the newcomer comes in, before it could tell it how the note stands.
    Client& owner = sim.LogIn("owner");
    owner.PokeTile("Studio");
    // Killed right after the poke and before the wait for the room, so the entry is still open
    // when the master disappears.
    host.Kill();
    sim.AwaitRoom(owner);
    // The room's mastership must have passed to the user before its answer can be expected; the
    // two seconds after it are for that answer.
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([] { return relay::Client::Current().IsMaster(); }); }, 20s));
    sim.Run(2s);
    const Ref<ToolSticky> seen = owner.FindAll<ToolSticky>().back();
    EXPECT_EQ(Shown(owner, seen->textField_A), "dictated plan");
    EXPECT_EQ(owner.Ask([&] { return seen->activeColor; }), 2);
    EXPECT_EQ(owner.Ask([&] { return seen->activeIcon; }), 1);
    // What the newcomer got is set, not toggled: another answer changes nothing.
    owner.Ask([&] {
        // Asks for the state a second time by hand. If the answer were applied like a press of the
        // icon button, icon 1 on a note that has icon 1 would become -1.
        seen->GetView()->Call(relay::Target::Master, "_stateAsked");
        return 0;
    });
    sim.Run(1s);
    EXPECT_EQ(owner.Ask([&] { return seen->activeIcon; }), 1);
}

TEST(Sticky, ASavedParentTakesTheNoteBackAndNewcomersSeeItThere) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    // The board is placed without a rotation, so a place under it is found by plain addition: the
    // note belongs at (0.6, 1.45, -1.63).
    const Vec3 boardAt{0.5f, 1.4f, -1.6f};
    // The board must exist before the note is restored, because the note names it by the id and
    // the name read from it below.
    const Ref<scene::Node> board = host.Ask([&] {
        model::SpawnInfo request{.tool = objects::kSnapBoardTemplate, .senderId = 1};
        request.SetPose({boardAt});
        return tooling::ToolManager::ParseSpawnData(request);
    });
    ASSERT_TRUE(board);
    sim.Run(1s);
    // As a restore has it: the parent by its tool id and its name, and the place under it.
    const model::ParentInfo parent{
        .parentId = host.Ask([&] { return board->Get<room::ToolInstance>()->toolInstanceId; }),
        .parentName = host.Ask([&] { return board->name; }),
        .localPosition = {0.1f, 0.05f, -0.03f},
        .localEulerRotation = {0, 0, 10},
        .localScale = Vec3(1)};
    host.Ask([&] {
        model::SpawnInfo request{.tool = ToolSticky::kTemplate,
                                 .senderId = 1,
                                 .config = Value::Array{1, -1, 0, Value(), Value(), "On the board", Value()},
                                 .parentInfo = ToJson(parent)};
        // The note's own pose is half a metre above the board, well away from its saved place.
        // Finding it at the saved place therefore shows that the parent was applied and not just
        // the pose.
        request.SetPose({boardAt + Vec3(0, 0.5f, 0)});
        return tooling::ToolManager::ParseSpawnData(request);
    });
    ASSERT_TRUE(sim.RunUntil([&] { return bool(host.Find<ToolSticky>()); }, 5s));
    sim.Run(1s);
    // This client enters when the note already hangs on the board, so it must find the place from
    // what the room tells it.
    Client& user = sim.Enter("user", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return bool(user.Find<ToolSticky>()); }, 5s));
    for (const Client* client : {&host, &user}) {
        const Ref<ToolSticky> note = client->Find<ToolSticky>();
        EXPECT_TRUE(sim.RunUntil(
            [&] {
                return client->Ask(
                    [&] { return Distance(note->GetNode().Position(), boardAt + Vec3(0.1f, 0.05f, -0.03f)) < 0.01f; });
            },
            5s))
            << client->Profile();
    }
    // The position alone could be right by chance; this makes sure that the note really is a child
    // of that board's node. The node is the host's own, so only the host's note is compared with
    // it.
    EXPECT_EQ(host.Ask([&] { return host.Find<ToolSticky>()->GetNode().Parent().Get(); }), board.Get());
}

// Goes through none, one and two notes with a limit of two: the limit counts as reached at the
// count itself, not at the first note beyond it, and a deletion opens it again.
TEST(Sticky, TheLimitIsReachedAtItsCountAndTheWorkspaceSetsIt) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    // The demo workspace names none: it gets the default of a workspace.
    EXPECT_EQ(host.Ask([] { return StickyManager::StickyLimit(); }), 200);
    // StickyLimit gives a reference, so the limit is changed by assigning to the call. The low
    // number keeps the test to two notes.
    host.Ask([] { return StickyManager::StickyLimit() = 2; });
    EXPECT_FALSE(host.Ask(StickyManager::IsLimitReached));
    ASSERT_TRUE(Spawn(sim, host, Value()));
    EXPECT_FALSE(host.Ask(StickyManager::IsLimitReached));
    const Ref<ToolSticky> second = Spawn(sim, host, Value());
    ASSERT_TRUE(second);
    EXPECT_TRUE(host.Ask(StickyManager::IsLimitReached));
    EXPECT_EQ(host.Ask(StickyManager::StickyCount), 2);
    host.Ask([&] {
        second->DeleteSticky();
        return 0;
    });
    // The deletion is not done at once, so the count is waited for before the limit is asked about
    // again.
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask(StickyManager::StickyCount) == 1; }, 5s));
    EXPECT_FALSE(host.Ask(StickyManager::IsLimitReached));
}

// Follows one lock from press to unlock. The lock shows in three places that must change together:
// the state, the colour and the collider.
TEST(StickNoteSource, LocksWhenLetGoUntilHalfASecondAfterThePress) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    const Ref<StickNoteSource> dispenser = host.At(kDispenser).Get<StickNoteSource>();
    const Ref<interaction::Button> button = host.At(kDispenser).Get<interaction::Button>();
    // Reads the colour from the renderer's property block, where the dispenser's own colour is
    // laid over the material.
    const auto shown = [&] {
        return host.Ask([&] {
            return host.At(kDispenser)
                .GetInChildren<graphics::Renderer>()
                ->GetPropertyBlock()
                .GetColor(graphics::kMainColor);
        });
    };
    const auto colliderOn = [&] { return host.Ask([&] { return dispenser->Get<physics::Collider>()->IsEnabled(); }); };

    host.Ask([&] {
        button->Press();
        return 0;
    });
    sim.Step();
    EXPECT_FALSE(host.Ask([&] { return dispenser->IsLocked(); })) << "it locks when it is let go";
    host.Ask([&] {
        button->Release();
        return 0;
    });
    // No step has run since the release, so the lock, its colour and the disabled collider must
    // all come from the release itself.
    EXPECT_TRUE(host.Ask([&] { return dispenser->IsLocked(); }));
    EXPECT_EQ(shown(), host.Ask([&] { return dispenser->BlockedColor(); }));
    EXPECT_FALSE(colliderOn());
    const Color free = host.Ask([&] { return dispenser->DefaultColor(); });
    // The blocked colour is the free one at half strength: a red of 0.8 would show as 0.4.
    EXPECT_NEAR(host.Ask([&] { return dispenser->BlockedColor().r; }), free.r / 2, 1e-6f);
    // Pressed directly on the button, since the collider is off while locked. The press is refused
    // with a log line.
    host.Ask([&] {
        button->Press();
        return 0;
    });
    EXPECT_TRUE(host.log.Has("Wait for new sticky"));
    // The half second is counted from the first press, and a step has already passed since then,
    // so running another 0.5 s is enough to reach the unlock.
    sim.Run(0.5s);
    EXPECT_FALSE(host.Ask([&] { return dispenser->IsLocked(); }));
    EXPECT_EQ(shown(), free);
    EXPECT_TRUE(colliderOn());
    // One note for two presses: the one made while locked has added none.
    ASSERT_TRUE(sim.RunUntil([&] { return host.FindAll<ToolSticky>().size() == 1; }, 3s));
    // A release after the unlock locks nothing.
    host.Ask([&] {
        // This is the release that belongs to the refused press, and it comes only after the
        // unlock.
        button->Release();
        return 0;
    });
    EXPECT_FALSE(host.Ask([&] { return dispenser->IsLocked(); }));

    // Moved away, the note no longer blocks the next.
    const Ref<ToolSticky> first = host.Find<ToolSticky>();
    host.Ask([&] {
        first->GetNode().SetPosition(first->GetNode().Position() + Vec3(0.5f, 0, 0));
        // The second note must come from the press alone; the button is not let go again in this
        // test.
        button->Press();
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return host.FindAll<ToolSticky>().size() == 2; }, 3s));
}

// The speech callbacks are called by hand in place of the library, so starts, stops and errors can
// come in whatever order the test needs.
TEST(StickyNoteSpeechInput, GivesTheMenuBackOnlyTheCloseTimesItTookAndFreesTheRecordItemOnAnError) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value());
    ASSERT_TRUE(note);
    const Ref<StickyNoteSpeechInput> speech = note->Get<StickyNoteSpeechInput>();
    const Ref<widgets::MenuView> menu = host.Ask([&] { return note->GetNode().GetInChildren<widgets::MenuView>(); });
    const auto closeTimes = [&] {
        return host.Ask([&] { return std::pair{menu->noInteractionCloseTime, menu->autoCloseTime}; });
    };
    // Kept before anything is recorded, as the values that the menu must have again after each
    // stop.
    const std::pair<float, float> own = closeTimes();

    // A start that the library refuses reports a stop, and nothing was saved to give back.
    host.Ask([&] {
        speech->OnRecordingStopped();
        return 0;
    });
    // A stop without a start must leave the menu alone. Giving back times that were never taken
    // would overwrite its own with empty ones.
    EXPECT_EQ(closeTimes(), own);
    host.Ask([&] {
        speech->OnRecordingStarted();
        return 0;
    });
    // Both times are raised to 999, so the menu stays open for as long as somebody may be
    // dictating.
    EXPECT_EQ(closeTimes(), std::pair(999.f, 999.f));
    EXPECT_TRUE(host.Ask([&] { return speech->IsRecording(); }));
    // Nobody stops it: 30 s on, it asks to stop, which disables the record item until the stop comes.
    sim.Run(29.5s);
    EXPECT_FALSE(host.Ask([&] { return speech->buttonRecordingAbstract->Disabled(); }));
    sim.Run(0.6s);
    EXPECT_TRUE(host.Ask([&] { return speech->buttonRecordingAbstract->Disabled(); }));
    host.Ask([&] {
        // The request alone has not ended the recording. Only this report gives the menu its times
        // back and enables the item.
        speech->OnRecordingStopped();
        return 0;
    });
    EXPECT_EQ(closeTimes(), own);
    EXPECT_FALSE(host.Ask([&] { return speech->buttonRecordingAbstract->Disabled(); }));

    // The press disables the record item; an error gives it back, marked.
    host.Ask([&] {
        speech->StartRecording();
        return 0;
    });
    EXPECT_TRUE(host.Ask([&] { return speech->buttonRecordingAbstract->Disabled(); }));
    host.Ask([&] {
        // An error comes here instead of a start, so the item would stay disabled for good if only
        // a stop could enable it.
        speech->OnError("no microphone");
        return 0;
    });
    EXPECT_FALSE(host.Ask([&] { return speech->buttonRecordingAbstract->Disabled(); }));
    EXPECT_EQ(host.Ask([&] { return speech->buttonRecordingAbstract->CurrentState(); }),
              MenuViewItemAbstract::StateEnum::Error);
    // The error also reaches the log as an exception; it is named here as one that this test
    // brings about on purpose.
    host.log.ExpectException("no microphone");
}

// One button has two possible ways to dictate. With a speech input on the note the click must go
// there and the note's own session must not start as well, or both would record at once.
TEST(StickyNoteSpeechInput, TakesTheRecordButtonFromTheNoteWhoseOwnSessionsServeANoteWithoutOne) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value());
    ASSERT_TRUE(note);
    const auto dictating = [&] {
        return host.Ask([] {
            const Ref<voice::dictation::InputManager> manager = voice::dictation::InputManager::Instance();
            // With no manager there is no dictation either, so both cases come out as null.
            return manager ? manager->Current() : nullptr;
        });
    };
    const Ref<StickyNoteSpeechInput> speech = note->Get<StickyNoteSpeechInput>();
    host.Ask([&] {
        note->buttonRecording->OnClick();
        return 0;
    });
    // The disabled record item shows that the speech input took the click; the two checks after it
    // show that the note's own way stayed idle.
    EXPECT_TRUE(host.Ask([&] { return speech->buttonRecordingAbstract->Disabled(); }));
    EXPECT_EQ(dictating(), nullptr);
    EXPECT_FALSE(host.Ask([&] { return note->IsRecording(); }));

    // A note without a speech input dictates through its own sessions.
    const Ref<ToolSticky> bare = host.Ask([] {
        scene::Node& root = scene::Node::Create("Bare note");
        const Ref<interaction::Button> record = root.AddChild("Record").Add<interaction::Button>();
        // The button is put in through the callback given to Add, so the note has it while it is
        // being set up; it has no speech input that could take the click.
        return Ref<ToolSticky>(root.Add<ToolSticky>([&](ToolSticky& each) { each.buttonRecording = record; }));
    });
    host.Ask([&] {
        bare->buttonRecording->OnClick();
        return 0;
    });
    // The cast makes both sides the same pointer type. A note has several bases, so its address as
    // a dictation target may differ from that of the note.
    EXPECT_EQ(dictating(), static_cast<voice::dictation::IDictationTarget*>(bare.Get()));
    EXPECT_TRUE(host.Ask([&] { return bare->IsRecording(); }));
}

TEST(StickyNoteSpeechInput, TypesOnTheLineFromThePanelsKeyButtonForEverybody) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    Client& user = sim.Enter("user", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value(), {&user});
    ASSERT_TRUE(note);
    const Ref<ToolSticky> seen = user.Find<ToolSticky>();
    // A line as a dictation leaves it.
    host.Ask([&] {
        auto& page = *note->Get<StickyNoteSpeechInput>()->textPage;
        // Written as a command on the page, so it takes the way of a dictated line and not that of
        // TextUpdate.
        page.DoCommand(std::make_shared<voice::WriteCommand>(page, std::make_shared<voice::TextObject>("Buy milk")));
        return 0;
    });
    // Waiting on the other client's copy shows that the line went out to the room. The page ends
    // each line with a line break, hence the one in the expected text.
    ASSERT_TRUE(sim.RunUntil([&] { return Shown(user, seen->textField_B) == "Buy milk\n"; }, 3s));

    host.StandBefore(note->GetNode(), 0.5f);
    // The panel's key button is used by pointing at it, so the menu has to be opened first. The
    // hand is then rested and the menu given time before the key is looked for.
    host.Poke(*note->GetNode().Find("MenuButton"));
    host.RestHand();
    host.Wait(0.8f);
    const Ref<scene::Node> key = host.Ask([&] { return note->GetNode().FindDeep("Key"); });
    const auto typing = [&] {
        return host.Ask([] { return voice::InputManager::Instance()->KeyboardHandler()->Current() != nullptr; });
    };
    host.PointAndClick(host.Ask([&] { return key->Position(); }));
    host.Wait(0.2f);
    // Typing must have begun before a character is sent, otherwise the full stop would have no
    // line to go to.
    ASSERT_TRUE(typing());
    host.Type(".");
    // The character lands at the end of the line but before its line break: "Buy milk\n" becomes
    // "Buy milk.\n", and the other client sees it.
    EXPECT_TRUE(sim.RunUntil([&] { return Shown(user, seen->textField_A) == "Buy milk.\n"; }, 3s))
        << Shown(user, seen->textField_A);
    // The same button now ends the typing.
    host.PointAndClick(host.Ask([&] { return key->Position(); }));
    host.Wait(0.2f);
    EXPECT_FALSE(typing());
}

TEST(StickyPictureTest, HandsANoteItsSampleVideoAfterFiveSecondsAndTakesItBackFifteenLater) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value());
    ASSERT_TRUE(note);
    const Ref<drawing::StickyNoteMediaDisplay> display = note->Get<drawing::StickyNoteMediaDisplay>();
    // Added only once the note is there, so the five seconds count from this line and not from the
    // start of the room.
    host.Ask([&] { return &note->GetNode().Add<drawing::StickyPictureTest>(); });
    sim.Run(4.9s);
    EXPECT_FALSE(host.Ask([&] { return display->IsMediaVisible(); }));
    // 4.9 s and 0.2 s make 5.1 s, just past the hand-over; the 15 s further down make 20.1 s, just
    // past the taking back.
    sim.Run(0.2s);
    EXPECT_TRUE(host.Ask([&] { return display->IsMediaVisible(); }));
    const auto shown = host.Ask([&] { return display->ShownNode(); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->MediaType, model::MediaType::Video);
    // The path must be a whole web address built on the storage URL, not one relative to it.
    EXPECT_EQ(shown->FilePath, model::AppConfig::StorageUrl() + "/GlobalResources/Tools/videos/Valley.mp4")
        << "the note plays only from the web";
    sim.Run(15s);
    EXPECT_FALSE(host.Ask([&] { return display->IsMediaVisible(); }));
}

TEST(StickyNoteMediaDisplay, ShowsOnlyAPictureOrAVideoAndGivesThePaperBack) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    const Ref<ToolSticky> note = Spawn(sim, host, Value());
    ASSERT_TRUE(note);
    // The menu's two buttons open the lists of screenshots and of images, and a second press closes the one open.
    const Ref<media::CoverflowSpawner> lists =
        host.Ask([&] { return note->GetNode().GetInChildren<media::CoverflowSpawner>(); });
    // Reports whether a list is open after a full press and release. The half second gives the
    // list time to open or close.
    const auto press = [&](const Ref<interaction::Button>& button) {
        host.Ask([&] {
            button->Press();
            button->Release();
            return 0;
        });
        sim.Run(0.5s);
        return host.Ask([&] { return lists->IsMediaListAttached(); });
    };
    EXPECT_TRUE(press(note->buttonBrowserImagesAll));
    EXPECT_TRUE(press(note->buttonBrowserScreenshotsAll)) << "another type replaces the list";
    // The type decides: pressing for the type already open closes the list, while pressing for the
    // other kept one open.
    EXPECT_FALSE(press(note->buttonBrowserScreenshotsAll));

    const Ref<drawing::StickyNoteMediaDisplay> display = note->Get<drawing::StickyNoteMediaDisplay>();
    const auto detail = [&] {
        return host.Ask([&] { return note->stickyRenderer->GetPropertyBlock().GetTexture("_DetailAlbedoMap"); });
    };
    // Hands the nodes over in one container, as a chosen list entry would be, and tells whether
    // the note shows media afterwards.
    const auto show = [&](std::vector<std::shared_ptr<model::MediaNode>> nodes) {
        host.Ask([&] {
            model::MediaContainer container;
            container.AddMedia(nodes);
            display->SetMediaToDisplay(container, false);
            return 0;
        });
        return host.Ask([&] { return display->IsMediaVisible(); });
    };

    EXPECT_FALSE(show({}));
    EXPECT_TRUE(host.log.Has("Media Container is empty, please submit at least one element"));
    // A plain node has neither the image nor the video type, so it is remembered as the display's
    // node but nothing becomes visible.
    auto text = std::make_shared<model::MediaNode>();
    EXPECT_FALSE(show({text}));
    EXPECT_EQ(host.Ask([&] { return display->ShownNode(); }), text) << "kept, not shown";
    auto picture = std::make_shared<model::ImageNode>("Workspaces/studio/images/none.jpg");
    picture->MediaType = model::MediaType::Image;
    // With two elements the first is shown and the second left out, with a log line. The order in
    // the container therefore matters.
    EXPECT_TRUE(show({picture, text}));
    EXPECT_TRUE(host.log.Has("Sticky is not able to process multiple Elements"));
    EXPECT_EQ(host.Ask([&] { return display->ShownNode(); }), picture);

    // What a loaded picture does to the note, and what hiding gives back.
    const auto loaded = std::make_shared<graphics::Texture>(graphics::Image::Filled(4, 2, kWhite), true);
    host.Ask([&] {
        // Called on the note directly with a texture made here, so the test does not depend on a
        // picture being loaded.
        note->SetMaterialAlbedo(loaded);
        note->AdjustAspectRatio(1, 0.5f, 0, 0.25f);
        return 0;
    });
    EXPECT_EQ(detail(), loaded);
    EXPECT_EQ(host.Ask([&] { return note->stickyRendererLow->GetPropertyBlock().GetTexture("_DetailAlbedoMap"); }),
              loaded)
        << "both faces change together";
    host.Ask([&] {
        display->HideMedia();
        return 0;
    });
    EXPECT_FALSE(host.Ask([&] { return display->IsMediaVisible(); }));
    EXPECT_EQ(detail(), note->OriginalAlbedoTexture());
    // Without this the comparison before it would also hold if both textures were null.
    EXPECT_TRUE(detail());
}

TEST(Sticky, ThePadHandsOutANoteThatSnapsOntoABoard) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    Client& user = sim.Enter("user", "Studio");
    const Ref<scene::Node> sheet = host.FindNode("StudioTools/Sticky Pad/NoteSpawner");
    ASSERT_TRUE(sheet);
    host.StandBefore(*sheet, 0.45f);
    // The fingertip is held three centimetres above the sheet, near enough for the grip that
    // follows to take hold of it.
    host.MoveFingertipTo(host.Ask([&] { return sheet->Position(); }) + kUp * 0.03f);
    host.Wait(0.2f);
    host.Press(Button::Grip);
    host.Wait(0.5f);
    ASSERT_TRUE(sim.RunUntil([&] { return host.Find<ToolSticky>() && user.Find<ToolSticky>(); }, 5s));
    const Ref<ToolSticky> note = host.Find<ToolSticky>();
    // The note must already be in the hand when the board is brought up, because it is moved by
    // moving the hand.
    ASSERT_TRUE(
        sim.RunUntil([&] { return host.Ask([&] { return note->Get<toolkit::Interactable>()->IsGrabbed(); }); }, 3s));

    // Brought to a board, it lands on it for both.
    const Vec3 boardAt = host.Ask([&] { return host.At("Head").PointToWorld({0, 0, 0.9f}); });
    host.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        model::SpawnInfo request{.tool = objects::kSnapBoardTemplate, .senderId = uint8_t(relay.Me().ActorNumber())};
        // The board takes the head's rotation and stands 0.9 m in front of it, so moving the hand
        // along the head's forward direction leads straight to it.
        request.SetPose({boardAt, host.At("Head").Rotation()});
        tooling::ToolManager::SpawnViaMaster(request);
        return 0;
    });
    sim.Run(1s);
    const Ref<objects::SnappableObject> snappable = note->Get<objects::SnappableObject>();
    // Measured from where the snapping ray starts and shortened by 4.5 cm, so the note stops just
    // before the board: at a distance of 0.5 m the hand moves 0.455 m.
    const float reach = host.Ask([&] { return Distance(snappable->rayOrigin->Position(), boardAt) - 0.015f - 0.03f; });
    host.MoveHandBy(host.Ask([&] { return host.At("Head").Forward(); }) * reach);
    sim.Run(0.5s);
    // The note is let go in front of the board, and the time after it is for the snap to finish
    // and to reach the other client.
    host.Release();
    sim.Run(1.5s);
    EXPECT_TRUE(host.Ask([&] { return snappable->IsSnapped; }));
    EXPECT_TRUE(user.Ask([&] { return user.Find<ToolSticky>()->Get<objects::SnappableObject>()->IsSnapped; }));

    // At the room's limit the pad hands out nothing.
    host.Ask([] { return StickyManager::StickyLimit() = 1; });
    host.RestHand();
    host.StandBefore(*sheet, 0.45f);
    host.MoveFingertipTo(host.Ask([&] { return sheet->Position(); }) + kUp * 0.03f);
    host.Wait(0.2f);
    host.Press(Button::Grip);
    host.Wait(0.5f);
    host.LetGo(Button::Grip);
    sim.Run(1s);
    // Both clients are counted, since a note made on one side only would also be wrong.
    EXPECT_EQ(host.FindAll<ToolSticky>().size(), 1u);
    EXPECT_EQ(user.FindAll<ToolSticky>().size(), 1u);

    // The pad's delete button throws it away on this client alone.
    host.Ask([&] {
        sheet->Parent()->Find("Delete")->Get<interaction::Button>()->Press();
        return 0;
    });
    sim.Run(0.2s);
    EXPECT_FALSE(host.FindNode("StudioTools/Sticky Pad"));
    EXPECT_TRUE(user.FindNode("StudioTools/Sticky Pad"));
}

}  // namespace
}  // namespace atrium::test
