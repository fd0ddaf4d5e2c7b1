// A worked example of the runtime: a component, its template, and a test that drives them.

#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Tween.h"
#include "tests/stage/Stage.h"

namespace atrium::scene {
namespace {

using namespace test;

/// A door that swings open and falls shut again by itself.
class Door : public Component {
public:
    Event<bool> OnSwung;
    Ref<Node> leaf;
    float swingSeconds = 0.5f;
    float staysOpenSeconds = 3;

    void Open() {
        // Calls of the same name stack, so without this a second `Open` would leave the first
        // closing time in force.
        CancelCalls("close");
        // The time counts from the call, not from the end of the swing: with the defaults the door
        // starts to close at 3 s and is shut at 3.5 s.
        CallAfter("close", staysOpenSeconds, {this, [this] { _swing(false); }});
        _swing(true);
    }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(leaf, swingSeconds, staysOpenSeconds); }

private:
    Task<> _swing(bool open) {
        co_await TweenLocalRotation(*leaf, Euler(0, open ? 90 : 0, 0), swingSeconds);
        OnSwung(open);
    }
};

void BuildDoor(Node& root) {
    auto& door = root.Add<Door>();
    door.leaf = root.AddChild("Leaf", {-0.45f, 0, 0});
}

void Register() {
    RegisterComponent<Door>("Door");
    RegisterTemplate("Furniture/Door", BuildDoor);
}

TEST(Example, DoorOpensAndFallsShut) {
    Stage stage;
    Register();
    Ref<Door> door = Instantiate(FindTemplate("Furniture/Door")).Get<Door>();
    std::vector<bool> swings;
    door->OnSwung.Add([&](bool open) { swings.push_back(open); });

    door->Open();
    stage.Run(1s);
    // At 1 s the half-second swing is over and closing is 2 s away, so the leaf stands at its full
    // 90 degrees.
    EXPECT_LT(Distance(door->leaf->Forward(), kRight), 1e-5f);

    stage.Run(3s);
    // At 4 s in all, both swings have ended and each has reported once.
    EXPECT_EQ(swings, (std::vector{true, false}));
}

TEST(Example, DoorThatIsDestroyedInMidSwingTellsNobody) {
    Stage stage;
    Ref<Door> door = Build("Door", BuildDoor).Get<Door>();
    door->OnSwung.Add([] { ADD_FAILURE(); });

    door->Open();
    // The opening swing and the closing call are both pending here; neither may reach the listener
    // in the 5 s that follow.
    door->GetNode().Destroy();
    stage.Run(5s);
    EXPECT_FALSE(door);
}

}  // namespace
}  // namespace atrium::scene
