/*
 * Checks the signal bus by letting small listeners append their letter to one string, so that the
 * string shows who was called and in which order. The fixture registers a, b and c under "key"
 * before each test, and d is left for the tests to add. The last test uses the same bus to receive
 * the shop's results.
 */
#include <gmock/gmock.h>

#include "foundation/core/shop/QVXShop.h"
#include "foundation/core/signals/Signals.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;

struct Listener : Object {
    Listener(std::string& heard, char name) : heard(heard), name(name) {}
    void Hear() {
        heard += name;
        then();
    }
    // Builds a new callback at each call, so removal relies on comparing target and method, not on
    // keeping the callback that was added.
    Signals::Callback Callback() { return {this, &Listener::Hear}; }

    std::string& heard;
    char name;
    Action<> then;
};

struct SignalsTest : testing::Test {
    SignalsTest() {
        for (Listener* listener : {&a, &b, &c}) Signals::Add("key", listener->Callback());
    }

    Stage stage;
    std::string heard;
    Listener a{heard, 'a'}, b{heard, 'b'}, c{heard, 'c'}, d{heard, 'd'};
};

TEST_F(SignalsTest, CallsByPriorityAndThenByAgeOncePerPriority) {
    Signals::On("key", a.Callback(), SignalsPriority::Normal);
    Signals::Add("key", d.Callback(), SignalsPriority::High);
    Signals::Add("key", d.Callback(), SignalsPriority::Low);
    Signals::Dispatch("key");
    // High d comes first, then a, b and c by age, then low d. The repeated a has the priority it
    // already had and is not called twice.
    EXPECT_EQ(heard, "dabcd");

    Signals::RemoveAllListenersFromTarget(d);
    Signals::Off("key", b.Callback());
    Signals::Dispatch("key");
    Signals::RemoveAllListenersForKey("key");
    Signals::Dispatch("key");
    EXPECT_EQ(heard, "dabcdac");
}

TEST_F(SignalsTest, NestedDispatchesWaitTheirTurn) {
    // any_cast needs the exact type, here the char of '1' and '2'.
    Signals::Add("other", [&](const std::string&, const std::any& payload) { heard += std::any_cast<char>(payload); });
    a.then = [] {
        Signals::Dispatch("other", '1');
        Signals::Dispatch("other", '2');
    };
    Signals::Dispatch("key");
    // Both inner signals are sent while a is being called, yet they wait until b and c have heard
    // the outer one.
    EXPECT_EQ(heard, "abc12");
}

TEST_F(SignalsTest, ListenersMayLeaveOrThrowInMidPass) {
    a.then = [&] {
        Signals::Remove("key", b.Callback());
        throw std::runtime_error("broken");
    };
    Signals::Dispatch("key");
    Signals::Dispatch("key");
    // The first pass gives a and c, as b is removed before its turn. The second gives only c: a
    // listener that threw is not called again.
    EXPECT_EQ(heard, "acc");
}

TEST_F(SignalsTest, ShopReportsOnTheBusOnceConnected) {
    Signals::Add(QVXShop::GET_PRODUCT_SUCCESS, [&](const std::string&, const std::any& product) {
        heard += std::any_cast<QVXShopProduct>(product).name;
    });
    QVXShop::GetProductByID("7");
    EXPECT_TRUE(stage.log.Has("No API 'IQVXShopAPI' connected."));

    QVXShop::ConnectAPI(std::make_shared<QVXMagentoShopAPI>());
    QVXShop::GetProductByID("7");
    // Only the second request reaches the bus, and it does so before GetProductByID returns, as no
    // step is run.
    EXPECT_EQ(heard, "MyProduct");
}

}  // namespace

}  // namespace atrium::core
