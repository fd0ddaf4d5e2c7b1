/*
 * Reads and sets the blend-shape weights of the editor avatar's head, cloth and beard meshes, and
 * holds the layout of the handles that drive them. Slider changes go through the static
 * ChangeSliderValue, which writes the main mesh, its lower levels and, in VR mode, the VR copy;
 * whole looks go through _applyPass, which calls the same function at each step of a tween.
 * LoadBlendShapes has to run after the meshes are assigned, because the beard follows the head
 * only for names in the list it gathers. OnStart puts the local layout in place, then waits for a
 * served one.
 */
#include "people/editor/shapes/BlendshapeHandler.h"

#include <stdexcept>

#include "people/avatar/config/AvatarConfigLoader.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/ui/UiHandler.h"
#include "people/editor/widgets/PanelWidgets.h"
#include "platform/base/Json.h"
#include "platform/scene/Tween.h"

namespace atrium::editor {

namespace {

bool IsVrMode() {
    return AppHandler::Instance() && AppHandler::Instance()->isVrMode;
}

/// The first shape whose name contains the given one.
int IndexOf(const BlendshapeHandler::Mesh& mesh, std::string_view name) {
    // An empty name is refused because it is contained in any shape name and would match index 0.
    if (!mesh || !mesh->mesh || name.empty()) return -1;
    const auto& shapes = mesh->mesh->blendShapes;
    // With shapes "jawWide" and "jaw" in that order, asking for "jaw" gives 0: a name that is part
    // of an earlier one resolves to the earlier shape.
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].name.find(name) != std::string::npos) return int(i);
    }
    return -1;
}

// Splits a mesh's shapes into a count of expression shapes and a list of the others. A position in
// the list is therefore no shape index: with 3 expression shapes leading the mesh, list entry 0 is
// mesh index 3.
void CollectNames(const BlendshapeHandler::Mesh& mesh, std::vector<std::string>& names, int& counter) {
    if (!mesh || !mesh->mesh) return;
    for (const graphics::BlendShape& shape : mesh->mesh->blendShapes) {
        if (shape.name.find("eo1") != std::string::npos) {
            ++counter;
        } else {
            names.push_back(shape.name);
        }
    }
}

}  // namespace

Ref<BlendshapeHandler>& BlendshapeHandler::Instance() {
    return Slot<Ref<BlendshapeHandler>>();
}

void BlendshapeHandler::OnCreate() {
    // The first handler created stays the shared one; a later one does not displace it.
    if (!Instance()) Instance() = this;
}

void BlendshapeHandler::OnStart() {
    FaceUiConfig local;
    try {
        local = FromJson<FaceUiConfig>(blendshapeSliderTxt);
    } catch (const ValueError& error) {
        Log::Error("The editor's handle layout is unreadable: {}", error.what());
        local = ShippedBlendShapeConfig();
    }
    // Applied before the load begins, since _loadUiConfig fills the gaps of a served layout from
    // the values set here.
    ApplyUiConfig(std::move(local));
    _uiConfigLoad = _loadUiConfig();
}

Task<> BlendshapeHandler::_loadUiConfig() {
    // The layout is asked for once the user is logged in to the avatar back end; until then the shipped one holds.
    co_await Until([] { return avatar_api::AvatarApiFacade::HasToken(); });
    std::optional<model::BlendShapeConfig> served;
    try {
        co_await avatar::AvatarConfigLoader::LoadPresets();
        served = co_await avatar_api::AvatarApiFacade::GetUiConfig();
    } catch (const Cancelled&) {
        // Cancellation is passed on, so a stopped task does not run on to the lines below as if
        // only the request had failed.
        throw;
    } catch (const std::exception& failure) {
        // The shipped layout holds while the back end cannot be reached.
        Log::Error("The avatar back end cannot be reached: {}", failure.what());
    }
    if (!served) co_return;
    FaceUiConfig chosen = FaceUiConfig::From(*served);
    // A served layout without shapes would leave the editor without handles, so it is dropped as a
    // whole, its settings included.
    if (chosen.blendshapes.empty()) co_return;
    // What the served layout lacks stays as it is.
    if (!served->config.Is(Value::Kind::Map)) chosen.config = config;
    if (chosen.eyeBrowBlendShapes.empty()) chosen.eyeBrowBlendShapes = eyeBrowBlendShapes;
    ApplyUiConfig(std::move(chosen));
}

void BlendshapeHandler::ApplyUiConfig(FaceUiConfig chosen) {
    config = std::move(chosen.config);
    eyeBrowBlendShapes = std::move(chosen.eyeBrowBlendShapes);
    blendshapeSliderValueElementList = std::move(chosen.blendshapes);
    // Built from the member, because the argument's list has been moved away by now.
    blendshapeSliderCubeElementList = BuildCubes(blendshapeSliderValueElementList);
}

void BlendshapeHandler::OnDestroy() {
    Instance() = {};
}

void BlendshapeHandler::LoadBlendShapes() {
    // A second run would append the names again and double the counters.
    if (_loaded) return;
    _loaded = true;
    CollectNames(avatarSkinnedMeshRenderer, avatarBlendShapeList, animSkinAvatarCounter);
    CollectNames(clothSkinnedMeshRenderer, clothBlendShapeList, animSkinClothCounter);
    CollectNames(beardSkinnedMeshRenderer, beardBlendShapeList, animSkinBeardCounter);
}

float BlendshapeHandler::GetSliderValue(const Mesh& mesh, int id) {
    return mesh && id >= 0 ? mesh->BlendShapeWeight(id) : 0.f;
}

// The beard has no value of its own to report and gives 0; its matching shapes are moved along
// with the head's.
float BlendshapeHandler::GetSliderValue(int id, BodyPartEnum bodyPart) const {
    if (id < 0) return 0;
    switch (bodyPart) {
        case BodyPartEnum::Face: return GetSliderValueFace(id);
        case BodyPartEnum::Body: return GetSliderValueBody(id);
        case BodyPartEnum::Beard: return 0;
    }
    return 0;
}

float BlendshapeHandler::GetValueAvatar(int id, bool isAvatar) const {
    return isAvatar ? GetSliderValueFace(id) : GetSliderValueBody(id);
}

// The id counts in the main mesh. The lower levels translate it through their own table, but the
// VR copy gets it unchanged, so its shapes have to stand in the same order. A negative id, or a
// value that is NaN or infinite, is dropped before anything is written.
void BlendshapeHandler::ChangeSliderValue(const Mesh& mesh, int id, float value,
                                          const std::vector<LodObjBlendshape>& lodList, const Mesh& vrMesh) {
    if (id < 0 || !std::isfinite(value)) return;
    if (mesh) mesh->SetBlendShapeWeight(id, value);
    for (const LodObjBlendshape& lod : lodList) lod.SetBlendShape(id, value);
    if (vrMesh && IsVrMode()) vrMesh->SetBlendShapeWeight(id, value);
}

// Beard is passed over, since ChangeSliderValueFace moves the beard along with the head.
void BlendshapeHandler::ChangeSliderValue(int id, float value, BodyPartEnum bodyPart) {
    if (id < 0) return;
    if (bodyPart == BodyPartEnum::Body) ChangeSliderValueBody(id, value);
    if (bodyPart == BodyPartEnum::Face) ChangeSliderValueFace(id, value);
}

void BlendshapeHandler::ChangeSliderValueFace(int id, float value) {
    ChangeSliderValue(avatarSkinnedMeshRenderer, id, value, avatarLodList, avatarSkinnedMeshRendererVR);
    // The id is checked against the shape count before it serves to look up the name, as
    // ChangeSliderValue rejects only negative ones.
    if (!avatarSkinnedMeshRenderer || !avatarSkinnedMeshRenderer->mesh || id < 0 ||
        size_t(id) >= avatarSkinnedMeshRenderer->mesh->blendShapes.size() || !beardSkinnedMeshRenderer ||
        !beardSkinnedMeshRenderer->mesh)
        return;
    const std::string& name = avatarSkinnedMeshRenderer->mesh->blendShapes[size_t(id)].name;
    // The gathered list leaves the expression shapes out, so these stay with the head. Until
    // LoadBlendShapes has filled it, the beard does not follow.
    if (std::ranges::find(beardBlendShapeList, name) == beardBlendShapeList.end()) return;
    ChangeSliderValue(beardSkinnedMeshRenderer, beardSkinnedMeshRenderer->mesh->FindBlendShape(name), value,
                      beardLodList, beardSkinnedMeshRendererVR);
}

void BlendshapeHandler::ChangeSliderValueBody(int id, float value) {
    ChangeSliderValue(clothSkinnedMeshRenderer, id, value, clothLodList, clothSkinnedMeshRendererVR);
}

int BlendshapeHandler::GetBlendShapeIndex(const std::string& name, BodyPartEnum bodyPart) const {
    switch (bodyPart) {
        case BodyPartEnum::Face: return GetBlendShapeIndexAvatar(name);
        case BodyPartEnum::Body: return GetBlendShapeIndexCloth(name);
        case BodyPartEnum::Beard: return GetBlendShapeIndexBeard(name);
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    throw std::out_of_range("bodyPart");
}

int BlendshapeHandler::GetBlendShapeIndexAvatar(const std::string& name) const {
    return IndexOf(avatarSkinnedMeshRenderer, name);
}

int BlendshapeHandler::GetBlendShapeIndexCloth(const std::string& name) const {
    return IndexOf(clothSkinnedMeshRenderer, name);
}

int BlendshapeHandler::GetBlendShapeIndexBeard(const std::string& name) const {
    return IndexOf(beardSkinnedMeshRenderer, name);
}

// Entry i of the result belongs to name i; a name not found keeps its place as -1.
std::vector<int> BlendshapeHandler::GetBlendShapeIndices(const Mesh& mesh, const std::vector<std::string>& names) {
    std::vector<int> indices;
    for (const std::string& name : names) indices.push_back(IndexOf(mesh, name));
    return indices;
}

// Sets the weights at once and on this mesh alone, with no easing, lower levels or VR copy.
void BlendshapeHandler::ApplyBlendShapes(const Mesh& mesh, const std::vector<model::Shape>& shapes) {
    for (const model::Shape& shape : shapes) {
        if (const int index = IndexOf(mesh, shape.n); index >= 0 && std::isfinite(shape.v))
            mesh->SetBlendShapeWeight(index, shape.v);
    }
}

void BlendshapeHandler::_applyPass(const Mesh& mesh, const std::vector<LodObjBlendshape>& lods, const Mesh& vrMesh,
                                   std::vector<model::Shape>& shapes, bool setDefaults) {
    if (!mesh || !mesh->mesh) return;
    // Adds a 0 to the caller's list for each mesh shape it does not name, so shapes left over from
    // a former look ease back to rest. The added entries stay in the look afterwards.
    if (setDefaults) {
        for (const graphics::BlendShape& shape : mesh->mesh->blendShapes) {
            if (std::ranges::none_of(shapes, [&](const model::Shape& entry) { return entry.n == shape.name; }))
                shapes.push_back({shape.name, 0});
        }
    }
    // One tween eases the whole pass: a newer look's pass on the same mesh takes over from where this one is.
    struct Target {
        int index;
        float from, to;
    };
    // Shared by both callbacks, since the first writes the starting weights that the second reads.
    // The 0 stored as from below is only a placeholder until then.
    auto targets = std::make_shared<std::vector<Target>>();
    for (const model::Shape& shape : shapes) {
        const int index = IndexOf(mesh, shape.n);
        if (index >= 0 && std::isfinite(shape.v)) targets->push_back({index, 0, shape.v});
    }
    if (targets->empty()) return;
    const Ref<BlendshapeHandler> self = this;
    // The callbacks outlive this call, so lods has to be a list that belongs to the handler; it is
    // read only while self still refers to one.
    const std::vector<LodObjBlendshape>* levels = &lods;
    scene::TweenProgress(
        mesh, "shapes", kEaseSeconds,
        [targets, mesh] {
            for (Target& target : *targets) target.from = mesh->BlendShapeWeight(target.index);
        },
        [targets, mesh, vrMesh, self, levels](float t) {
            static const std::vector<LodObjBlendshape> kNone;
            const std::vector<LodObjBlendshape>& lodList = self ? *levels : kNone;
            // Going from 20 to 80, a t of 0.5 writes 50.
            for (const Target& target : *targets)
                ChangeSliderValue(mesh, target.index, target.from + (target.to - target.from) * t, lodList, vrMesh);
        });
}

void BlendshapeHandler::ApplyHeadBlendWeights(std::vector<model::Shape>& shapes, bool setDefaults) {
    _applyPass(avatarSkinnedMeshRenderer, avatarLodList, avatarSkinnedMeshRendererVR, shapes, setDefaults);
}

void BlendshapeHandler::ApplyBeardBlendWeights(std::vector<model::Shape>& shapes, bool setDefaults) {
    _applyPass(beardSkinnedMeshRenderer, beardLodList, beardSkinnedMeshRendererVR, shapes, setDefaults);
}

void BlendshapeHandler::ApplyClothBlendWeights(std::vector<model::Shape>& shapes, bool setDefaults) {
    _applyPass(clothSkinnedMeshRenderer, clothLodList, clothSkinnedMeshRendererVR, shapes, setDefaults);
}

// The head's list serves the beard too. The head pass adds its missing names, then the beard pass
// adds its own; names that the beard mesh lacks resolve to -1 there and drop out.
void BlendshapeHandler::ApplyBlendShapeWeights(model::AvatarLook& look) {
    ApplyHeadBlendWeights(look.head.shapes, true);
    ApplyBeardBlendWeights(look.head.shapes, true);
    ApplyClothBlendWeights(look.body.shapes, true);
}

void BlendshapeHandler::RandomBlendshapeValuesAll() {
    const Ref<UiHandler> ui = UiHandler::Instance();
    // Without the panel there are no sliders to ask, and the shapes keep their weights.
    if (!ui || !ui->configPanelContent) return;
    for (const Ref<SliderElement>& slider : ui->configPanelContent->GetAllInChildren<SliderElement>(scene::Search::All))
        slider->RandomValue();
}

void BlendshapeHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(avatarBlendShapeList, clothBlendShapeList, beardBlendShapeList, animSkinAvatarCounter,
                  animSkinClothCounter, animSkinBeardCounter, eyeBrowBlendShapes);
}

}  // namespace atrium::editor
