/*
 * Runs the permission queue against a simulated system whose dialog pauses the app, and checks the
 * order and the timing of what it asks for.
 */
#include <gtest/gtest.h>

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/session/PermissionQueue.h"
#include "tests/stage/Stage.h"

namespace atrium::session {
namespace {

using namespace test;

/// A system that opens one dialog per request, and pauses the app while it is open.
struct SimulatedDialogs : core::AndroidBridge {
    bool HasPermission(std::string_view permission) override { return granted.contains(std::string(permission)); }
    void RequestPermission(std::string_view permission) override {
        asked.emplace_back(permission);
        App::Current().SetPaused(true);
    }
    /// The user answers the open dialog.
    void Answer(bool grant) {
        // The answer goes to the latest request, so there must have been one.
        if (grant) granted.insert(asked.back());
        App::Current().SetPaused(false);
    }

    std::set<std::string> granted;
    std::vector<std::string> asked;
};

TEST(PermissionQueue, AsksOneAtATimeAndSkipsWhatWasGrantedMeanwhile) {
    Stage stage;
    auto system = std::make_shared<SimulatedDialogs>();
    // Provided before the first request, so that the queue meets the simulated system and not
    // another bridge.
    Provide<core::AndroidBridge>(system);
    system->granted.insert("granted");

    PermissionQueue::RequestPermission("granted");
    PermissionQueue::RequestPermission("microphone");
    PermissionQueue::RequestPermission("camera");
    PermissionQueue::RequestPermission("camera");
    PermissionQueue::RequestPermission("location");
    EXPECT_EQ(system->asked, std::vector<std::string>{"microphone"});
    EXPECT_EQ(PermissionQueue::Current().Waiting().size(), 3u);

    system->Answer(false);
    stage.Run(1s);
    // Nothing is asked a second after the answer, and the next dialog is there 0.2 s later, so the
    // queue pauses for more than 1 s and at most about 1.2 s.
    EXPECT_EQ(system->asked.size(), 1u);
    // Granted within that pause: the queue has to look again just before it asks, and goes on to
    // "location".
    system->granted.insert("camera");
    stage.Run(0.2s);
    EXPECT_EQ(system->asked, (std::vector<std::string>{"microphone", "location"}));
    system->Answer(true);
    stage.Run(2s);
    EXPECT_TRUE(PermissionQueue::Current().Waiting().empty());
    EXPECT_FALSE(PermissionQueue::Current().IsChecking());
}

}  // namespace
}  // namespace atrium::session
