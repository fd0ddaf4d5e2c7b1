/*
 * Runs a tile from the file it is given to the picture it shows, and answers touch and grab. The
 * picture's path is `Load`, a delay, `_loadThumbnail`, `_receiveThumbnail`, `SetTexture` and
 * `_showTexture`; `Clear` cuts it, and so does `OnDisable` for images. The tiles share one
 * highlighter, so a tile's own flag says that it was touched, and the highlighter's parent says
 * which tile has it now. A grab on a highlighted file ends in a spawn request, handled locally or
 * sent to the room's master.
 */
#include "tools/media/list/MediaNodeElement.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/base/Json.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/scene/Tween.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/media/list/Touch.h"
#include "tools/media/spawn/MediaNodeManager.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/room/Connection.h"
#include "world/tooling/ToolManager.h"

namespace atrium::media {

using model::MediaType;

namespace {

/// Below this, a thumbnail's shape is the tile's own and needs no animation.
constexpr float kSameScale = 1e-10f;

}  // namespace

void MediaNodeElement::OnCreate() {
    _touchableObject = Get<interaction::ColliderTouchableObject>();
    if (!quad) return;
    quad->GetNode().SetLocalScale(kDefaultQuadScale);
    _emptyColor = quad->GetColor();
}

void MediaNodeElement::OnEnable() {
    // `SetIsInteractable` records the flag on a hidden tile but leaves its box off; the flag takes
    // effect here once the tile shows.
    if (boxCollider) boxCollider->SetEnabled(_interactable);
    if (_touchableObject) _touchableObject->SetEnabled(_interactable);
}

void MediaNodeElement::OnDisable() {
    if (boxCollider) boxCollider->SetEnabled(false);
    if (_touchableObject) _touchableObject->SetEnabled(false);
    if (!_loaded) return;
    // A picture that scrolled away asks for nothing more; the next time it shows, it asks again.
    if (_mediaNode && _mediaNode->MediaType == MediaType::Image) {
        CancelCalls("_loadThumbnail");
        _request.Cancel();
    }
    // Lets the next `Load` ask again. For files other than images the pending call and request are
    // not cancelled here.
    _loaded = false;
}

void MediaNodeElement::SetMediaNode(std::shared_ptr<model::MediaNode> node) {
    _mediaNode = std::move(node);
    if (titleField) {
        titleField->text = _mediaNode ? _mediaNode->FileName : "";
        // `SetTexture` hides the title, so a tile that is used again has to turn it back on.
        titleField->GetNode().SetActive(true);
    }
    const bool isVideo = _mediaNode && _mediaNode->MediaType == MediaType::Video;
    if (videoIcon) videoIcon->SetActive(isVideo);
    // Every kind but a video gets the picture icon, and so does a missing node.
    if (imageIcon) imageIcon->SetActive(!isVideo);
    if (iconCanvas) iconCanvas->SetActive(true);
}

void MediaNodeElement::SetIsInteractable(bool interactable) {
    _interactable = interactable;
    const bool on = interactable && IsActiveAndEnabled();
    if (boxCollider) boxCollider->SetEnabled(on);
    if (_touchableObject) _touchableObject->SetEnabled(on);
    // This takes the highlighter away even while its menu is open, unlike the end of a touch.
    if (!interactable) _releaseHighlighter();
}

MediaNodeElement& MediaNodeElement::Load() {
    Log::Info("On MediaNodeElement for {0} try load with is loaded: {1}", GetNode().name, _loaded);
    if (!_loaded) {
        // Set before the delay and not when the picture arrives, so that repeated calls in between
        // start no second request. `CancelCalls` finds the delayed call by its name, so the two
        // strings must match.
        _loaded = true;
        CallAfter("_loadThumbnail", LoadDelay, {this, &MediaNodeElement::_loadThumbnail});
    }
    return *this;
}

void MediaNodeElement::_loadThumbnail() {
    if (!_mediaNode) return;
    // A video without a poster keeps its name and its icon.
    const bool hasPoster = !_mediaNode->FullThumbPath.empty() || !_mediaNode->ThumbPath.empty();
    if (_mediaNode->MediaType == MediaType::Video && !hasPoster) return;
    _receiveThumbnail();
}

Task<> MediaNodeElement::_receiveThumbnail() {
    // Kept in a member so that `OnDisable` and `Clear` can cancel it while it is awaited. The node
    // is not null here, as `_loadThumbnail` has checked it.
    _request = api::ApiV2::GetThumbnail(*_mediaNode);
    SetTexture(co_await _request);
}

void MediaNodeElement::SetTexture(std::shared_ptr<graphics::Texture> texture) {
    if (!texture || !quad) return;
    _texture = std::move(texture);
    const float width = float(_texture->Width()), height = float(_texture->Height());
    scene::Node& face = quad->GetNode();
    // The longer side becomes 1 and the shorter one its share of it, so the picture fits the tile
    // undistorted: 1920 by 1080 gives (1, 0.5625), and 1080 by 1920 gives (0.5625, 1).
    const Vec2 shape = width >= height ? Vec2(1, height / width) : Vec2(width / height, 1);
    const Vec3 target{shape, face.LocalScale().z};
    if (titleField) titleField->GetNode().SetActive(false);
    // The node is shared, so its other holders see this size too. It is the size of the texture
    // shown here.
    if (auto picture = std::dynamic_pointer_cast<model::ImageNode>(_mediaNode)) {
        picture->ImageWidth = width;
        picture->ImageHeight = height;
    }
    const Vec3 change = target - kDefaultQuadScale;
    // Compares the squared length of the change. A texture of 1600 by 1060 gives 0.6625, the
    // default shape, and appears at once; a square one changes the height by 0.3375, about 0.114
    // squared, and is animated.
    if (glm::dot(change, change) < kSameScale) {
        face.SetLocalScale(target);
        return _showTexture();
    }
    // The picture appears when the tween ends, so it is not seen stretched on the way. Until then
    // the quad keeps its empty colour and the icon stays.
    scene::TweenScale(face, target, kTweenSeconds)
        .SetEase(scene::Ease::InOutQuint)
        .OnEnd({this, &MediaNodeElement::_showTexture});
}

void MediaNodeElement::_showTexture() {
    // Checked again because the texture may have been dropped while the tween ran.
    if (!quad || !_texture) return;
    _materialPropertyBlock.SetTexture(graphics::kMainTexture, _texture);
    // White replaces the colour of the empty tile, which would otherwise tint the picture.
    _materialPropertyBlock.SetColor(graphics::kMainColor, kWhite);
    quad->SetPropertyBlock(_materialPropertyBlock);
    if (iconCanvas) iconCanvas->SetActive(false);
}

MediaNodeElement& MediaNodeElement::Clear() {
    // The delayed call and the request are stopped first, so that no late thumbnail lands on a
    // tile that has been emptied.
    CancelCalls("_loadThumbnail");
    _request.Cancel();
    _releaseHighlighter();
    _materialPropertyBlock.Clear();
    if (quad) {
        // A tween still running would go on changing the scale that is reset below.
        scene::KillTweens(quad->GetNode());
        // An empty tile keeps only its colour.
        quad->SetPropertyBlock({});
        quad->SetColor(_emptyColor);
        quad->GetNode().SetLocalScale(kDefaultQuadScale);
    }
    _texture.reset();
    for (const Ref<scene::Node>& icon : {imageIcon, videoIcon, iconCanvas}) {
        if (icon) icon->SetActive(false);
    }
    return *this;
}

void MediaNodeElement::Dispose() {
    _texture.reset();
    _mediaNode.reset();
    _materialPropertyBlock.Clear();
    for (const Ref<scene::Node>& icon : {imageIcon, videoIcon}) {
        if (icon) icon->Destroy();
    }
}

void MediaNodeElement::OnTriggerEnter(physics::Collider& other) {
    if (!_interactable || !IsActiveAndEnabled() || !IsTouchedBy(other, triggerTag)) return;
    _hasHighlight = true;
    // `Attach` takes the highlighter from whichever tile had it. That tile is not told and keeps
    // its flag.
    if (highlighter) highlighter->Attach(_mediaNode, GetNode());
    OnMediaNodeTouched();
}

void MediaNodeElement::OnTriggerExit(physics::Collider& other) {
    // Does not ask whether the tile is still interactable, so a touch that began earlier can still
    // end.
    if (!IsTouchedBy(other, triggerTag)) return;
    if (!_showsMenu()) _releaseHighlighter();
    OnMediaNodeTouched();
}

bool MediaNodeElement::HasHighlight() const {
    // The flag may be out of date after another tile was touched, so the highlighter's parent
    // decides. Without a highlighter the flag alone counts.
    return _hasHighlight && (!highlighter || highlighter->Parent() == &GetNode());
}

bool MediaNodeElement::_showsMenu() const {
    // A press that touches the tile and leaves at once, as a mouse's does, would take the menu along before it could
    // be used: an open menu stays with its tile until another tile is touched or the tile can no longer be used.
    if (!_mediaNode || !highlighter || !HasHighlight() || !highlighter->IsMediaDisplayAttached()) return false;
    const MediaType type = _mediaNode->MediaType;
    return type == MediaType::Image || type == MediaType::Video || type == MediaType::Scene;
}

void MediaNodeElement::_releaseHighlighter() {
    _hasHighlight = false;
    // A finger that has slid on to the next tile has taken the highlighter along: that one keeps it.
    if (highlighter && highlighter->Parent() == &GetNode()) highlighter->Release();
}

void MediaNodeElement::OnGrabbedCallback(Ref<scene::Node> sender) {
    if (!sender || !_hasHighlight || !highlighter || !_mediaNode) return;
    // The highlighter must still hold this very node, compared by pointer, which rules out a tile
    // whose flag is out of date. Videos are not put into the room by a grab.
    if (highlighter->MediaNode() != _mediaNode || _mediaNode->MediaType == MediaType::Video) return;
    _spawnMediaNode(*sender);
}

void MediaNodeElement::_spawnMediaNode(scene::Node& hand) {
    if (MediaNodeManager::IsLimitReached()) return room::PlaySystemSound(model::SystemSoundsEnum::LimitReached);
    model::SpawnInfo request{.tool = MediaNodeSpawnItem::kTemplate,
                             .autoGrab = true,
                             .isLeft = interaction::ControllerManager::IsLeftHand(hand),
                             .config = Value::Array{int(_mediaNode->MediaType), ToJson(*_mediaNode)}};
    request.SetPose(hand.WorldPose());
    // Without a joined room there is no master to ask, so the request is carried out here.
    // Otherwise it goes to the master alone, and nothing is spawned at this point.
    if (!room::Connection::IsConnectedJoined()) {
        tooling::ToolManager::ParseSpawnData(request);
        return;
    }
    relay::Client& client = relay::Client::Current();
    request.senderId = uint8_t(client.Me().ActorNumber());
    client.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                 {.receivers = relay::Receivers::Master});
    client.Flush();
}

void MediaNodeElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(triggerTag, boxCollider, quad, titleField, iconCanvas, imageIcon, videoIcon, highlighter);
}

}  // namespace atrium::media
