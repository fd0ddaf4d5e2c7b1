// A note from the dispenser by the meeting table takes a colour, an icon and a dictated text for everybody, comes
// back with the room, and goes for all when it is deleted in the middle of a dictation.

#include <gtest/gtest.h>

#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/input/InputManager.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Input.h"
#include "tests/harness/Simulation.h"
#include "tests/journeys/desktop/RealApps.h"
#include "tests/stage/SpeechFixtures.h"
#include "tools/drawing/notes/StickNoteSource.h"
#include "tools/drawing/notes/StickyNoteSpeechInput.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "world/tooling/save/SessionStore.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::test {
namespace {

using drawing::StickyNoteSpeechInput;
using drawing::ToolSticky;

constexpr const char* kDispenser = "StudioTools/Sticky Dispenser/Source";

/// A user whose microphone says the speech fixtures it is given.
struct Dictating {
    std::shared_ptr<FixtureMicrophone> microphone = std::make_shared<FixtureMicrophone>();
    ClientOptions Options() const {
        return {.prepare = [microphone = microphone] { Provide<audio::IMicrophone>(microphone); }};
    }
};

Ref<ToolSticky> NoteOf(const Client& client) {
    return client.Find<ToolSticky>();
}

/// What both faces of the client's note show; empty for a face that is hidden.
std::pair<std::string, std::string> Faces(const Client& client) {
    return client.Ask([&] {
        const Ref<ToolSticky> note = NoteOf(client);
        auto shown = [](const Ref<graphics::TextRenderer>& face) {
            return face && face->IsEnabled() ? face->text : std::string();
        };
        return note ? std::pair{shown(note->textField_A), shown(note->textField_B)}
                    : std::pair<std::string, std::string>();
    });
}

bool ShowsOnBothFaces(const Client& client, std::string_view words) {
    const auto [front, back] = Faces(client);
    return front.starts_with(words) && back == front;
}

/// Presses the dispenser's button from above, as a hand does.
void PressDispenser(Client& user) {
    const Vec3 top = user.At(kDispenser).Position() + Vec3(0, 0.04f, 0);
    user.Poke(top, {0, -1, 0});
    user.RestHand();
}

/// Opens the note's menu by its button, and presses one of the menu's items.
void PressInMenu(Client& user, const std::string& item) {
    const Ref<ToolSticky> note = NoteOf(user);
    const Ref<widgets::MenuView> menu = user.Ask([&] { return note->GetNode().GetInChildren<widgets::MenuView>(); });
    if (user.Ask([&] { return menu->Hidden(); })) {
        user.Poke(*note->GetNode().Find("MenuButton"));
        user.RestHand();
        user.Wait(0.6f);
    }
    user.Poke(*menu->GetNode().Find("Items/" + item));
    user.RestHand();
    user.Wait(0.6f);
}

bool IsDictating(const Client& user) {
    return user.Ask([&] {
        const Ref<ToolSticky> note = NoteOf(user);
        return note && note->Get<StickyNoteSpeechInput>()->IsRecording();
    });
}

TEST(Notes, ADispensedNoteIsColouredAndDictatedForAllKeptByTheRoomAndDeletedMidDictation) {
    Simulation sim;
    Dictating a;
    Client& host = sim.Enter("host", "Studio", a.Options());
    Client& user = sim.Enter("user", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return host.Ask([] { return voice::DissonanceHandler::isRunning(); }); }, 10s));
    host.StandBefore(host.At(kDispenser), 0.45f);

    // A press brings a note 0.2 m above the dispenser, for both; it blocks the next press until it is moved.
    PressDispenser(host);
    ASSERT_TRUE(sim.RunUntil([&] { return NoteOf(host) && NoteOf(user); }, 5s));
    const Vec3 above = host.Ask([&] { return host.At(kDispenser).Position(); }) + Vec3(0, 0.2f, 0);
    EXPECT_LT(Distance(host.Ask([&] { return NoteOf(host)->GetNode().Position(); }), above), 1e-3f);
    EXPECT_TRUE(host.Ask([&] { return host.At(kDispenser).Get<drawing::StickNoteSource>()->IsLocked(); }));
    sim.Run(0.6s);
    PressDispenser(host);
    sim.Run(1s);
    EXPECT_TRUE(host.log.Has("Other Sticky in Spawn area, aborting.."));
    EXPECT_EQ(host.FindAll<ToolSticky>().size(), 1u);

    // A colour and an icon, from the note's menu.
    host.StandBefore(NoteOf(host)->GetNode(), 0.4f);
    PressInMenu(host, "Pink");
    PressInMenu(host, "star");
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([&] { return NoteOf(user)->activeColor == 1; }); }, 3s));
    EXPECT_EQ(user.Ask([&] { return NoteOf(user)->activeIcon; }), 0);

    // A dictates; B reads it on both faces.
    PressInMenu(host, "Record");
    ASSERT_TRUE(sim.RunUntil([&] { return IsDictating(host); }, 5s));
    a.microphone->Say("coffee");
    // A phrase stands as a line once it is heard whole; before, its words show as they come.
    ASSERT_TRUE(
        sim.RunUntil([&] { return ShowsOnBothFaces(user, "i would like") && Faces(user).first.ends_with("\n"); }, 30s))
        << Faces(user).first;
    EXPECT_EQ(Faces(host), Faces(user));
    PressInMenu(host, "Record");
    ASSERT_TRUE(sim.RunUntil([&] { return !IsDictating(host); }, 5s));

    // "Key" on the panel below the note lets A type on the line, while the note still hovers over the dispenser.
    const Ref<scene::Node> key = host.Ask([&] { return NoteOf(host)->GetNode().FindDeep("Key"); });
    const std::string heard = Faces(user).first;
    host.PointAndClick(host.Ask([&] { return key->Position(); }));
    host.Wait(0.2f);
    host.Type(".");
    ASSERT_TRUE(sim.RunUntil([&] { return Faces(user).first == heard.substr(0, heard.size() - 1) + ".\n"; }, 3s))
        << Faces(user).first;
    host.PointAndClick(host.Ask([&] { return key->Position(); }));
    host.RestHand();
    const std::string first = Faces(user).first;

    // Saved, the note returns in a new session with its colour, icon and text.
    EXPECT_GT(host.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(0.5s);
    EXPECT_TRUE(Contains(WriteJson(sim.LastSave("studio", "tools")), ToolSticky::kTemplate));
    for (Client* client : {&user, &host}) client->Kill();
    sim.Run(30s);
    Client& again = sim.Enter("host", "Studio", a.Options());
    Client& other = sim.Enter("user", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return ShowsOnBothFaces(again, first) && ShowsOnBothFaces(other, first); }, 10s));
    EXPECT_EQ(other.Ask([&] { return std::pair{NoteOf(other)->activeColor, NoteOf(other)->activeIcon}; }),
              std::pair(1, 0));

    // A dictates again; C joins later and all three read the new text, not the saved one.
    ASSERT_TRUE(sim.RunUntil([&] { return again.Ask([] { return voice::DissonanceHandler::isRunning(); }); }, 10s));
    again.StandBefore(NoteOf(again)->GetNode(), 0.4f);
    PressInMenu(again, "Record");
    ASSERT_TRUE(sim.RunUntil([&] { return IsDictating(again); }, 5s));
    a.microphone->Say("thank_you");
    const auto dictatedAnew = [&](const Client& client) {
        const auto [front, back] = Faces(client);
        return front.ends_with("\n") && front != first && back == front;
    };
    ASSERT_TRUE(sim.RunUntil([&] { return dictatedAnew(other); }, 30s)) << Faces(other).first;
    const std::string second = Faces(other).first;
    Client& third = sim.Enter("guest", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return ShowsOnBothFaces(third, second); }, 10s)) << Faces(third).first;
    sim.Run(3s);
    for (const Client* client : {&again, &other, &third}) {
        EXPECT_EQ(Faces(*client).first, second) << client->Profile();
    }

    // Deleted during a dictation, it first stops the dictation, then goes for everybody.
    if (!IsDictating(again)) PressInMenu(again, "Record");
    ASSERT_TRUE(sim.RunUntil([&] { return IsDictating(again); }, 5s));
    PressInMenu(again, "Delete");
    EXPECT_TRUE(again.Ask([&] { return !NoteOf(again) || NoteOf(again)->IsDeleting(); }));
    ASSERT_TRUE(sim.RunUntil([&] { return !NoteOf(again) && !NoteOf(other) && !NoteOf(third); }, 10s));
    EXPECT_TRUE(again.log.Has("Recording stopped. Now delete sticky"));
}

TEST(Notes, ADesktopUserWritesANoteWithTheKeysWhichWriteAndDoNotWalkUntilEscape) {
    Simulation sim;
    sim.frameSeconds = 0.15;
    Client& host = TwinInTheStudio(sim, "host");
    Client& user = sim.Enter("user", "Studio");
    // The host has come up to the dispenser, and clicks it.
    const Vec3 dispenser = host.Ask([&] { return host.At(kDispenser).Position(); });
    host.Ask([&] { toolkit::Rig::PlayArea()->SetPosition(ProjectOnPlane(dispenser, kUp) + Vec3(0.9f, 0, -0.6f)); });
    sim.Run(0.5s);
    TurnTwinToward(sim, host, dispenser + Vec3(0, 0.1f, 0));
    ClickOnTwin(sim, host, host.Ask([&] { return PixelOf(host.At(kDispenser)); }));
    ASSERT_TRUE(sim.RunUntil([&] { return NoteOf(host) && NoteOf(user); }, 5s)) << "The click brought no note";
    const Ref<ToolSticky> note = NoteOf(host);
    TurnTwinToward(sim, host, host.Ask([&] { return note->GetNode().Position(); }));

    // The note's button opens its menu, whose panel's "Type" gives the note the keys.
    const auto click = [&](const char* path) {
        const Ref<scene::Node> node = host.Ask([&] { return note->GetNode().FindDeep(path); });
        ASSERT_TRUE(node && host.Ask([&] { return node->IsActive(); })) << path << " is not shown";
        ClickOnTwin(sim, host, host.Ask([&] { return PixelOf(*node); }));
    };
    click("MenuButton");
    sim.Run(0.5s);
    ASSERT_TRUE(host.Shows("Type")) << "The panel does not say how to type";
    ASSERT_NO_FATAL_FAILURE(click("Key"));
    sim.Run(0.3s);
    ASSERT_TRUE(host.Ask([] { return voice::InputManager::Instance()->KeyboardHandler()->Current() != nullptr; }));

    // Typed quickly, two keys come in a frame; W, A and D among them write, and walk nobody.
    const auto feet = [&] { return host.Ask([] { return toolkit::Rig::PlayArea()->Position(); }); };
    const Vec3 before = feet();
    const auto type = [&](std::string_view keys) {
        for (size_t at = 0; at < keys.size(); at += 2) {
            const std::string_view two = keys.substr(at, 2);
            host.Ask([&] {
                xr::Input& input = xr::Input::Current();
                for (const char key : two) input.FeedKey(xr::Key(key == ' ' ? int(xr::Key::Space) : int(key)), true);
                input.FeedText(two);
            });
            sim.Run(0.15s);
            host.Ask([&] {
                for (const char key : two)
                    xr::Input::Current().FeedKey(xr::Key(key == ' ' ? int(xr::Key::Space) : int(key)), false);
            });
            sim.Run(0.15s);
        }
    };
    type("draw a plan");
    ASSERT_TRUE(sim.RunUntil([&] { return ShowsOnBothFaces(user, "draw a plan"); }, 3s)) << Faces(user).first;
    EXPECT_EQ(Faces(host), Faces(user));
    EXPECT_LT(Distance(feet(), before), 0.01f) << "The keys walked while they wrote";

    // Escape gives the keys back to walking.
    host.Ask([] { xr::Input::Current().FeedKey(xr::Key::Escape, true); });
    sim.Run(0.3s);
    host.Ask([] { xr::Input::Current().FeedKey(xr::Key::Escape, false); });
    sim.Run(0.3s);
    type("ww");
    host.Ask([] { xr::Input::Current().FeedKey(xr::Key::W, true); });
    sim.Run(0.6s);
    host.Ask([] { xr::Input::Current().FeedKey(xr::Key::W, false); });
    sim.Run(0.3s);
    EXPECT_GT(Distance(feet(), before), 0.2f) << "W does not walk after Escape";
    EXPECT_TRUE(ShowsOnBothFaces(user, "draw a plan")) << Faces(user).first;
    EXPECT_FALSE(Contains(Faces(user).first, "ww"));
}

}  // namespace
}  // namespace atrium::test
