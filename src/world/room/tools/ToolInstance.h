#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room {

/// A tool's identity, on which all clients agree. It comes with the spawn data, or else from the master.
class ToolInstance : public RoomBehaviour {
public:
    enum class ToolTypeEnum : uint8_t { Unknown, Display, BloxItem, Icon, Primitive, Media, Stroke, Sticky, SpaceGrid };

    /// The identity as it is sent and saved.
    struct ToolInstanceObject {
        int tid = 0, nid = 0;
        ToolTypeEnum tt = ToolTypeEnum::Unknown;
        int cdt = 0;
        std::string ct, own;
        ATRIUM_RECORD(tid, nid, tt, cdt, ct, own)
    };

    /// Stands between a tool node's own name and its id, once registered.
    static constexpr std::string_view kIdSeparator = " || ";
    /// The node's name as it was before the id was put into it.
    static std::string_view BaseName(std::string_view name) { return name.substr(0, name.find(kIdSeparator)); }

    int toolInstanceId = 0;
    /// Kept for the record's sake: the view's own id is what finds the object on the wire.
    int networkId = 0;
    ToolTypeEnum toolType = ToolTypeEnum::Unknown;
    int creationDate = 0;
    std::string creator, owner;

    bool HasId() const { return toolInstanceId != 0 && toolInstanceId != -1; }
    /// JSON.
    std::string GetConfig() const;
    /// Takes an identity and registers, unless it has one already. Malformed JSON is logged.
    void SetConfig(const std::string& json);
    /// Enters the registry, which gives it an id if need be, and puts the id into the node's name.
    void Register() { _registerToolInstance(); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(toolInstanceId, toolType, creationDate, creator, owner); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;

    void _registerToolInstance();
    bool _wasSpawned() const;
    bool _sharesIdentity() const;
    void _readSpawnData(const Value::Array& data);
    void _introduceTo(int sourceId);
    Task<> _sendIdentity(relay::Address to, Wait delay);
    void _syncToolInstanceData(std::string json, relay::MessageInfo info);
};

}  // namespace atrium::room
