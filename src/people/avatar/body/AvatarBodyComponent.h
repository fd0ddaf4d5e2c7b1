#pragma once

#include "people/avatar/body/MaterialUtil.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace atrium::avatar {

class Avatar;

/// One mesh of a body part, for one level of detail. It binds its skinned mesh to the avatar's joints by name, and
/// keeps the look's values in one property block for each material.
class AvatarBodyComponent : public scene::Component {
public:
    // What putting the face weights on the mesh reads lies together.
    Ref<graphics::SkinnedMeshRenderer> mesh;
    /// The face weight that drives each of the mesh's shapes.
    std::vector<int> faceBlendShapeOrder;
    /// The joint that drives each bone of the mesh.
    std::vector<std::string> jointDefinitions;
    std::vector<Ref<scene::Node>> bones;

    void ClearJoints();
    /// The body's joints ("_JNT", then "Mouth"), then the right hand's ("r_") and the left's ("l_").
    void ConnectJoints();
    /// Only the definitions that contain `filter`.
    void ConnectJoints(std::string_view filter);
    void ConnectBodyJoints();
    void ConnectHandRJoints();
    void ConnectHandLJoints();

    void Show();
    void Hide();

    /// Into block `materialIndex` of the mesh, or of a baked body's renderer while the mesh is off. A colour without
    /// its "#" gets one, in the look.
    void SetMaterialValues(std::vector<model::ShaderColorElement>& colors,
                           const std::vector<model::ShaderFloatElement>& floats,
                           const std::vector<model::ShaderFloatElement>& bools, int materialIndex);
    void SetMaterialValues(graphics::Renderer& r, std::vector<model::ShaderColorElement>& colors,
                           const std::vector<model::ShaderFloatElement>& floats,
                           const std::vector<model::ShaderFloatElement>& bools, int materialIndex);
    /// Through the avatar's block writer; nothing for a block that the mesh doesn't have.
    void UpdateMaterialBlock(std::string_view property, const MaterialValue& value, int blockIndex);
    void UpdateMaterialBlock(graphics::Renderer& r, std::string_view property, const MaterialValue& value,
                             int blockIndex);
    void SetMaterialBlock(const graphics::PropertyBlock& block, int index);

    Ref<Avatar> AvatarOf() const { return _avatar; }
    int BlockCount() const { return int(_materialPropertyBlocks.size()); }

private:
    void OnCreate() override;
    void OnStart() override;
    void _findAvatar();
    void _makeBlocks();
    void _indexJoints();

    std::vector<graphics::PropertyBlock> _materialPropertyBlocks;
    Ref<Avatar> _avatar;
    std::vector<Ref<scene::Node>> _childTransforms;
    std::vector<std::string> _childTransformNames;
    int _childTransformCount = 0;
};

}  // namespace atrium::avatar
