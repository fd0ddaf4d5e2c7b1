#pragma once

#include "foundation/model/avatar/AvatarPreset.h"
#include "people/editor/faceui/FaceUiConfig.h"
#include "people/editor/shapes/LodObjBlendshape.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// Which mesh of the editor avatar a shape lives on.
enum class BodyPartEnum { Face, Body, Beard };
ATRIUM_ENUM_NAMES(BodyPartEnum, Face, Body, Beard)

/// The blend shapes of the editor avatar's head, body and beard, with their lower levels and the VR copy. A name
/// finds the first shape that contains it; the expression shapes ("eo1") lead each mesh and are kept out of the
/// lists.
class BlendshapeHandler : public scene::Component {
public:
    using Mesh = Ref<graphics::SkinnedMeshRenderer>;

    static Ref<BlendshapeHandler>& Instance();

    Mesh avatarSkinnedMeshRenderer, clothSkinnedMeshRenderer, beardSkinnedMeshRenderer;
    Mesh avatarSkinnedMeshRendererVR, clothSkinnedMeshRendererVR, beardSkinnedMeshRendererVR;
    std::vector<LodObjBlendshape> avatarLodList, clothLodList, beardLodList;
    std::vector<std::string> avatarBlendShapeList, clothBlendShapeList, beardBlendShapeList;
    int animSkinAvatarCounter = 0, animSkinClothCounter = 0, animSkinBeardCounter = 0;
    std::vector<std::string> eyeBrowBlendShapes;
    /// The face interface's settings and cubes: the shipped ones, until the back end sends some with shapes.
    FaceUiSettings config;
    /// The handles' layout that comes with the editor, as JSON: it holds until the back end sends one with shapes.
    std::string blendshapeSliderTxt = ShippedBlendShapeConfigJson();
    std::vector<BlendshapeSliderValueElement> blendshapeSliderValueElementList;
    std::vector<BlendshapeSliderCubeElement> blendshapeSliderCubeElementList;

    static constexpr float kEaseSeconds = 0.4f;

    /// Once, at the editor's start.
    void LoadBlendShapes();
    /// Takes a face interface's configuration and builds its cubes.
    void ApplyUiConfig(FaceUiConfig chosen);
    float GetSliderValue(int id, BodyPartEnum bodyPart) const;
    float GetSliderValueFace(int id) const { return GetSliderValue(avatarSkinnedMeshRenderer, id); }
    float GetSliderValueBody(int id) const { return GetSliderValue(clothSkinnedMeshRenderer, id); }
    static float GetSliderValue(const Mesh& mesh, int id);
    float GetValueAvatar(int id, bool isAvatar) const;
    void ChangeSliderValue(int id, float value, BodyPartEnum bodyPart);
    /// Also the beard's shape of exactly that name.
    void ChangeSliderValueFace(int id, float value);
    void ChangeSliderValueBody(int id, float value);
    static void ChangeSliderValue(const Mesh& mesh, int id, float value, const std::vector<LodObjBlendshape>& lodList,
                                  const Mesh& vrMesh);
    int GetBlendShapeIndex(const std::string& name, BodyPartEnum bodyPart) const;
    int GetBlendShapeIndexAvatar(const std::string& name) const;
    int GetBlendShapeIndexCloth(const std::string& name) const;
    int GetBlendShapeIndexBeard(const std::string& name) const;
    static std::vector<int> GetBlendShapeIndices(const Mesh& mesh, const std::vector<std::string>& names);
    /// Eases every shape of the look to its weight over 0.4 s, and returns at once.
    void ApplyBlendShapeWeights(model::AvatarLook& look);
    void ApplyHeadBlendWeights(std::vector<model::Shape>& shapes, bool setDefaults);
    void ApplyBeardBlendWeights(std::vector<model::Shape>& shapes, bool setDefaults);
    void ApplyClothBlendWeights(std::vector<model::Shape>& shapes, bool setDefaults);
    static void ApplyBlendShapes(const Mesh& mesh, const std::vector<model::Shape>& shapes);
    /// Asks every slider below the desktop panel for a random value.
    void RandomBlendshapeValuesAll();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Task<> _loadUiConfig();
    void _applyPass(const Mesh& mesh, const std::vector<LodObjBlendshape>& lods, const Mesh& vrMesh,
                    std::vector<model::Shape>& shapes, bool setDefaults);

    bool _loaded = false;
    Task<> _uiConfigLoad;
};

}  // namespace atrium::editor
