/*
 * Carries encoded voice as relay events, with each voice room hashed onto one of the relay's
 * interest groups. Send raises an event per distinct group, while Listen turns groups on and off
 * to match the rooms it is given. On the way in, _onEvent checks a packet's shape, bounds and,
 * when speakerProperty is set, its speaker before the current VoiceSession gets it. Two rooms can
 * share a group, so the room names travel inside the packet as well. _listening mirrors the groups
 * last asked for and is emptied on every join, which makes the next Listen subscribe afresh.
 */
#include "platform/voip/VoiceTransport.h"

#include <algorithm>
#include <bitset>

#include "platform/relay/Client.h"
#include "platform/voip/VoiceLog.h"
#include "platform/voip/VoiceSession.h"

namespace atrium::voip {

namespace {
// Both bounds are inclusive: 1276 bytes and 16 room names pass, one more of either is refused.
constexpr size_t kLongestPacket = 1276;
constexpr size_t kMostRooms = 16;
}  // namespace

Ref<VoiceTransport>& VoiceTransport::Current() {
    return Slot<Ref<VoiceTransport>>();
}

uint8_t VoiceTransport::GroupOf(const std::string& room) {
    // FNV-1a, folded into the groups above the room-wide 0.
    uint32_t hash = 2166136261u;
    // Reading bytes as unsigned keeps non-ASCII names on the same group whether or not the
    // platform's char is signed.
    for (unsigned char c : room) hash = (hash ^ c) * 16777619u;
    // The remainder is 0 to 254, so a hash of 510 gives group 1 and 509 gives 255.
    return uint8_t(1 + hash % 255);
}

void VoiceTransport::OnCreate() {
    if (!Current()) Current() = this;
}

void VoiceTransport::OnDestroy() {
    if (Current() == this) Current() = {};
}

void VoiceTransport::OnEnable() {
    // Another transport may have held the slot at creation and freed it since.
    if (!Current()) Current() = this;
    auto& events = relay::RelayEvents::Current();
    events.OnEvent.Add(this, &VoiceTransport::_onEvent);
    events.OnJoinedRoom.Add(this, &VoiceTransport::_onJoined);
}

void VoiceTransport::OnDisable() {
    Listen({});
    relay::RelayEvents::Current().RemoveAll(this);
}

bool VoiceTransport::IsReady() const {
    return IsActiveAndEnabled() && relay::Client::Current().InRoom();
}

void VoiceTransport::Send(const std::string& speaker, int32_t sequence, const std::set<std::string>& rooms,
                          const Bytes& packet) {
    if (!IsReady() || rooms.empty()) return;
    Value::Array names(rooms.begin(), rooms.end());
    // _onEvent reads these four parts by position, so both ends must change together.
    const Value data = Value::Array{Value(speaker), Value(sequence), Value(std::move(names)), Value(packet)};
    // One event per group: a listener of two of the rooms gets it twice, and the sequence drops the copy.
    std::set<uint8_t> groups;
    for (const auto& room : rooms) groups.insert(GroupOf(room));
    auto& client = relay::Client::Current();
    for (uint8_t group : groups) {
        client.Raise(eventCode, data, {.delivery = relay::Delivery::Unreliable, .group = group});
        // Counted per event: an 80-byte packet from a 5-byte name adds 89, and 178 when its rooms
        // span two groups.
        bytesSent += int64_t(packet.size() + speaker.size() + 4);
        ++packetsSent;
    }
    // Voice does not wait for the next send tick.
    client.Flush();
}

void VoiceTransport::Listen(const std::set<std::string>& rooms) {
    // Called every frame: the same groups cost no allocation.
    std::bitset<256> wanted;
    for (const auto& room : rooms) wanted.set(GroupOf(room));
    // Equal counts alone would take {3, 9} for {3, 12}; with every held group also wanted, the
    // sets are equal.
    if (wanted.count() == _listening.size() &&
        std::ranges::all_of(_listening, [&](uint8_t group) { return wanted.test(group); }))
        return;
    std::set<uint8_t> groups;
    for (size_t group = 0; group < wanted.size(); ++group) {
        if (wanted.test(group)) groups.insert(uint8_t(group));
    }
    auto room = relay::Client::Current().CurrentRoom();
    if (!room) {
        _listening.clear();
        return;
    }
    // Only differences are sent: going from {3, 9} to {9, 12} drops 3, adds 12 and leaves 9 alone.
    for (uint8_t group : _listening)
        if (!groups.contains(group)) room->SetListening(group, false);
    for (uint8_t group : groups)
        if (!_listening.contains(group)) room->SetListening(group, true);
    _listening = std::move(groups);
}

void VoiceTransport::_onEvent(const relay::RoomEvent& event) {
    if (event.code != eventCode) return;
    auto session = VoiceSession::Current();
    try {
        const auto& items = event.data.AsArray();
        if (items.size() != 4) throw ValueError("a voice packet has four parts");
        const Bytes& packet = items[3].AsBytes();
        const auto& names = items[2].AsArray();
        if (packet.empty() || packet.size() > kLongestPacket || names.size() > kMostRooms)
            throw ValueError("a voice packet is out of bounds");
        const std::string& speaker = items[0].AsText();
        if (!speakerProperty.empty()) {
            auto room = relay::Client::Current().CurrentRoom();
            auto sender = room ? room->FindPlayer(event.info.senderActor) : Ref<relay::Player>();
            const Value published = sender ? sender->Property(speakerProperty) : Value();
            // The kind is tested first, so AsText is read only from a text property.
            if (!published.Is(Value::Kind::Text) || published.AsText() != speaker)
                throw ValueError("a voice packet names another speaker than its sender");
        }
        std::vector<std::string> rooms;
        for (const auto& name : names) rooms.push_back(name.AsText());
        ++packetsReceived;
        if (session) session->Receive(speaker, items[1].AsInt32(), rooms, packet);
    } catch (const ValueError& error) {
        ++packetsRefused;
        if (Logs(LogCategory::Network, LogLevel::Warning))
            Log::Warning("A voice packet from {} was dropped: {}", event.info.senderActor, error.what());
    }
}

}  // namespace atrium::voip
