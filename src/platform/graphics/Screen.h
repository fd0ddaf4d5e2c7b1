#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/EnumNames.h"

namespace atrium::graphics {

/// What the current app's user looks at. A window keeps the size up to date.
struct Screen {
    int width = 1280;
    int height = 720;
    /// Covers the view of every camera without a target, by its alpha. The overlay layer is drawn above it.
    Color fade = kClear;

    Vec2 Size() const { return {width, height}; }
    static Screen& Current();
};

struct RenderQuality {
    /// Samples for each pixel; 1 is none.
    int msaa = 4;
    /// Of the window's and the headset's pictures.
    float renderScale = 1;
    bool shadows = true;
    float shadowDistance = 16;
    int shadowResolution = 2048;
    /// Above 1, finer levels of detail are kept for longer.
    float lodBias = 1;
    int finestLodLevel = 0;
    /// So many of the largest levels of a picture with mipmaps are not used.
    int textureMipLimit = 0;

    static RenderQuality& Current();
};

/// The parts of a view that can be left out, each under the name by which a scene finds it.
enum class RendererFeature { SunShadows, PointLights, ReflectionProbes, Skybox };
ATRIUM_ENUM_NAMES(RendererFeature, SunShadows, PointLights, ReflectionProbes, Skybox)

/// Which of them the current app draws; all are on at first. A feature that is off costs nothing.
struct RendererFeatures {
    std::array<bool, 4> isActive{true, true, true, true};

    bool IsActive(RendererFeature feature) const { return isActive[size_t(feature)]; }
    void SetActive(RendererFeature feature, bool active) { isActive[size_t(feature)] = active; }
    static RendererFeatures& Current();
};

class Texture;

/// The pictures of a camera's view that the renderer can copy for the shaders that read them.
enum class CameraTexture { Color, Depth };
/// Where in a view the copy is made: after the solid things and the sky, or after the see-through things too.
enum class FramePoint { AfterOpaques, AfterTransparents };

/// A copy that the view being drawn makes, bound for every material under `name`. Depth is the depth buffer's own
/// value, from 0 (near) to 1 (far), in the red channel.
struct CameraTextureRequest {
    std::string name;
    CameraTexture texture = CameraTexture::Color;
    FramePoint point = FramePoint::AfterTransparents;
};

/// What the current app's features ask of the next view: they queue it when its camera begins, and the view empties
/// the queue when it ends. While nothing is queued, nothing is copied, and the names of earlier copies are unbound.
struct CameraTextures {
    std::vector<CameraTextureRequest> queued;
    /// The last copies made, of each kind, while a feature asks for them.
    std::array<std::shared_ptr<Texture>, 2> last;

    std::shared_ptr<Texture> Last(CameraTexture texture) const { return last[size_t(texture)]; }
    static CameraTextures& Current();
};

/// Of the last view that was drawn, its shadows included.
struct RenderStatistics {
    int drawCalls = 0;
    /// Of those, the ones that cast shadows.
    int shadowDrawCalls = 0;
    int triangles = 0;
    int visibleRenderers = 0;
    /// Vertices written into the merged meshes, which are kept from one frame to the next: none while nothing changes.
    int packedVertices = 0;
    /// The processor's time in gathering what is drawn, merging it and handing it to the graphics card, but for the
    /// draw calls themselves, in which a software renderer shades: of all passes, and of those the shadows'.
    double paintSeconds = 0;
    double shadowPaintSeconds = 0;

    static RenderStatistics& Current();
};

}  // namespace atrium::graphics
