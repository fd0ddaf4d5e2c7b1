/*
 * Passes frame messages through the relay's room events, outwards for a running server and inwards
 * for a running client. The running flag and the network type are looked at for each message, so
 * changing either takes effect without subscribing again. The subscription lasts from OnEnable to
 * OnDisable, with the component as its key.
 */
#include "tools/media/webview/WebViewFrameTransport.h"

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/scene/Scenes.h"

namespace atrium::media {

Ref<WebViewFrameTransport> WebViewFrameTransport::Find() {
    return scene::FindFirst<WebViewFrameTransport>(scene::Search::All);
}

// Outside a room, or when not a running server, the message is dropped without a word to the
// caller. The bytes are copied into the event's value, since the view does not own them.
void WebViewFrameTransport::SendToOthers(ByteView message) {
    if (!_isRunning || _type != NetworkType::Server) return;
    relay::Client& client = relay::Client::Current();
    if (!client.InRoom()) return;
    client.Raise(model::PhotonEvents::WebViewFrameChunk, Value(Bytes(message.begin(), message.end())));
}

void WebViewFrameTransport::OnEnable() {
    relay::RelayEvents::Current().OnEvent.Add(this, [this](const relay::RoomEvent& event) {
        if (event.code != model::PhotonEvents::WebViewFrameChunk || !_isRunning || _type != NetworkType::Client) return;
        if (event.data.Is(Value::Kind::Bytes)) OnReceivedBytes(event.data.AsBytes());
    });
}

void WebViewFrameTransport::OnDisable() {
    relay::RelayEvents::Current().RemoveAll(this);
}

}  // namespace atrium::media
