#pragma once

#include <set>

#include "platform/relay/RelayEvents.h"
#include "platform/scene/Component.h"

namespace atrium::voip {

/// Carries voice over the room service: unreliable events, each into the interest group of its voice room, so that
/// only those who listen to that room get it. Works while enabled and in a room.
class VoiceTransport : public scene::Component {
public:
    static Ref<VoiceTransport>& Current();

    /// The room event that carries voice.
    uint8_t eventCode = 191;
    /// When set, the player property under which each player publishes the name it speaks under: a packet that
    /// names another speaker than its sender's is refused.
    std::string speakerProperty;
    /// Voice bytes handed over, wire framing aside: what a speaker costs.
    int64_t bytesSent = 0;
    int64_t packetsSent = 0, packetsReceived = 0, packetsRefused = 0;

    bool IsReady() const;
    /// One frame into these rooms.
    void Send(const std::string& speaker, int32_t sequence, const std::set<std::string>& rooms, const Bytes& packet);
    /// The rooms whose voices this client gets from now on.
    void Listen(const std::set<std::string>& rooms);

    /// The interest group that carries a voice room: the same on every client.
    static uint8_t GroupOf(const std::string& room);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void _onEvent(const relay::RoomEvent& event);
    void _onJoined() { _listening.clear(); }

    std::set<uint8_t> _listening;
};

}  // namespace atrium::voip
