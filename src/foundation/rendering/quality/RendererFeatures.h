#pragma once

#include "platform/graphics/PostProcessVolume.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Camera;
class Material;
}  // namespace atrium::graphics

namespace atrium::rendering {

/// Finds the features of the renderer by a part of their names, and switches them.
struct UniversalRenderPipelineUtils {
    struct RendererFeature {
        std::string typeName;
        bool* isActive;
    };

    /// Each feature that the renderer has, in its order.
    static std::vector<RendererFeature> GetRendererDataList();
    static std::optional<RendererFeature> GetRendererFeature(std::string_view typeName);
    static bool IsRendererFeatureActive(std::string_view typeName, bool defaultValue);
    /// Does nothing when there is no such pass.
    static void SetRendererFeatureActive(std::string_view typeName, bool active);

    /// The same for a feature named by its kind rather than by a part of its name.
    template <graphics::RendererFeature T>
    static std::optional<RendererFeature> GetRendererFeature() {
        return GetRendererFeature(EnumName(T));
    }
    template <graphics::RendererFeature T>
    static bool IsRendererFeatureActive(bool defaultValue) {
        return IsRendererFeatureActive(EnumName(T), defaultValue);
    }
    template <graphics::RendererFeature T>
    static void SetRendererFeatureActive(bool active) {
        SetRendererFeatureActive(EnumName(T), active);
    }
};

/// Switches off the post-processing volume on its own node, and the renderer's ambient occlusion, when it is
/// created. Without a volume it does nothing.
class PostEffectsController : public scene::Component {
public:
    /// A setting of the location; nothing reads it.
    bool _postFxEnabled = false;

    /// The profile of the volume that it switched off.
    const std::shared_ptr<graphics::PostProcessProfile>& Profile() const { return _profile; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(_postFxEnabled); }

private:
    void OnCreate() override;

    std::shared_ptr<graphics::PostProcessProfile> _profile;
};

/// Where in a camera's view a pass of the renderer runs.
enum class RenderPassEvent { AfterRenderingOpaques = 300, AfterRenderingTransparents = 500 };

/// Makes the renderer produce one of its camera's textures for the shaders that read it, under `m_TextureName`.
/// The renderer has colour and depth; it keeps no normals or motion vectors, so those types produce nothing.
class DepthTextureFeature : public scene::Component {
public:
    enum class TextureType { OpaqueColor = 0, Depth = 1, Normal = 2, MotionVector = 3 };
    /// The pipeline's inputs that a pass can ask for.
    enum class Input { None, Color, Depth, Normal, Motion };

    /// What the renderer has produced of the current app's views, each null where it has none.
    struct FrameResources {
        std::shared_ptr<graphics::Texture> cameraOpaqueTexture, cameraDepthTexture, cameraNormalsTexture,
            motionVectorColorTexture;

        static FrameResources Current();
    };

    /// Records no drawing of its own: it declares the camera texture that the renderer is to produce.
    class OutputTexturePass {
    public:
        explicit OutputTexturePass(RenderPassEvent event) : renderPassEvent(event) {}

        /// An empty name becomes "_BlitTexture". A type outside the four declares nothing.
        void Setup(std::string_view textureName, TextureType type, std::shared_ptr<graphics::Material> material);
        /// Into the current view's queue, where the renderer produces what it declared.
        void Queue() const;

        RenderPassEvent renderPassEvent;
        Input input = Input::None;
        std::string m_TextureName;
        TextureType m_TextureType = TextureType::OpaqueColor;
        std::shared_ptr<graphics::Material> m_Material;
    };

    RenderPassEvent m_PassEvent = RenderPassEvent::AfterRenderingTransparents;
    std::string m_TextureName = "_InputTexture";
    TextureType m_TextureType = TextureType::OpaqueColor;
    std::shared_ptr<graphics::Material> m_Material;

    /// The texture of the type in the resources; null for any other value.
    static std::shared_ptr<graphics::Texture> GetTextureHandleFromType(const FrameResources& resources,
                                                                       TextureType type);
    const OutputTexturePass* Pass() const { return _pass ? &*_pass : nullptr; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(m_PassEvent, m_TextureName, m_TextureType, m_Material); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _addRenderPasses(graphics::Camera& camera);

    std::optional<OutputTexturePass> _pass;
};

// Locations may carry these. They are marks, without behaviour.
class LodManager : public scene::Component {};
class TogglePostEffects : public scene::Component {};
class SpecularProbeLight : public scene::Component {};
class SpecularProbeRenderer : public scene::Component {};

}  // namespace atrium::rendering
