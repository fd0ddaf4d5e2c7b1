#include "tools/content/list/CoverFlowListElement.h"

#include "foundation/model/media/MediaNode.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "tools/content/items/CoverflowManager.h"
#include "tools/content/items/SpawnedItem.h"
#include "tools/content/list/CoverFlowSync.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/room/Connection.h"

namespace atrium::content {

using model::MediaType;
using scene::Node;

namespace {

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

void CoverFlowListElement::SetMessage(const std::string& message) {
    _message = message;
    if (!messageText) return;
    messageText->text = message;
    messageText->GetNode().SetActive(!message.empty());
}

void CoverFlowListElement::SetInteractable(bool interactable) {
    if (grabBox) grabBox->SetEnabled(interactable);
    if (!interactable) OnUntoucheddCallback({});
}

void CoverFlowListElement::Activate() {
    if (_isLoading || _isLoaded || _isError || primitivePreview) return;
    SetMessage({});
    const auto& node = itemObjectData.sourceNode;
    if (!node) return;
    if (IsPicture(node->MediaType)) {
        // Pictures and groups show their title on the tile; the picture itself is for the tile's loader.
        isDisplay = !itemObjectData.listing;
        if (itemObjectData.listing) itemObjectData.prefab = CoverFlowList::kTemplate;
        SetMessage(itemObjectData.title);
        _isLoaded = true;
        return;
    }
    _isLoading = true;
    SetMessage("Loading...");
    Run(_loadPreview());
}

Task<> CoverFlowListElement::_loadPreview() {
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
    preview->SetLocalRotation(Euler(0, 180, 0));
    preview->SetLocalPosition({});
    const Bounds bounds = assets::MeasureRenderers(*preview);
    const float largest = std::max({bounds.size.x, bounds.size.y, bounds.size.z}) / GetNode().LossyScale().x;
    const float factor = largest > 0 ? blockSize / largest : 1;
    preview->SetLocalScale(preview->LocalScale() * factor);
    const Vec3 center = GetNode().PointToLocal(assets::MeasureRenderers(*preview).center);
    preview->SetLocalPosition(-center);
    for (const auto& collider : preview->GetAllInChildren<physics::Collider>(scene::Search::All))
        collider->SetEnabled(false);
    _isLoaded = true;
    SetMessage({});
}

bool CoverFlowListElement::_hasHighlight() const {
    return highlighter && highlighter->IsActiveSelf() && highlighter->Parent() == &GetNode();
}

void CoverFlowListElement::OnTouchedCallback(Ref<Node> sender) {
    if (highlighter) {
        highlighter->SetParent(GetNode(), scene::Keep::Local);
        highlighter->SetLocalPosition({});
        highlighter->SetActive(true);
    }
    if (list && list->Sync()) list->Sync()->RequestOwnerShip();
}

void CoverFlowListElement::OnUntoucheddCallback(Ref<Node> sender) {
    if (_hasHighlight()) highlighter->SetActive(false);
}

void CoverFlowListElement::OnGrabbedCallback(Ref<Node> sender) {
    if (!isDisplay && _hasHighlight() && sender) _spawn(*sender);
}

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
        request.config = CoverFlowList::GetDataObject({.groups = {node->Uid}, .isGrabbable = true});
    } else {
        if (!primitivePreview || !_asset) return;
        request.tool =
            node->MediaType == MediaType::Symbol ? SymbolSpawnedItem::kTemplate : ModelSpawnedItem::kTemplate;
        float scale = primitivePreview->LocalScale().x * GetNode().LossyScale().x;
        if (!_asset->IsBundle && _asset->PreScaleFactor != 0) scale /= _asset->PreScaleFactor;
        request.config = Value::Array{itemObjectData.prefab, scale, node->Uid};
    }
    request.SetPose({hand.Position(), primitivePreview ? primitivePreview->Rotation() : Quat()});
    client.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                 {.receivers = relay::Receivers::Master});
    client.Flush();
}

}  // namespace atrium::content
