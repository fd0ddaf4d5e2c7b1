/*
 * Binds one skinned mesh to the avatar's skeleton and carries the look's values to its materials.
 * On creation it finds the avatar and the mesh, makes one block for each material and lists the
 * avatar's nodes by name; on start it fills the bones from that list. Material values go through
 * the avatar, which does the writing, while this component keeps a copy of each block. Without an
 * avatar both binding and writing do nothing.
 */
#include "people/avatar/body/AvatarBodyComponent.h"

#include "people/avatar/Avatar.h"
#include "platform/base/Log.h"

namespace atrium::avatar {

// The order matters: the blocks are counted from the mesh's materials, and a write to them needs
// the avatar.
void AvatarBodyComponent::OnCreate() {
    _findAvatar();
    mesh = Get<graphics::SkinnedMeshRenderer>();
    _makeBlocks();
    // The writer takes no integers, so this sets nothing; the shaders start at their finest level anyway.
    if (!_materialPropertyBlocks.empty()) UpdateMaterialBlock("LodLevel", 4, 0);
    if (!_avatar) return;
    if (mesh) _avatar->SwitchShader(*mesh);
    _indexJoints();
    if (bones.empty()) bones.resize(jointDefinitions.size());
}

void AvatarBodyComponent::OnStart() {
    if (bones.empty() && jointDefinitions.empty()) return;
    // Cleared first, so that a joint which the skeleton doesn't have ends up null and doesn't keep
    // an earlier bone.
    ClearJoints();
    ConnectJoints();
}

void AvatarBodyComponent::_findAvatar() {
    _avatar = GetNode().GetInParents<Avatar>();
    // The wider search has the last word where it finds an avatar; otherwise the result of the
    // first one stands.
    if (auto all = GetNode().GetAllInParents<Avatar>(scene::Search::All); !all.empty()) _avatar = all.front();
}

void AvatarBodyComponent::_makeBlocks() {
    if (!mesh) mesh = Get<graphics::SkinnedMeshRenderer>();
    // A mesh without materials still gets one block. Without a mesh there are none, and the range
    // checks in the writers then drop each value.
    const size_t count = mesh ? std::max<size_t>(1, mesh->materials.size()) : 0;
    _materialPropertyBlocks.assign(count, {});
}

void AvatarBodyComponent::_indexJoints() {
    // Names and nodes share their index, which ConnectJoints relies on. The list is a snapshot:
    // nodes added or renamed later are not seen while it is filled.
    _childTransforms = _avatar->GetNode().Tree(scene::Search::All);
    _childTransformNames.clear();
    for (const Ref<scene::Node>& node : _childTransforms) _childTransformNames.push_back(node->name);
    _childTransformCount = int(_childTransforms.size());
}

void AvatarBodyComponent::ClearJoints() {
    bones.assign(jointDefinitions.size(), nullptr);
    if (mesh) mesh->bones = bones;
}

void AvatarBodyComponent::ConnectJoints() {
    ConnectBodyJoints();
    ConnectHandRJoints();
    ConnectHandLJoints();
}

void AvatarBodyComponent::ConnectBodyJoints() {
    ConnectJoints("_JNT");
    ConnectJoints("Mouth");
}

void AvatarBodyComponent::ConnectHandRJoints() {
    // The filter may stand anywhere in the name: "shoulder_JNT" contains "r_" too. Such a joint is
    // looked up in both passes and finds the same node again.
    ConnectJoints("r_");
}

void AvatarBodyComponent::ConnectHandLJoints() {
    ConnectJoints("l_");
}

// Looks up each chosen definition by its exact name; the first node in tree order wins. Bones
// outside the filter, or without a match, keep what they had, which is why the passes can run one
// after another and add up.
void AvatarBodyComponent::ConnectJoints(std::string_view filter) {
    if (!_avatar) return;
    if (_childTransformCount == 0) _indexJoints();
    bones.resize(jointDefinitions.size());
    for (size_t i = 0; i < jointDefinitions.size(); ++i) {
        const std::string& definition = jointDefinitions[i];
        if (!filter.empty() && definition.find(filter) == std::string::npos) continue;
        for (size_t j = 0; j < _childTransformNames.size(); ++j) {
            if (_childTransformNames[j] == definition) {
                bones[i] = _childTransforms[j];
                break;
            }
        }
    }
    if (bones.empty() || !mesh) return;
    mesh->bones = bones;
    // A root bone that was set beforehand stays.
    if (!mesh->rootBone) mesh->rootBone = bones[0];
}

void AvatarBodyComponent::Show() {
    if (mesh) mesh->SetEnabled(true);
}

void AvatarBodyComponent::Hide() {
    if (mesh) mesh->SetEnabled(false);
}

void AvatarBodyComponent::SetMaterialValues(std::vector<model::ShaderColorElement>& colors,
                                            const std::vector<model::ShaderFloatElement>& floats,
                                            const std::vector<model::ShaderFloatElement>& bools, int materialIndex) {
    graphics::Renderer* renderer = mesh.Get();
    if (mesh && !mesh->IsEnabled()) {
        // A baked body draws with the plain renderer beside it.
        for (const Ref<graphics::MeshRenderer>& other : GetNode().GetAll<graphics::MeshRenderer>()) {
            if (!other.As<graphics::SkinnedMeshRenderer>()) renderer = other.Get();
        }
    }
    if (renderer) SetMaterialValues(*renderer, colors, floats, bools, materialIndex);
}

void AvatarBodyComponent::SetMaterialValues(graphics::Renderer& r, std::vector<model::ShaderColorElement>& colors,
                                            const std::vector<model::ShaderFloatElement>& floats,
                                            const std::vector<model::ShaderFloatElement>& bools, int materialIndex) {
    // Turns true only once a value has passed the checks in `write`, so it also vouches for the
    // index used at the end.
    bool written = false;
    const auto write = [&](std::string_view property, const MaterialValue& value) {
        if (_materialPropertyBlocks.empty()) _makeBlocks();
        if (!_avatar) _findAvatar();
        if (materialIndex < 0 || materialIndex >= int(_materialPropertyBlocks.size()) || !_avatar) return;
        _avatar->WriteMaterialValue(r, property, value, materialIndex);
        written = true;
    };
    for (model::ShaderColorElement& element : colors) {
        // "FFAA00" becomes "#FFAA00" in the caller's list itself, so the same list needs no change
        // the next time. An empty string is left alone, as front() needs a character.
        if (!element.c.empty() && element.c.front() != '#') element.c.insert(element.c.begin(), '#');
        if (auto color = Color::Parse(element.c)) {
            write(element.n, *color);
        } else {
            // One bad colour is logged and passed over; the values after it are still written.
            Log::Error("AvatarBodyComponent: can't parse {}", element.c);
        }
    }
    for (const auto& element : floats) write(element.n, element.f);
    for (const auto& element : bools) write(element.n, element.f);
    // The block is given back once, as each write would have left it.
    if (written) _materialPropertyBlocks[size_t(materialIndex)] = r.GetPropertyBlock(materialIndex);
}

void AvatarBodyComponent::UpdateMaterialBlock(std::string_view property, const MaterialValue& value, int blockIndex) {
    if (mesh) UpdateMaterialBlock(*mesh, property, value, blockIndex);
}

void AvatarBodyComponent::UpdateMaterialBlock(graphics::Renderer& r, std::string_view property,
                                              const MaterialValue& value, int blockIndex) {
    if (_materialPropertyBlocks.empty()) _makeBlocks();
    if (!_avatar) _findAvatar();
    // An index outside the blocks is dropped without a message, so callers may offer a second
    // material's values to a mesh that has only one.
    if (blockIndex < 0 || blockIndex >= int(_materialPropertyBlocks.size()) || !_avatar) return;
    _avatar->UpdateMaterialBlock(r, _materialPropertyBlocks[size_t(blockIndex)], property, value, blockIndex);
}

void AvatarBodyComponent::SetMaterialBlock(const graphics::PropertyBlock& block, int index) {
    if (index < 0 || index >= int(_materialPropertyBlocks.size())) return;
    // The kept copy and the mesh's block are set together, so that later single writes build on
    // the new block.
    _materialPropertyBlocks[size_t(index)] = block;
    if (mesh) mesh->SetPropertyBlock(block, index);
}

}  // namespace atrium::avatar
