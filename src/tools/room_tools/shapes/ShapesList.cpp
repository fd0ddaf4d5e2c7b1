/*
 * Fills a carousel with scaled previews and turns a grab on one into a request for a real item. A
 * touch lends the element the shared highlight, a grab counts while the element holds it, and the
 * request then goes to the room's master with the shape's index and shown size. The list switches
 * elements on and off as they come and go, and takes the highlight away from those it disables.
 */
#include "tools/room_tools/shapes/ShapesList.h"

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/room/Connection.h"

namespace atrium::room_tools {

using scene::Node;

namespace {

// The group is switched off at the end so that it no longer picks levels by size on screen. A
// preview without a group, such as an icon's, is left as it is.
void ShowOnlyLastLevel(Node& preview) {
    const auto group = preview.GetInChildren<graphics::LodGroup>();
    if (!group) return;
    for (const graphics::LodGroup::Level& level : group->levels) {
        for (const auto& renderer : level.renderers) renderer->SetEnabled(&level == &group->levels.back());
    }
    group->SetEnabled(false);
}

}  // namespace

bool ShapeSpawn::_hasHighlight() const {
    return list->highlighter->IsActiveSelf() && list->highlighter->Parent() == &GetNode();
}

// Disabling also gives up the highlight, since a hand that was touching the element may still be
// there.
void ShapeSpawn::SetInteractable(bool interactable) {
    if (grabBox) grabBox->SetEnabled(interactable);
    if (!interactable) OnUntoucheddCallback({});
}

// The highlight keeps its local pose, so it is centred on its new parent. If a hand touches A,
// then B, then leaves A, it stays on B, because A no longer holds it.
void ShapeSpawn::OnTouchedCallback(Ref<Node> sender) {
    list->highlighter->SetParent(GetNode(), scene::Keep::Local);
    list->highlighter->SetActive(true);
}

void ShapeSpawn::OnUntoucheddCallback(Ref<Node> sender) {
    if (list && _hasHighlight()) list->highlighter->SetActive(false);
}

void ShapeSpawn::OnGrabbedCallback(Ref<Node> sender) {
    if (_hasHighlight() && sender) _spawnPrefab(*sender);
}

void ShapeSpawn::_spawnPrefab(Node& hand) {
    // The limit is checked before anything is sent; when it is reached, the user hears a sound and
    // no request goes out.
    if (list->IsLimitReached()) return room::PlaySystemSound(model::SystemSoundsEnum::LimitReached);
    _sendInstantiate(hand);
}

void ShapeSpawn::_sendInstantiate(Node& hand) {
    relay::Client& client = relay::Client::Current();
    if (!client.InRoom()) return;
    // The scale is the preview's times the list's: 0.25 in a list of scale 1 asks for an item of
    // 0.25, the size that was shown. The index and scale are what ShapeItem::SetConfig reads.
    model::SpawnInfo request{
        .tool = list->ItemTemplate(),
        .senderId = uint8_t(client.Me().ActorNumber()),
        .autoGrab = true,
        .isLeft = interaction::ControllerManager::IsLeftHand(hand),
        .config = Value::Array{elementId, preview->LocalScale().x * list->GetNode().LocalScale().x}};
    request.SetPose(hand.WorldPose());
    // The short form: a shape from a list has no identity, source or saved items yet.
    client.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                 {.receivers = relay::Receivers::Master});
    client.Flush();
}

void ShapesList::OnStart() {
    FlowListViewAbstract::OnStart();
    // Starts in the middle: 12 elements give index 6, which is the cube among the primitives.
    _flowList->SetIndex(int(_elements.size()) / 2);
}

void ShapesList::_initCoverFlowElements() {
    for (int i = 0; i < int(templates.size()); ++i) {
        Node& element =
            scene::Build(templates[i].name, [&](Node& root) { _buildElement(root, i); }, {.parent = container});
        // An element without a ShapeSpawn had no mesh to show, and _setInteractable relies on
        // finding one. Those after it keep their template index in elementId, which then differs
        // from their place in _elements.
        if (!element.Get<ShapeSpawn>()) {
            element.DestroyNow();
            continue;
        }
        _elements.push_back(element);
        _sizes.push_back(Vec3(blockSize));
    }
}

void ShapesList::_buildElement(Node& element, int index) {
    Node& preview = element.AddChild("Preview", {}, PreviewRotation());
    templates[index].build(preview);
    const auto renderer = preview.GetInChildren<graphics::MeshRenderer>(scene::Search::All);
    if (!renderer) return;
    // The bounds are brought into the element's space, which takes in the preview's rotation and
    // cancels the placement of the list.
    const Vec3 size = renderer->LocalBounds()
                          .Transformed(glm::inverse(element.WorldMatrix()) * renderer->GetNode().WorldMatrix())
                          .size;
    // The longest side decides: 1 by 0.7 by 0.06 shrinks to 0.25 by 0.175 by 0.015 when blockSize
    // is 0.25.
    preview.SetLocalScale(preview.LocalScale() * blockSize / std::max({size.x, size.y, size.z}));
    ShowOnlyLastLevel(preview);
    // Hands are to meet the element's one grab box, not the shape's own colliders.
    for (const auto& collider : preview.GetAllInChildren<physics::Collider>(scene::Search::All))
        collider->SetEnabled(false);

    auto& spawn = element.Add<ShapeSpawn>();
    spawn.list = this;
    spawn.elementId = index;
    spawn.preview = preview;
    spawn.grabBox = physics::AddBoxCollider(element, Vec3(blockSize)).SetTrigger();
    element.Add<interaction::ColliderGrabbableObject>();
    element.Add<interaction::ColliderTouchableObject>();
}

void ShapesList::_setInteractable(bool interactable) {
    for (const Ref<Node>& element : _elements)
        element->Get<ShapeSpawn>()->SetInteractable(interactable && element->IsActiveSelf());
}

void ShapesList::_activateElement(Node& element, int index) {
    element.SetActive(true);
    // An element that scrolls in while the list is locked must stay locked, hence the list's own
    // state.
    element.Get<ShapeSpawn>()->SetInteractable(_interactable);
}

void ShapesList::_deactivateElement(Node& element, int index) {
    // This comes first so that the highlight is switched off too, and does not reappear with the
    // element later.
    element.Get<ShapeSpawn>()->SetInteractable(false);
    element.SetActive(false);
}

const char* PrimitivesList::ItemTemplate() const {
    return PrimitiveItem::kTemplate;
}

// Primitives and icons are counted apart, so a full set of one does not block the other.
bool PrimitivesList::IsLimitReached() const {
    return PrimitivesManager::IsLimitReached();
}

const char* IconsList::ItemTemplate() const {
    return IconItem::kTemplate;
}

bool IconsList::IsLimitReached() const {
    return IconsManager::IsLimitReached();
}

}  // namespace atrium::room_tools
