#pragma once

#include <map>

#include "foundation/rendering/lod/LodController.h"
#include "people/avatar/body/AvatarBodyComponent.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "people/avatar/drivers/AvatarPoseDrivers.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/BlendShapeTargets.h"

// The parts an avatar is made of: body, face, hands and beard. Each holds one mesh component for each level of
// detail, the finest first, and shows one of them, or none while the avatar is culled.
namespace atrium::avatar {

class AvatarBodyPart : public scene::Component, public rendering::ILodTarget, public IAvatarConfigTarget {
public:
    scene::LayerMask layerMask = scene::kAllLayers;
    std::vector<Ref<AvatarBodyComponent>> bodyComponents;
    Ref<Avatar> avatar;
    bool IsVisible = false;
    int LODDistance = 0;

    /// Puts the look on the part's meshes.
    void SetConfig(const model::AvatarLook& look, AvatarLayer firstPersonLayer, AvatarLayer thirdPersonLayer) override;
    Kind ConfigKind() const override { return Kind::Other; }
    std::vector<Ref<graphics::SkinnedMeshRenderer>> LevelMeshes() const override;
    /// `distance` is a level.
    void SetLod(bool isVisible, int distance) override;

protected:
    /// What each kind of part does with the look, on a copy that it may change.
    virtual void _setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer);
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    /// The skin's values on material 0 and the hair's on material 1 of every mesh.
    void _setSkinMaterial(model::AvatarLook& look);
    /// The voice's weights, 0 to 1, onto the active mesh in the order of its face slots; the face and the beard take
    /// them alike.
    void _setVoiceBlendShapes(const AvatarBlendShapeParams& blendShapeParams);

    bool _initialized = false;
    Ref<graphics::LodGroup> _lodGroup;
    Ref<class AvatarLodController> _controller;

public:
    /// Null while the part is hidden. Last, so that it lies beside what a driver of the face's weights reads first.
    Ref<AvatarBodyComponent> ActiveBodyComponent;
};

class AvatarFace : public AvatarBodyPart, public IAvatarBlendShapeDriver, public IVoiceBlendShapeTarget {
public:
    Kind ConfigKind() const override { return Kind::Face; }
    void SetBlendShapeValues(const AvatarBlendShapeParams& blendShapeParams) override;
    void SetBlendShapeValues(const AvatarDataModel& blendShapeValues) override;

private:
    void _setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) override;
    void OnStart() override;
    void OnDestroy() override;

    Ref<IAvatarSyncFaceBlendShapes> _voice;
};

/// Torso and shirt, baked once for each look into static meshes that the avatar's level-of-detail group switches.
class AvatarBody : public AvatarBodyPart {
public:
    int blendShapeCount = 0;

private:
    void _setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) override;
    void OnStart() override;
    void OnEnable() override;
    void _configureShape(const model::AvatarLook& look);
    void _bakeMesh();
    void _setMaterial(const model::AvatarLook& look);
    Task<> _loadMotive(std::string motiveId, int lookLastModified);

    /// What a baked mesh was made of: a new look that leaves the body's shapes and pose as they were keeps it.
    struct Bake {
        std::weak_ptr<const graphics::Mesh> source, result;
        std::vector<float> weights;
        std::vector<Mat4> bones;
    };
    std::map<const graphics::MeshRenderer*, Bake> _bakes;
    graphics::PropertyBlock _skinBlock;
    model::AvatarLook _currentLook;
    bool _hasLook = false;
    Task<> _motive;
};

class AvatarHand : public AvatarBodyPart, public IAvatarHand {
public:
    /// As hand tracking numbers them: 1 left, 2 right.
    int hand = 1;
    /// On the first-person layer for every kind.
    bool ignoreLayerSetup = false;

    bool isLeftHand() const { return hand == 1; }
    bool isRightHand() const { return hand == 2; }
    void Show();
    void Hide();
    void SetHandsVisible(bool visible) override { visible ? Show() : Hide(); }

private:
    void _setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) override;
    bool _isVisible = true;
};

/// Follows the face's expressions through its own table of shapes; its look's switches cut it by a 4 × 4 mask.
class AvatarBeard : public AvatarBodyPart, public IAvatarBlendShapeDriver, public IVoiceBlendShapeTarget {
public:
    Kind ConfigKind() const override { return Kind::Beard; }
    void SetBlendShapeValues(const AvatarBlendShapeParams& blendShapeParams) override;
    void SetBlendShapeValues(const AvatarDataModel& blendShapeValues) override;
    /// Reapplies the mask and the colours.
    void SetMaterial(model::AvatarLook& look);
    /// True, having done nothing, for a look without head or beard.
    bool SetBeardShape(const model::AvatarLook& look);

private:
    void _setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Ref<AvatarEntity> _avatarEntity;
    Ref<IAvatarSyncFaceBlendShapes> _voice;
};

}  // namespace atrium::avatar
