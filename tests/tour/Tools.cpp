/*
 * Takes one user round the studio in a single simulation, changing the room on the way and saving
 * a picture at each halt. What one step puts in the room stays for the later ones, so the order of
 * the steps decides what the pictures show. Tools come into the slots in two ways: by a direct
 * call on the slot's selector, or by a poke at its button.
 */
#include "foundation/session/MessageFactory.h"
#include "tests/tour/Tour.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::tour {

void Tools(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host");
    user.StandAt({0, 0, -2.5f});
    user.LookAt({-0.6f, 1.3f, 0});
    // Queued before the first wait, so that the message has a second to come up for the arrival
    // picture.
    session::MessageQueue::Current().QueueMessage(
        session::MessageFactory::CreateMessage(model::StatusMessageObject::kConsent, "House rules",
                                               "<p>This room is <strong>saved</strong> for next time.</p>", 2));
    user.Wait(1);
    user.Screenshot(album.Next("arrival"));

    // The icons are switched on from the controls first; the user then goes to their stand and
    // works the watch there, so one picture holds both.
    user.Poke("Controls/Icons");
    user.StandBefore(user.At("ShapeStand/Icons"), 1.1f);
    test::LookAtWatch(user);
    user.Poke("WristWatch/Face");
    // The menu needs this time to open before its Exit item can be poked.
    user.Wait(0.6f);
    user.Poke("WristWatch/Menu/Items/Exit");
    user.Wait(0.6f);
    user.Screenshot(album.Next("icons-and-watch"));
    // Looking at the watch brought the left hand up, and it would stay in the views that follow.
    user.RestHand(test::Side::Left);

    // Filled directly, without the user's hands; the selector takes the tool's enum value as a
    // plain int.
    tooling::ToolManager::GetToolSelectorById("Front")->SpawnTool(0, true, int(model::ToolEnum::ViewingPlatform));
    scene::Node& slot = tooling::ToolManager::GetToolSelectorById("Right")->GetNode();
    user.StandBefore(slot, 0.9f);
    // Here the slot's own button is poked, so the picture shows what it brings up for a user.
    user.Poke(*slot.Find("btn_AddNewTool"));
    user.LookAt(slot.Position() + Vec3(-0.3f, 0.1f, 0.3f));
    user.Wait(1);
    user.Screenshot(album.Next("slot"));

    // A screen in the left slot, seen from the lounge that it is turned to and from the middle of the hall, where it
    // hides neither the shelf and the symbol wall nor the workshop's gate.
    tooling::ToolManager::GetToolSelectorById("Left")->SpawnTool(0, true, int(model::ToolEnum::Display));
    user.StandAt({-4.9f, 0, 3.6f});
    user.LookAt({-4.5f, 1.4f, 1.15f});
    user.Wait(1);
    user.Screenshot(album.Next("left-slot"));
    user.StandAt({0.3f, 0, 0.4f});
    user.LookAt({-4.5f, 1.1f, 1.2f});
    user.Wait(0.3f);
    user.Screenshot(album.Next("left-slot-from-the-hall"));

    user.StandAt({1.8f, 0, 1.6f});
    user.LookAt({1.8f, 0.8f, 4.3f});
    user.Wait(0.5f);
    user.Screenshot(album.Next("music"));
    user.StandAt({-0.4f, 0, 2.5f});
    user.LookAt({-1.5f, 1.9f, 5.9f});
    user.Wait(0.5f);
    user.Screenshot(album.Next("poster-and-billboard"));
    user.StandAt({0, 0, 0.6f});
    user.LookAt({-3.3f, 0.9f, 0.2f});
    user.Wait(0.5f);
    user.Screenshot(album.Next("shelf-and-box"));
    // Only the gaze turns: the user still stands at {0, 0, 0.6} from the picture before.
    user.LookAt({3.3f, 1.1f, -0.4f});
    user.Wait(0.5f);
    user.Screenshot(album.Next("weather-and-wool"));
}

}  // namespace atrium::tour
