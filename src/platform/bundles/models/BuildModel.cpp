/*
 * Builds nodes, renderers, lights and an animator under a given root from a model, and returns the
 * materials in the order of its looks. Materials come first because parts pick them by index.
 * Nodes follow in the order of the parts, so a part's number is also its node's, which parents and
 * bones rely on.
 */
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace atrium::bundles {

using namespace graphics;

namespace {

std::shared_ptr<Material> MaterialFor(const Model::Look& look) {
    auto material = Material::Create(shader::kLit, look.color, look.colorMap);
    material->name = look.name;
    material->SetFloat("_Metallic", look.metallic);
    material->SetFloat("_Smoothness", look.smoothness);
    material->SetColor("_EmissionColor", look.emission);
    // A map that the look lacks is not set at all, which leaves the material as Create made it.
    if (look.emissionMap) material->SetTexture("_EmissionMap", look.emissionMap);
    if (look.normalMap) material->SetTexture("_BumpMap", look.normalMap);
    if (look.metallicRoughnessMap) material->SetTexture("_MetallicRoughnessMap", look.metallicRoughnessMap);
    if (look.isTwoSided) material->SetCull(Cull::Off);

    if (look.alpha == Model::Alpha::Mask) {
        material->SetShader(shader::kLitCutout);
        material->SetFloat("_Cutoff", look.cutoff);
    } else if (look.alpha == Model::Alpha::Blend) {
        material->SetShader(shader::kLitTransparent);
    }
    return material;
}

}  // namespace

std::vector<std::shared_ptr<Material>> BuildModel(scene::Node& root, const Model& model) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const Model::Look& look : model.looks) materials.push_back(MaterialFor(look));

    std::vector<scene::Node*> nodes;
    for (const Model::Part& part : model.parts) {
        // A parent must come before its children in the list: part 2 may hang under 0 or 1, while
        // a later number makes at() throw. A negative one means the root.
        scene::Node& parent = part.parent < 0 ? root : *nodes.at(part.parent);
        scene::Node& node = parent.AddChild(part.name, part.pose.position, part.pose.rotation);
        nodes.push_back(&node);
        node.SetLocalScale(part.scale);
        if (part.mesh) {
            auto& renderer = part.bones.empty() ? node.Add<MeshRenderer>() : node.Add<SkinnedMeshRenderer>();
            renderer.mesh = part.mesh;
            // Parts with the same look share one material, so a change to it shows on all of them.
            for (int look : part.looks) renderer.materials.push_back(materials.at(look));
        }
        // The light gets a child node of its own, so that its half turn doesn't rotate the part or
        // the part's children.
        if (part.lamp) {
            // A file's lights shine along -z.
            auto& light = node.AddChild("Light", {}, Euler(0, 180, 0)).Add<Light>();
            light.kind = part.lamp->kind;
            light.color = part.lamp->color;
        }
    }
    // Bones may come after the meshes that they bend.
    for (size_t i = 0; i < model.parts.size(); ++i) {
        if (model.parts[i].bones.empty()) continue;
        auto* skin = nodes[i]->Get<SkinnedMeshRenderer>().Get();
        for (int bone : model.parts[i].bones) skin->bones.push_back(*nodes.at(bone));
        // There is a first bone, since parts without bones were passed over above.
        skin->rootBone = skin->bones.front();
    }
    // A model without animations leaves the root without an Animator.
    if (!model.animations.empty()) {
        auto& animator = root.Add<scene::Animator>();
        animator.clips = model.animations;
        scene::Animator::Layer& layer = animator.layers.emplace_back(scene::Animator::Layer{.name = "Base Layer"});
        for (const scene::AnimationClip& clip : model.animations) layer.states.push_back({clip.name, clip.name});
    }
    return materials;
}

}  // namespace atrium::bundles
