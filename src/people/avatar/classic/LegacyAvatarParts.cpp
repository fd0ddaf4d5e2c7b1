/*
 * Dresses the hands of an older avatar and carries its poses between players. The hand code waits
 * until the hand meshes exist, then collects textures, colours and switches in one property block
 * and sets that on each mesh. The pose code runs in two directions: at the owner, recorded packets
 * are framed and gathered until WriteStream sends them; elsewhere, ReadStream takes the frames
 * apart and queues the packets with the remote driver. Neither direction starts before _whenInRoom
 * has learned who owns the view. The template at the end puts both on one node tree.
 */
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "platform/base/Log.h"
#include "platform/base/Wait.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/View.h"
#include "world/room/Connection.h"

namespace atrium::avatar {

using classic::ClassicAvatar;
using classic::ClassicPacket;
using scene::Node;

// --- The hands' look.

void OculusHandTextureOverride::OnCreate() {
    Run(_init());
}

Task<> OculusHandTextureOverride::_init() {
    // The search repeats because the hands may turn up later than this component. It ends only
    // with at least one hand, which makes hands[0] below valid.
    while ((hands = GetNode().GetAllInChildren<classic::ClassicAvatarHand>(scene::Search::All)).empty())
        co_await Seconds(0.1);
    while (hands[0]->RenderParts().empty()) co_await Seconds(0.1);
    for (const auto& hand : hands) {
        const auto parts = hand->RenderParts();
        // Only the first part of a hand counts. A hand without a part or renderer at this moment
        // gets no entry, so _handMeshes can be shorter than hands.
        if (!parts.empty() && parts[0]->Renderer()) _handMeshes.push_back(parts[0]->Renderer());
    }
    // One block, taken from the first mesh, serves them all and is kept between calls. A value set
    // earlier therefore goes out again with each later SetPropertyBlock.
    if (!_handMeshes.empty()) _materialPropertyBlock = _handMeshes[0]->GetPropertyBlock();
    // Beside a request that waits already, which then comes after it and stays.
    Run(_applyWhenReady(Request::Texture, graphics::Texture::White(), {}, false));
    _isInitialized = true;
}

void OculusHandTextureOverride::SetTexture(std::shared_ptr<graphics::Texture> texture) {
    // The three setters share _searchCo: a request that still waits for the meshes gives way to
    // the newer one, so it cannot land afterwards and overwrite it.
    _searchCo.Cancel();
    _searchCo = Run(_applyWhenReady(Request::Texture, std::move(texture), {}, false));
}

void OculusHandTextureOverride::SetHandColor(Color color) {
    _searchCo.Cancel();
    _searchCo = Run(_applyWhenReady(Request::Color, nullptr, color, false));
}

void OculusHandTextureOverride::SetFingerNail(bool state, Color color) {
    _searchCo.Cancel();
    _searchCo = Run(_applyWhenReady(Request::Nails, nullptr, color, state));
}

Task<> OculusHandTextureOverride::_applyWhenReady(Request request, std::shared_ptr<graphics::Texture> texture,
                                                  Color color, bool state) {
    while (!_hasMeshes()) co_await NextFrame();
    _apply(request, std::move(texture), color, state);
}

void OculusHandTextureOverride::_apply(Request request, std::shared_ptr<graphics::Texture> texture, Color color,
                                       bool state) {
    // Remembered for _applyConfig, which writes it again after a configuration.
    if (request == Request::Texture) _overrideTexture = texture;
    for (const Ref<graphics::Renderer>& mesh : _handMeshes) {
        if (!mesh) continue;
        switch (request) {
            case Request::Texture: _materialPropertyBlock.SetTexture(mainTexture, texture); break;
            case Request::Color: _materialPropertyBlock.SetColor(Color1, color); break;
            case Request::Nails:
                _materialPropertyBlock.SetColor("_ColorNails", color);
                _materialPropertyBlock.SetFloat("_NailLack", state ? 1 : 0);
                break;
        }
        mesh->SetPropertyBlock(_materialPropertyBlock);
    }
}

void OculusHandTextureOverride::SetConfig(std::optional<std::vector<ShaderColorElement>> colors,
                                          std::optional<std::vector<ShaderBoolElement>> switches) {
    // The lists move into the task, which may still wait when the caller has long returned. The
    // task is not kept in _searchCo, so the setters do not cancel it.
    Run(_applyConfig(std::move(colors), std::move(switches)));
}

Task<> OculusHandTextureOverride::_applyConfig(std::optional<std::vector<ShaderColorElement>> colors,
                                               std::optional<std::vector<ShaderBoolElement>> switches) {
    while (!_hasMeshes()) co_await Seconds(0.2);
    for (const Ref<graphics::Renderer>& mesh : _handMeshes) {
        if (!mesh) continue;
        for (const ShaderColorElement& element : colors.value_or(std::vector<ShaderColorElement>{})) {
            // Text that does not parse as a colour is skipped, and the block keeps what it had
            // under that name. A missing list counts as an empty one.
            if (const auto color = Color::Parse(element.c)) _materialPropertyBlock.SetColor(element.n, *color);
        }
        for (const ShaderBoolElement& element : switches.value_or(std::vector<ShaderBoolElement>{}))
            _materialPropertyBlock.SetFloat(element.n, element.f);
        if (_overrideTexture) _materialPropertyBlock.SetTexture(mainTexture, _overrideTexture);
        if (handExtraTexture) _materialPropertyBlock.SetTexture(extraMap, handExtraTexture);
        mesh->SetPropertyBlock(_materialPropertyBlock);
    }
}

// --- The older avatars' pose packets.

namespace {

// Bytes in front of each packet: a sequence number in the first four, the packet's size in the
// next four, both in the machine's own byte order. A packet of 100 bytes makes a frame of 108.
constexpr size_t kFrameHead = 8;

}  // namespace

void PhotonAvatarView::OnCreate() {
    photonView = Get<relay::View>();
    ovrAvatar = GetNode().GetInChildren<ClassicAvatar>(scene::Search::All);
    _packetData.clear();
}

void PhotonAvatarView::OnEnable() {
    // Ends a wait that may still run from before, so that one _whenInRoom runs at a time.
    StopRoutines();
    Run(_whenInRoom());
    relay::RelayEvents::Current().OnPlayerLeft.Add(this, &PhotonAvatarView::_playerLeft);
}

void PhotonAvatarView::OnDisable() {
    if (photonView && photonView->AmOwner() && ovrAvatar) {
        ovrAvatar->recordPackets = false;
        ovrAvatar->PacketRecorded.Remove(this, &PhotonAvatarView::OnLocalAvatarPacketRecorded);
    }
    // Stops a _whenInRoom that still waits, too; otherwise it could subscribe to the recorder
    // after the view was disabled.
    StopRoutines();
    relay::RelayEvents::Current().OnPlayerLeft.Remove(this, &PhotonAvatarView::_playerLeft);
}

// Ownership means something only once the room is joined and the view has an id, hence the wait.
// Until it ends at a remote avatar, remoteDriver may be empty and DeserializeAndQueuePacketData
// turns packets down.
Task<> PhotonAvatarView::_whenInRoom() {
    while (!room::Connection::IsConnectedJoined() || !photonView || photonView->Id() == 0) co_await NextFrame();
    if (!photonView->AmOwner()) {
        remoteDriver = GetNode().GetInChildren<classic::ClassicRemoteDriver>(scene::Search::All);
    } else if (ovrAvatar) {
        ovrAvatar->recordPackets = true;
        // Removed before it is added, so that enabling the view again cannot leave two
        // subscriptions, which would queue each packet twice.
        ovrAvatar->PacketRecorded.Remove(this, &PhotonAvatarView::OnLocalAvatarPacketRecorded);
        ovrAvatar->PacketRecorded.Add(this, &PhotonAvatarView::OnLocalAvatarPacketRecorded);
    }
}

void PhotonAvatarView::OnLocalAvatarPacketRecorded(const ClassicPacket& packet) {
    // With nobody else in the room the packet is dropped, not saved up, so _packetData does not
    // grow while the owner is alone.
    if (!room::Connection::IsConnectedJoined() || room::Connection::ActivePlayerCount() < 2) return;
    const size_t n = ClassicAvatar::PacketSize(packet);
    // A packet must fit the library's buffer; an empty one or a larger one is not sent.
    if (n == 0 || n > LocalPacketSize) {
        Log::Warning("PhotonAvatarView: size too large or zero");
        return;
    }
    ClassicAvatar::WritePacket(packet, _localData);
    if (n + kFrameHead > _localPacketBytes.size()) {
        Log::Warning("PhotonAvatarView: size too large or zero");
        _localPacketBytes.resize(n * 256);
    }
    // Counted after the checks above, so a packet that is turned down leaves no gap in the
    // numbers.
    const int32_t sequence = _localSequence++;
    const auto size = uint32_t(n);
    std::memcpy(_localPacketBytes.data(), &sequence, 4);
    std::memcpy(_localPacketBytes.data() + 4, &size, 4);
    std::memcpy(_localPacketBytes.data() + kFrameHead, _localData.data(), n);
    // Copies just the frame, since _localPacketBytes is reused for the next packet and is usually
    // longer than this one needs.
    _packetData.emplace_back(_localPacketBytes.begin(), _localPacketBytes.begin() + ptrdiff_t(n + kFrameHead));
}

void PhotonAvatarView::WriteStream(relay::StreamWriter& stream) {
    if (_packetData.empty()) return;
    stream.Write(int32_t(_packetData.size()));
    for (const Bytes& packet : _packetData) stream.Write(packet);
    _packetData.clear();
}

void PhotonAvatarView::ReadStream(relay::StreamReader& stream, const relay::MessageInfo&) {
    int32_t count = 0;
    try {
        count = stream.Read<int32_t>();
    } catch (const ValueError&) {
        return;  // not a count: nothing of this view's
    }
    // The count is the sender's word only: the stream's own items decide how many there are.
    for (int32_t i = 0; i < count && stream.Remaining() > 0; ++i) {
        Bytes framed;
        try {
            framed = stream.Read<Bytes>();
        } catch (const ValueError&) {
            Log::Warning("PhotonAvatarView: a pose packet of the stream is not one");
            // Gives up the rest of the stream, while the packets read before this one stay queued.
            return;
        }
        DeserializeAndQueuePacketData(framed);
    }
}

// Takes one frame apart and queues its packet; false means that nothing was queued. ReadStream
// ignores the result, so one bad frame does not stop those after it.
bool PhotonAvatarView::DeserializeAndQueuePacketData(ByteView data) {
    if (!remoteDriver) return false;
    if (data.size() < kFrameHead) return false;
    int32_t sequence = 0;
    uint32_t n = 0;
    std::memcpy(&sequence, data.data(), 4);
    std::memcpy(&n, data.data() + 4, 4);
    // The size is the sender's claim. The check above keeps this unsigned subtraction from
    // wrapping: a frame of 108 bytes allows at most 100.
    if (n > data.size() - kFrameHead) return false;
    if (_remotePacketList.empty()) _remotePacketList.resize(_remotePacketLimit);
    if (sdkData.size() < n) sdkData.resize(n + 128);
    std::memcpy(sdkData.data(), data.data() + kFrameHead, n);
    // Only the first n bytes belong to this packet; the buffer never shrinks and may hold the rest
    // of a longer one behind them.
    auto packet = ClassicAvatar::ReadPacket(ByteView(sdkData).first(n));
    if (!packet) return false;
    // The list is a ring that keeps the latest _remotePacketLimit packets alive. With a limit of 4
    // the slots would go 0, 1, 2, 3 and 0 again, each new packet releasing the list's hold on the
    // oldest.
    auto& slot = _remotePacketList[size_t(_remotePacketCounter)];
    slot = std::make_shared<const ClassicPacket>(std::move(*packet));
    remoteDriver->QueuePacket(sequence, slot);
    _remotePacketCounter = (_remotePacketCounter + 1) % _remotePacketLimit;
    return true;
}

void PhotonAvatarView::_playerLeft(relay::Player& player) {
    // The avatar goes with its owner; other players leaving do not touch it.
    if (photonView && player.ActorNumber() == photonView->OwnerActor()) GetNode().Destroy();
}

}  // namespace atrium::avatar

#include "people/avatar/classic/ClassicLocalDriver.h"
#include "people/avatar/classic/ExpressionProvider.h"
#include "people/avatar/pose/AvatarEntity.h"

namespace atrium::avatar {

// Both drivers are put in, as the template does not know yet whose avatar it becomes; _whenInRoom
// looks for the remote one only where the view is not the owner's. The last line uses the "Head"
// node without a check, so the avatar's nodes must be built before it.
void BuildClassicAvatarTemplate(Node& root) {
    auto& view = root.Add<relay::View>();
    view.streamMode = relay::StreamMode::Unreliable;
    classic::BuildClassicAvatar(root);
    root.AddChild("RemoteDriver").Add<classic::ClassicRemoteDriver>();
    root.AddChild("LocalDriver").Add<classic::ClassicLocalDriver>();
    view.Observe(root.Add<PhotonAvatarView>());
    root.Add<OculusHandCollider>();
    root.Add<OculusToggleAvatarPartVisibility>([](OculusToggleAvatarPartVisibility& parts) {
        parts.labelRiftOld = parts.labelQuest = parts.labelQuest2 = "A  B";
    });
    root.Add<OculusToggleControllerOnGrab>();
    root.Add<OculusHandTextureOverride>();
    root.Add<AvatarEntity>().AvatarType = AvatarTypeEnum::Editor;
    root.FindDeep("Head")->Add<AvatarBlendShapeProviderOculusBase>();
}

}  // namespace atrium::avatar
