/*
 * Carries parent orders between clients in two ways. A change made now travels as a remote call
 * and is passed on at once; the state of things already attached travels as room events addressed
 * to a single actor. Both use the nine values in the order that `Spread` lists them. Orders from
 * events are held back for a moment and spread over frames, then leave through `OnParentReceived`
 * like the others.
 */
#include "world/room/parenting/VRParentSyncPhoton.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/App.h"
#include "platform/relay/Client.h"
#include "world/room/parenting/VRParentContainer.h"

namespace atrium::room {

namespace events = model::PhotonEvents;

namespace {

// Must match the number of values in `Spread`. It is also the index at which an array update holds
// its row count, right after the columns 0 to 8.
constexpr size_t kOrderSize = 9;
constexpr double kDeliveryDelay = 0.4;
constexpr size_t kOrdersPerFrame = 10;
/// A newcomer learns a tool's id a second after it learns where the tool hangs.
constexpr double kIdentityPatience = 2;

/// Calls `use` with the order's values, as they travel.
auto Spread(auto& order, auto use) {
    // This sequence is the wire format. The parameters of `Receive_Parent` follow it as well, so a
    // change here has to be made there and in all clients at once.
    return use(order.childId, order.parentId, order.parentPath, order.isParent, order.localPosition,
               order.localRotation, order.localScale, order.childType, order.parentType);
}

Value::Array Write(const ParentOrder& order) {
    return Spread(order, [](const auto&... values) { return relay::Pack(values...); });
}

/// `valueAt` gives the order's nine values by their place.
ParentOrder Read(auto valueAt) {
    ParentOrder order;
    size_t place = 0;
    // A fold over the comma runs from left to right, so the places 0 to 8 meet the values in the
    // order they were written.
    Spread(order, [&](auto&... values) { (ReadValue(valueAt(place++), values, Dialect::Wire), ...); });
    return order;
}

/// The orders of an array update, which has a column for each of the nine values.
std::vector<ParentOrder> ReadColumns(const Value& data) {
    size_t count = size_t(std::max(data.At(kOrderSize).AsInt32(), 0));
    // The row count sent is cut to the shortest column, so that no row reads past an end: a count
    // of 5 with a column of 3 gives 3 orders.
    for (size_t column = 0; column < kOrderSize; ++column) count = std::min(count, data.At(column).AsArray().size());

    std::vector<ParentOrder> orders;
    for (size_t row = 0; row < count; ++row)
        orders.push_back(Read([&](size_t place) { return data.At(place).At(row); }));
    return orders;
}

void RaiseTo(int actor, uint8_t code, Value::Array data) {
    // The receiver's number goes behind the payload, at index 9 for a single order and 10 for an
    // array update, so it shifts none of the places read above.
    data.emplace_back(actor);
    relay::Client::Current().Raise(code, std::move(data), {.receivers = relay::Receivers::Listed, .actors = {actor}});
}

}  // namespace

void VRParentSyncPhoton::OnCreate() {
    Bind(model::remote_call::kParent, &VRParentSyncPhoton::Receive_Parent);
}

void VRParentSyncPhoton::Send_Parent(const ParentOrder& order, Targets targets) {
    Spread(order, [&](const auto&... values) { Send(targets, model::remote_call::kParent, values...); });
}

void VRParentSyncPhoton::Send_FullParentUpdate(const ParentOrder& order, int targetActor) {
    RaiseTo(targetActor, events::photonParentUpdate, Write(order));
}

void VRParentSyncPhoton::Send_ArrayParentUpdate(const std::vector<ParentOrder>& orders, int targetActor) {
    std::vector<Value::Array> columns(kOrderSize);
    for (const ParentOrder& order : orders) {
        // Turns rows into columns: two orders become nine columns of two values each.
        for (size_t place = 0; Value & value : Write(order)) columns[place++].push_back(std::move(value));
    }
    Value::Array data;
    // The default order serves only to give each column its kind, which works even when there are
    // no orders. `data.size()` is the index of the column about to be added.
    for (const Value& sample : Write({})) data.push_back(Value::TypedArray(sample.GetKind(), columns[data.size()]));
    data.emplace_back(int(orders.size()));
    RaiseTo(targetActor, events::photonArrayParentUpdate, std::move(data));
}

void VRParentSyncPhoton::Receive_Parent(int childId, int parentId, std::string parentPath, bool isParent, Vec3 position,
                                        Vec3 rotation, Vec3 scale, model::VRParentObjectType childType,
                                        model::VRParentObjectType parentType) {
    OnParentReceived({childId, parentId, parentPath, isParent, position, rotation, scale, childType, parentType});
}

void VRParentSyncPhoton::OnEvent(const relay::RoomEvent& event) {
    if (event.code == events::photonArrayParentUpdate) {
        // Passed on without looking at the ids; the container's `ParseParenting` drops the orders
        // that are not its own.
        _deliver(ReadColumns(event.data));
    } else if (event.code == events::photonParentUpdate) {
        const int ownId = _childId();
        // An id of 0 is not known yet, so the order is kept and `_deliverOwn` decides later.
        if (ownId != 0 && ownId != event.data.At(0).AsInt32()) return;
        ParentOrder order = Read([&](size_t place) { return event.data.At(place); });
        if (App::Current().Options().isDebugBuild) {
            Log::Info("Full Parent Update {} to {} isParent is {}", order.childId, order.parentPath, order.isParent);
        }
        if (order.isParent) _deliverOwn(std::move(order));
    }
}

int VRParentSyncPhoton::_childId() const {
    if (Ref<VRParentContainer> container = Get<VRParentContainer>()) return container->ChildId();
    return GetView() ? GetView()->Id() : 0;
}

Task<> VRParentSyncPhoton::_deliverOwn(ParentOrder order) {
    const double deadline = Time::Now() + kIdentityPatience;
    // Ends as soon as there is an id, or when the patience runs out.
    co_await Until([&] { return _childId() != 0 || Time::Now() > deadline; });
    if (order.childId == _childId()) _deliver({order});
}

// The orders are taken by value because they must outlive the caller's while this waits.
Task<> VRParentSyncPhoton::_deliver(std::vector<ParentOrder> orders) {
    co_await Seconds(kDeliveryDelay);
    for (size_t i = 0; i < orders.size(); ++i) {
        if (orders[i].isParent) OnParentReceived(orders[i]);
        // The first order gets a frame to itself, then ten share each: 25 orders go out as 1, 10,
        // 10 and 4.
        if (i % kOrdersPerFrame == 0) co_await NextFrame();
    }
}

}  // namespace atrium::room
