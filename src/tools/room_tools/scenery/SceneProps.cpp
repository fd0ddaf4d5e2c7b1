/*
 * Holds the logic of scenery that a location places: numbering of scene views, a product display,
 * a decorated tree and a picture frame. The product display and the tree bind a handler on their
 * relay view and change their look through calls to it, so that clients follow the same index. The
 * frame works alone on each client, fetching the account's poster once in a room. The ranger walks
 * the whole scene and rewrites the ids of views that lie outside its range.
 */
#include "tools/room_tools/scenery/SceneProps.h"

#include <algorithm>
#include <cmath>

#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaDisplayHelper.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Random.h"
#include "platform/relay/Client.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace atrium::room_tools {

using scene::Node;

// Ranger.

void PhotonViewRanger::UpdateValues() {
    pvs.clear();
    for (const Ref<Node>& root : GetNode().GetScene().Roots()) {
        if (!root) continue;
        if (const auto own = root->Get<relay::View>()) pvs.push_back(own);
        for (const auto& view : root->GetAllInChildren<relay::View>(scene::Search::All)) {
            // The root's own view was added above, and the search may return it again; the check
            // keeps each view in the list once.
            if (std::ranges::find(pvs, view) == pvs.end()) pvs.push_back(view);
        }
    }
    const int first = int(range.x), bound = int(range.y);
    const auto inside = [&](int id) { return id >= first && id <= bound; };
    // All ids already in range are gathered before any is handed out, so that a view early in the
    // list cannot be given the id of a later one.
    reservedViewIds.clear();
    for (const auto& view : pvs) {
        if (inside(view->sceneId)) reservedViewIds.push_back(view->sceneId);
    }
    for (const auto& view : pvs) {
        if (inside(view->sceneId)) continue;
        // Takes the lowest id not yet reserved. With a range of 1 to 10 and views at 1, 2 and 50,
        // the first two stay and 50 becomes 3.
        int free = first;
        while (free < bound && std::ranges::find(reservedViewIds, free) != reservedViewIds.end()) ++free;
        if (free >= bound) {
            Log::Warning("No free scene view id is left between {} and {} for {}", first, bound, view->GetNode().name);
            continue;
        }
        Log::Info("{}: scene view id {} becomes {}", view->GetNode().name, view->sceneId, free);
        view->sceneId = free;
        reservedViewIds.push_back(free);
        // A view whose live id is 0 gets just the new scene id; one that already has a live id is
        // moved along with it.
        if (view->Id() != 0) view->SetId(free);
    }
}

// Products.

void ProductSwitcher::OnCreate() {
    Require<relay::View>()->Bind("SetProduct", this, &ProductSwitcher::SetProduct);
}

// The product travels as its place in objectList, so the list must have the same order on every
// client. A node that is not in the list sends nothing.
void ProductSwitcher::SwitchProduct(Ref<Node> go) {
    const auto found = std::ranges::find(objectList, go);
    if (found == objectList.end()) return;
    GetView()->Call(relay::Target::AllBufferedViaServer, "SetProduct", int(found - objectList.begin()));
}

// An index outside the list, other than -1, leaves every product hidden.
void ProductSwitcher::SetProduct(int index) {
    // Everything is hidden first, so at most one product shows whichever was visible before; -1
    // hides them all.
    for (const Ref<Node>& product : objectList) {
        if (product) product->SetActive(false);
    }
    if (index >= 0 && index < int(objectList.size()) && objectList[size_t(index)]) {
        objectList[size_t(index)]->SetActive(true);
    }
}

// Tree.

namespace {

constexpr float kLeastRate = 0.2f, kMostRate = 0.45f;

}  // namespace

void ChristmasTree::OnCreate() {
    Require<relay::View>()->Bind("_setChristmasTreeState", this, &ChristmasTree::_setChristmasTreeState);
}

void ChristmasTree::OnStart() {
    _initBlocks();
    // Each client starts with a look of its own; a newcomer then gets the master's through
    // OnPlayerEnteredRoom.
    textureIndex = Random::Current().Range(0, std::max(1, int(lightTextures.size())));
    _setChristmasTreeState(switchRate, textureIndex);
}

void ChristmasTree::_initBlocks() {
    // Runs once, so blocks that _cycle has changed are not read afresh. The first light's block
    // serves for all the lights.
    if (std::exchange(_initialized, true)) return;
    if (!lights.empty() && lights[0]) _lightBlock = lights[0]->GetPropertyBlock();
    if (ornament) _ornamentBlock = ornament->GetPropertyBlock();
    if (ornamentGlow) _ornamentGlowBlock = ornamentGlow->GetPropertyBlock();
}

void ChristmasTree::_setChristmasTreeState(float rate, int index) {
    switchRate = rate;
    // An index past the end becomes the last look: 5 with three textures gives 2. With no textures
    // it becomes -1, which _cycle refuses and the catch below logs.
    textureIndex = std::min(index, int(lightTextures.size()) - 1);
    try {
        _cycle();
    } catch (const std::exception& error) {
        Log::Error("The tree keeps its look: {}", error.what());
    }
}

void ChristmasTree::_cycle() {
    // Checked before any block is touched, so a refused index leaves the tree looking as it did.
    // Each look needs both a texture and a colour.
    if (textureIndex < 0 || textureIndex >= int(lightTextures.size()) || textureIndex >= int(colors.size())) {
        throw std::out_of_range(fmt::format("there is no look {}", textureIndex));
    }
    _ornamentBlock.Set(SpeedKey, Vec4(switchRate, 0, 0, 0));
    _ornamentBlock.Set(MainTex, lightTextures[size_t(textureIndex)]);
    // The draw from 0 to 3 is cut to a whole number, 2.7 giving 2, and the cap keeps a draw of
    // exactly 3 within the three keywords. It is made here and not sent, so unlike rate and index
    // it is not shared by the call.
    const int u = std::min(2, int(Random::Current().Range(0.f, 3.f)));
    if (ornament && !ornament->materials.empty() && ornament->materials[0]) {
        for (int i = 0; i < 3; ++i) ornament->materials[0]->SetKeyword(uvList[size_t(i)], i == u);
    }
    _ornamentBlock.Set(UvSwitchKey, float(u));
    _lightBlock.Set(Color, colors[size_t(textureIndex)]);
    _ornamentGlowBlock.Set(Color, colors[size_t(textureIndex)]);
    // The blocks were only filled so far; handing them to the renderers is what applies the new
    // look.
    for (const auto& light : lights) {
        if (light) light->SetPropertyBlock(_lightBlock);
    }
    if (ornament) ornament->SetPropertyBlock(_ornamentBlock);
    if (ornamentGlow) ornamentGlow->SetPropertyBlock(_ornamentGlowBlock);
}

void ChristmasTree::OnTriggerEnter(physics::Collider& other) {
    // Only a collider tagged as a controller changes the tree, so other objects that touch it have
    // no effect.
    if (other.GetNode().tag != "VRController") return;
    const int looks = std::max(1, int(lightTextures.size()));
    GetView()->Call(relay::Target::All, "_setChristmasTreeState", Random::Current().Range(kLeastRate, kMostRate),
                    Random::Current().Range(0, looks));
}

void ChristmasTree::CycleTexture(int index) {
    GetView()->Call(relay::Target::All, "_setChristmasTreeState", Random::Current().Range(kLeastRate, kMostRate),
                    index);
}

void ChristmasTree::OnPlayerEnteredRoom(relay::Player& player) {
    // Only the master answers, so that a newcomer gets the current look once and not from
    // everybody in the room.
    if (relay::Client::Current().IsMaster()) {
        GetView()->Call(player, "_setChristmasTreeState", switchRate, textureIndex);
    }
}

void ChristmasTree::OnDestroy() {
    if (!ornament || ornament->materials.empty() || !ornament->materials[0]) return;
    // _cycle switches keywords on the material itself, so the first one is put back on here,
    // whichever was last drawn.
    for (int i = 0; i < 3; ++i) ornament->materials[0]->SetKeyword(uvList[size_t(i)], i == 0);
}

// Frame.

Task<> PictureFrame::_load() {
    while (!relay::Client::Current().InRoom()) co_await NextFrame();
    const auto& account = session::SessionManager::Current().AccountObject;
    // Without an account or a poster the frame keeps the backdrop it has, as it does when the
    // download fails.
    if (!account || account->videodisplayposter.empty()) co_return;
    // The default poster is a path on the storage host.
    std::string address = account->videodisplayposter;
    if (address.starts_with("/")) address = model::AppConfig::StorageUrl() + address;
    const std::shared_ptr<graphics::Texture> received =
        co_await api::ToTexture(std::make_shared<model::ImageNode>(address, model::FileLocation::Remote));
    Log::Info("received image");
    if (!received) {
        Log::Warning("Error receiving backdrop image");
        co_return;
    }
    _apply(received);
}

void PictureFrame::_apply(const std::shared_ptr<graphics::Texture>& texture) {
    if (!screenBackdrop) return;
    texture->wrap = graphics::Wrap::Clamp;
    graphics::Material& material = screenBackdrop->OwnMaterial();
    material.SetMainTexture(texture);
    // The tiling is worked out for a frame of 4 to 3, from the picture's own size and the chosen
    // fill mode.
    const model::TilingRatioContainer t = model::MediaDisplayHelper::CalculateTiling(
        float(texture->Width()), float(texture->Height()), 4, 3, backdropFillModeEnum);
    material.SetTextureScale({1 / t.TilingRatioX, t.TilingRatioY});
    // Centres the visible part sideways: a TilingRatioX of 1.25 gives a scale of 0.8 and an offset
    // of 0.1, leaving out a tenth of the picture on either side.
    material.SetTextureOffset({(1 - 1 / t.TilingRatioX) * 0.5f, 0});
}

void RegisterSceneProps() {
    scene::RegisterComponent<PhotonViewRanger>("PhotonViewRanger");
    scene::RegisterComponent<ProductSwitcher>("ProductSwitcher");
    scene::RegisterComponent<ChristmasTree>("ChristmasTree");
    scene::RegisterComponent<PictureFrame>("PictureFrame");
}

}  // namespace atrium::room_tools
