/*
 * Builds one list element's preview when the element is activated, and turns a grab into a spawn
 * request to the master. `Activate` picks one of three paths: a group's booklet, a picture tile,
 * or a model fetched asynchronously that ends in `_onPreview`. Each path that succeeds leaves its
 * node in `primitivePreview`, which stops a second build and gives `_spawn` its rotation and
 * scale. Touching must come before grabbing, because a grab counts only while the shared
 * highlighter hangs under this element.
 */
#include "tools/content/list/CoverFlowListElement.h"

#include "foundation/model/media/MediaNode.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/EnumNames.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "tools/content/items/CoverflowManager.h"
#include "tools/content/items/SpawnedItem.h"
#include "tools/content/list/CoverFlowElementHighlighter.h"
#include "tools/content/list/CoverFlowListMediaElement.h"
#include "tools/content/list/CoverFlowSpawners.h"
#include "tools/content/list/CoverFlowSync.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/bundles/BundleAsset.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/room/Connection.h"

namespace atrium::content {

using model::MediaType;
using scene::Node;

namespace {

// Types shown without loading a model asset. Any other type takes the asynchronous path in
// `Activate`.
bool IsPicture(MediaType type) {
    switch (type) {
        case MediaType::Text:
        case MediaType::Image:
        case MediaType::Audio:
        case MediaType::Video:
        case MediaType::Scene:
        case MediaType::AvatarAsset: return true;
        default: return false;
    }
}

}  // namespace

// The text is kept even with no label to show it, so `Message` still answers. An empty message
// hides the label's node.
void CoverFlowListElement::SetMessage(const std::string& message) {
    _message = message;
    if (!messageText) return;
    messageText->text = message;
    messageText->GetNode().SetActive(!message.empty());
}

void CoverFlowListElement::OnCreate() {
    SetMessage({});
}

void CoverFlowListElement::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (grabBox) grabBox->SetEnabled(interactable);
    // An element that hands can no longer reach must not keep the highlight, so switching off also
    // plays the end of a touch.
    if (!interactable) OnUntoucheddCallback({});
}

void CoverFlowListElement::Select() {
    Selected = true;
    if (frameRenderer) frameRenderer->SetColor({0, 1, 1, 1});
}

void CoverFlowListElement::Deselect() {
    Selected = false;
    if (frameRenderer) frameRenderer->SetColor(_originalFrameColor);
}

// For a picture tile both references lead to the same node, so one `Destroy` serves and both are
// cleared.
void CoverFlowListElement::Dispose() {
    if (primitivePreview) primitivePreview->Destroy();
    primitivePreview = {};
    mediaNodePreview = {};
}

void CoverFlowListElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(singleton, messageText, frameRenderer, blockSize, highlighter, mediaElementPrefab, avatarAssetPrefab,
                  coverFlowSpawnerPrefab, primitivePreview, isDisplay, TypeId, Selected);
}

void CoverFlowListElement::Activate() {
    // Taken before the early return, so the colour is sampled again on every activation, even when
    // the preview already stands.
    if (frameRenderer) _originalFrameColor = frameRenderer->GetColor();
    // Makes repeated activation harmless: a running load is not started twice, and a preview that
    // failed is not tried again.
    if (_isLoading || _isLoaded || _isError || primitivePreview) return;
    SetMessage({});
    const auto& node = itemObjectData.sourceNode;
    if (!node) return;
    if (IsPicture(node->MediaType)) {
        itemObjectData.listing ? _showGroup() : _showPicture();
        return;
    }
    // Set before the task starts, so an activation during the wait returns early.
    _isLoading = true;
    SetMessage("Loading...");
    Run(_loadPreview());
}

// Completes at once, with nothing to wait for. Without a booklet template the group's title stands
// in for the preview.
void CoverFlowListElement::_showGroup() {
    itemObjectData.prefab = CoverFlowList::kTemplate;
    _isLoaded = true;
    if (!coverFlowSpawnerPrefab) return SetMessage(itemObjectData.title);
    Node& booklet = scene::Instantiate(coverFlowSpawnerPrefab, {.parent = GetNode()});
    booklet.SetLocalPose({});
    if (const Ref<CoverFlowSpawner> spawner = booklet.Get<CoverFlowSpawner>())
        spawner->Init(itemObjectData.type, {itemObjectData.sourceNode->Uid});
    primitivePreview = booklet;
    DisableChildColliders();
}

void CoverFlowListElement::_showPicture() {
    // Makes `OnGrabbedCallback` ignore the element, so a picture is never spawned by a grab.
    isDisplay = true;
    _isLoaded = true;
    const auto& node = itemObjectData.sourceNode;
    if (!mediaNodePreview) {
        // Avatar assets fall back to the ordinary media tile when they have no template of their
        // own.
        const scene::Template& tile =
            node->MediaType == MediaType::AvatarAsset && avatarAssetPrefab ? avatarAssetPrefab : mediaElementPrefab;
        if (!tile) return SetMessage(itemObjectData.title);
        Node& made = scene::Instantiate(tile, {.parent = GetNode()});
        made.SetLocalPose({});
        // Multiplied, not assigned, so the template keeps its own proportions: a tile scaled 1 by
        // 0.5 becomes 0.12 by 0.06 at the default block size.
        made.SetLocalScale(made.LocalScale() * blockSize);
        mediaNodePreview = made.Get<CoverFlowListMediaElement>();
        if (!mediaNodePreview) return;
        mediaNodePreview->SetMediaNode(node);
        if (node->MediaType == MediaType::Scene)
            mediaNodePreview->SetInfo(itemObjectData.title, itemObjectData.description);
        primitivePreview = made;
        DisableChildColliders();
    }
    mediaNodePreview->Load();
}

// Colliders on the element's own node stay on; those of the preview beneath it would otherwise get
// in the way of hands.
void CoverFlowListElement::DisableChildColliders() {
    for (const auto& collider : GetNode().GetAllInChildren<physics::Collider>(scene::Search::All))
        if (&collider->GetNode() != &GetNode()) collider->SetEnabled(false);
}

Task<> CoverFlowListElement::_loadPreview() {
    // Stored in a member before instantiating, because `_onPreview` reads its bounds and error
    // text, and `_spawn` later needs its scale.
    _asset = co_await assets::ModelAssetDatabase::Current().GetAssetById(itemObjectData.sourceNode->Uid);
    if (!_asset) co_return;
    _asset->Instantiate(itemObjectData.prefab, {.parent = GetNode()}, {this, &CoverFlowListElement::_onPreview});
}

void CoverFlowListElement::_onPreview(Ref<Node> preview) {
    _isLoading = false;
    if (!preview) {
        Log::Info("preview was not spawned. show fallback here");
        if (_asset && !_asset->ErrorMessage.empty()) SetMessage(_asset->ErrorMessage);
        _isError = true;
        return;
    }
    primitivePreview = preview;
    Vec3 angles = ToEuler(preview->LocalRotation());
    angles.y = 180;
    preview->SetLocalRotation(Euler(angles));
    // The asset's box was measured on its original when it was loaded, and a bundle keeps one for each template.
    Bounds bounds = _asset ? _asset->DynamicBoundsData : Bounds{};
    float largest = std::max({bounds.size.x, bounds.size.y, bounds.size.z});
    // In a bundle the size and centre belong to the chosen prefab. Each is looked up separately,
    // and one that is missing keeps the asset's general value.
    if (const auto* bundle = dynamic_cast<const assets::BundleAsset*>(_asset.Get())) {
        if (const auto scale = bundle->prefabScale.find(itemObjectData.prefab); scale != bundle->prefabScale.end())
            largest = scale->second;
        if (const auto center = bundle->prefabCenter.find(itemObjectData.prefab); center != bundle->prefabCenter.end())
            bounds.center = center->second;
    }
    // Fits the longest side to the block: 0.6 with a block of 0.12 gives 0.2, so a centre at (0.1,
    // 0.5, 0) puts the preview at (0.02, -0.1, 0). Without a positive size the scale is left
    // alone.
    const float factor = largest > 0 ? blockSize / largest : 1;
    // Turned about its up axis, so its centre is mirrored in x and z; the import's own scale stays in the copy's.
    preview->SetLocalPosition({bounds.center.x * factor, -(bounds.center.y * factor), bounds.center.z * factor});
    preview->SetLocalScale(preview->LocalScale() * factor);
    DisableChildColliders();
    _isLoaded = true;
    SetMessage({});
}

// The list's elements share one highlighter, so its parent tells which of them holds it.
bool CoverFlowListElement::_hasHighlight() const {
    return highlighter && highlighter->GetNode().IsActiveSelf() && highlighter->Parent() == &GetNode();
}

// Besides moving the highlight here, a touch asks for ownership of the list.
void CoverFlowListElement::OnTouchedCallback(Ref<Node> sender) {
    if (highlighter) highlighter->Attach(itemObjectData.sourceNode, GetNode());
    if (list && list->Sync()) list->Sync()->RequestOwnerShip();
}

void CoverFlowListElement::OnUntoucheddCallback(Ref<Node> sender) {
    if (_hasHighlight()) highlighter->Release(itemObjectData.sourceNode);
}

void CoverFlowListElement::OnGrabbedCallback(Ref<Node> sender) {
    if (!isDisplay && _hasHighlight() && sender) _spawn(*sender);
}

// Creates nothing locally: it checks the limit and the room, then sends the master a request
// carrying this client's actor number and the grabbing hand.
void CoverFlowListElement::_spawn(Node& hand) {
    const auto& node = itemObjectData.sourceNode;
    if (!node) return Log::Error("empty item data for spawning");
    const Ref<SymbolLimitManager> limit = SymbolLimitManager::Instance();
    if (limit && limit->IsLimitReached()) return room::PlaySystemSound(model::SystemSoundsEnum::LimitReached);
    relay::Client& client = relay::Client::Current();
    if (!client.InRoom()) return;
    model::SpawnInfo request{.senderId = uint8_t(client.Me().ActorNumber()),
                             .autoGrab = true,
                             .isLeft = interaction::ControllerManager::IsLeftHand(hand)};
    if (itemObjectData.listing) {
        request.tool = CoverFlowList::kTemplate;
        // A group needs only its id, so this branch works without a preview or an asset.
        request.config = CoverFlowList::GetDataObject({.groups = {node->Uid}, .isGrabbable = true});
    } else {
        if (!primitivePreview || !_asset) return;
        request.tool =
            node->MediaType == MediaType::Symbol ? SymbolSpawnedItem::kTemplate : ModelSpawnedItem::kTemplate;
        // The size as seen in the room: a preview scale of 0.2 under an element scaled 0.5 gives
        // 0.1. For an asset that is no bundle the pre-scale is divided out, so a factor of 0.5
        // makes it 0.2; zero is skipped to avoid dividing by it.
        float scale = primitivePreview->LocalScale().x * GetNode().LossyScale().x;
        if (!_asset->IsBundle && _asset->PreScaleFactor != 0) scale /= _asset->PreScaleFactor;
        request.config = Value::Array{itemObjectData.prefab, scale, node->Uid};
    }
    // The item appears at the hand but turned like the preview, so it keeps the orientation the
    // user saw.
    request.SetPose({hand.Position(), primitivePreview ? primitivePreview->Rotation() : Quat()});
    client.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                 {.receivers = relay::Receivers::Master});
    client.Flush();
    if (const auto& analytics = view::Analytics::Instance()) {
        const std::string& path = node->FullFilePath;
        // Reports the extension with its dot, as ".glb" for "chair.glb", or an empty string when
        // the path has none.
        const size_t dot = path.rfind('.');
        analytics->ReportCoverFlowSpawn(std::string(EnumName(node->MediaType)),
                                        dot == std::string::npos ? std::string() : path.substr(dot));
    }
}

}  // namespace atrium::content
