/*
 * Draws a camera's view onto a sheet, and the screen layer and plain full-size textures besides. A
 * view first collects its lights, reflection and shadow map into the frame's values and a set of
 * shader features, then binds the sheet and paints solid things, sky and transparent ones, then
 * the fade and the overlay layer. Between those steps it copies the sheet's colour or depth for
 * the features that asked. The passes share one draw list, so each is painted before the next is
 * gathered.
 */
#include "platform/graphics/gl/Views.h"

#include <algorithm>

#include "platform/graphics/Roster.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/gl/Painter.h"

namespace atrium::graphics::gl {
namespace {

/// How far towards the sun something may stand and still cast its shadow into the view.
constexpr float kCasterReach = 40;
constexpr float kScreenDepth = 10000;
constexpr scene::LayerMask kOverlayMask = scene::MaskOf(scene::layer::kOverlay);

/// What an app keeps from one view to the next, so that drawing allocates nothing.
struct Scratch {
    DrawList list;
    Material fade{shader::kUnlitTransparent}, copy{shader::kUnlit};
    PropertyBlock copyValues;
    /// The copies that features asked for, by the name under which they are bound.
    std::vector<std::pair<CameraTextureRequest, std::shared_ptr<RenderTexture>>> cameraCopies;
};

/// Where a view's pictures are copied to: one for colour, one for depth.
struct CopyTargets {
    // Two framebuffers, so that a colour picture never stays attached beside a depth copy of
    // another size.
    Name color{Name::Kind::Framebuffer}, depth{Name::Kind::Framebuffer};
};

// One square depth texture that is used again from view to view. BindForDrawing must have run
// before BindForReading, which takes the texture as given.
class ShadowMap {
public:
    void BindForDrawing(int size) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
        // The size starts at 0, so the first call always makes the texture. Its storage is
        // immutable, so another size replaces the whole object.
        if (std::exchange(_size, size) != size) {
            _texture.emplace(Name::Kind::Texture);
            // The calls below act on whatever is bound, so the new texture has to be bound before
            // they run.
            BindForReading();
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size, size);
            for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
                glTexParameteri(GL_TEXTURE_2D, filter, GL_LINEAR);
            for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
                glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
            // Reads then return the result of a depth comparison instead of the depth, and the
            // linear filter softens the edge between lit and shaded texels.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *_texture, 0);
        }
        // A scissor left from a sheet would keep part of the old map from being cleared.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, size, size);
        ClearDepth();
    }

    void BindForReading() const {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, *_texture);
    }

private:
    Name _framebuffer{Name::Kind::Framebuffer};
    std::optional<Name> _texture;
    int _size = 0;
};

Vec4 Radiance(const Light& light) {
    return light.color.ToLinear().ToVector() * light.intensity;
}

FrameValues FrameOf(const View& view, std::optional<double> time = {}) {
    Mat4 worldToClip = view.WorldToClip();
    return {.worldToClip = worldToClip,
            .clipToWorld = glm::inverse(worldToClip),
            .eye = view.pose.position,
            .time = float(time.value_or(Time::Now()))};
}

// Picks the strongest directional light that is on. Of equally strong ones the first in the roster
// stays, and null means there is none.
const Light* FindSun() {
    const Light* sun = nullptr;
    for (const Ref<Light>& light : Slot<Roster>().lights) {
        if (Roster::IsOn(light) && light->kind == LightKind::Directional && (!sun || light->intensity > sun->intensity))
            sun = light.Get();
    }
    return sun;
}

bool IsOn(RendererFeature feature) {
    return RendererFeatures::Current().IsActive(feature);
}

// Keeps the best lights in a fixed array, sorted from the highest score down, and writes them to
// the frame. Lights whose sphere of range lies outside the view are left out.
uint32_t AddPointLights(FrameValues& frame) {
    if (!IsOn(RendererFeature::PointLights)) return 0;
    Frustum frustum = Frustum::Of(frame.worldToClip);
    std::array<std::pair<float, const Light*>, kMaxPointLights> best{};
    for (const Ref<Light>& light : Slot<Roster>().lights) {
        if (!Roster::IsOn(light) || light->kind != LightKind::Point) continue;
        Vec3 place = light->GetNode().Position();
        if (!frustum.Intersects(place, light->range)) continue;
        // A light of intensity 2 and range 10 at distance 4 scores 20 / 5 = 4. The added 1 keeps a
        // light right at the eye from dividing by zero.
        std::pair<float, const Light*> candidate(light->intensity * light->range / (1 + Distance(place, frame.eye)),
                                                 light.Get());
        // The swap inserts and shifts in one pass: 4 against 5, 3, 0 passes the 5, takes the place
        // of the 3, and the 3 then replaces the 0. A score of 0 never gets in.
        for (auto& each : best) {
            if (candidate.first > each.first) std::swap(candidate, each);
        }
    }
    for (size_t i = 0; i < best.size() && best[i].second; ++i) {
        // The inverse of the range goes in the fourth number. It is finite, since a light of range
        // 0 scores 0 and is not in the list.
        frame.pointPlaces[i] = {best[i].second->GetNode().Position(), 1 / best[i].second->range};
        frame.pointColors[i] = Radiance(*best[i].second);
    }
    return best[0].second ? kPointLights : 0u;
}

// A probe counts only when the eye is inside its box. The most important one wins, and of equals
// the last in the roster; with none, the scene's own reflection is used.
uint32_t AddReflection(FrameValues& frame) {
    const ReflectionProbe* best = nullptr;
    // Without the probes, the scene's own reflection still shows.
    const bool withProbes = IsOn(RendererFeature::ReflectionProbes);
    for (const Ref<ReflectionProbe>& probe : Slot<Roster>().reflectionProbes) {
        if (!withProbes || !Roster::IsOn(probe) || !probe->cubemap ||
            !Bounds{probe->GetNode().Position(), probe->size}.Contains(frame.eye))
            continue;
        if (!best || probe->importance >= best->importance) best = probe.Get();
    }
    const Lighting& lighting = Lighting::Current();
    const Texture* cube = best ? best->cubemap.get() : lighting.reflection.get();
    frame.reflectionLevels.x = best ? best->intensity : lighting.reflectionIntensity;
    if (!cube || cube->Layout().shape != TextureShape::Cube) return 0;
    // The number of the last level: a cube with 9 levels gives 8.
    frame.reflectionLevels.y = float(cube->MipCount() - 1);
    BindTexture(*cube, kReflectionUnit);
    return kReflectionCube;
}

// The time spent collecting is added to the paint statistics, with shadows told apart from the
// rest.
void Gather(DrawList& list, DrawList::Pass pass, const Mat4& worldToClip, scene::LayerMask layers) {
    const double start = ClockSeconds();
    list.Collect(pass, worldToClip, layers);
    AddPaintSeconds(ClockSeconds() - start, pass == DrawList::Pass::Shadows);
}

// Draws the casters as the sun sees them and fills in the frame's shadow values. Returns no
// feature when shadows are off or nothing casts any, and the shaders then do not read the map.
uint32_t DrawShadows(FrameValues& frame, const Light& sun, const View& view, scene::LayerMask layers,
                     std::optional<double> time) {
    const RenderQuality& quality = RenderQuality::Current();
    if (!IsOn(RendererFeature::SunShadows) || !quality.shadows || !sun.shadows || quality.shadowDistance <= 0) return 0;
    int size = std::clamp(quality.shadowResolution, 64, 8192);
    // A shadow distance of 50 gives a radius of 30, and the centre below lies 20 ahead of the eye,
    // so the map reaches from 10 behind it to 50 in front. At 2048 texels one is about 0.03 wide.
    float radius = quality.shadowDistance * 0.6f, texel = 2 * radius / float(size);

    // The map moves in whole texels, or the shadows' edges would crawl as the head moves.
    Quat rotation = sun.GetNode().Rotation();
    // Turned into the sun's own axes, because the rounding works only along the rows and columns
    // of the map.
    Vec3 center = Inverse(rotation) * (view.pose * (kForward * (quality.shadowDistance - radius)));
    // The near plane lies behind the centre, at -70 for a radius of 30, so that things between the
    // sun and the view are drawn into the map as well.
    View fromSun{{rotation * (glm::round(center / texel) * texel), rotation},
                 View::Orthographic({-radius, -radius, 2 * radius, 2 * radius}, -kCasterReach - radius, 2 * radius)};
    FrameValues shadowFrame = FrameOf(fromSun, time);
    DrawList& list = Slot<Scratch>().list;
    Gather(list, DrawList::Pass::Shadows, shadowFrame.worldToClip, layers);
    if (list.Items().empty()) return 0;

    OfContext<ShadowMap>().BindForDrawing(size);
    // Pushes the stored depth slightly away from the sun, or surfaces would shade themselves in
    // stripes. It is turned off again below so that the scene is not shifted too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3);
    OfContext<Painter>().Begin(shadowFrame, kDepthOnly);
    OfContext<Painter>().Draw(list.Items());
    glDisable(GL_POLYGON_OFFSET_FILL);
    OfContext<ShadowMap>().BindForReading();
    frame.worldToShadow = shadowFrame.worldToClip;
    frame.shadow = {sun.shadowStrength, 1 / float(size), texel, 0};
    return kShadowed;
}

/// Unbinds the copies that nothing asks for any longer, before a view.
void DropUnaskedCopies() {
    auto& copies = Slot<Scratch>().cameraCopies;
    CameraTextures& textures = CameraTextures::Current();
    // Name and kind must both match for a copy to be kept. The record of the last copy is cleared
    // only if it is this very one, as another name may have replaced it since.
    std::erase_if(copies, [&](const auto& copy) {
        bool isAsked = std::ranges::any_of(textures.queued, [&](const CameraTextureRequest& request) {
            return request.name == copy.first.name && request.texture == copy.first.texture;
        });
        if (!isAsked) {
            ShaderGlobals().Remove(copy.first.name);
            auto& last = textures.last[size_t(copy.first.texture)];
            if (last == copy.second) last = nullptr;
        }
        return !isAsked;
    });
}

// Finds or adds the entry for this name and kind, and makes a new texture when the sheet's size or
// format differs. The reference points into the list, so it holds only until another entry is
// added.
std::shared_ptr<RenderTexture>& CopyFor(const CameraTextureRequest& request, const Sheet& sheet) {
    auto& copies = Slot<Scratch>().cameraCopies;
    auto found = std::ranges::find_if(copies, [&](const auto& copy) {
        return copy.first.name == request.name && copy.first.texture == request.texture;
    });
    auto& copy = found != copies.end() ? found->second : copies.emplace_back(request, nullptr).second;
    const bool isDepth = request.texture == CameraTexture::Depth;
    TextureLayout layout{.width = int(sheet.Size().x),
                         .height = int(sheet.Size().y),
                         .format = isDepth ? PixelFormat::Depth : sheet.Format()};
    if (!copy || copy->Layout() != layout) {
        copy = std::make_shared<RenderTexture>(layout);
        copy->name = request.name;
        copy->wrap = Wrap::Clamp;
        if (isDepth) copy->filter = Filter::Point;
    }
    return copy;
}

/// Makes the copies that the view's features ask for at this point, and binds them under their names.
void CopyCameraTextures(FramePoint point, const Sheet& sheet, Rect viewport, Rect cut) {
    CameraTextures& textures = CameraTextures::Current();
    bool copied = false;
    for (const CameraTextureRequest& request : textures.queued) {
        if (request.point != point) continue;
        const std::shared_ptr<RenderTexture>& copy = CopyFor(request, sheet);
        const bool isDepth = request.texture == CameraTexture::Depth;
        // Binding gives a new copy its storage, which it needs before it can be attached.
        GLuint name = BindTexture(*copy);
        const CopyTargets& targets = OfContext<CopyTargets>();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, isDepth ? targets.depth : targets.color);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, isDepth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               name, 0);
        // Both resolve into the framebuffer bound for drawing, so the copy has to be attached
        // there first.
        isDepth ? sheet.ResolveDepth() : sheet.Resolve();
        ShaderGlobals().SetTexture(request.name, copy);
        textures.last[size_t(request.texture)] = copy;
        copied = true;
    }
    // Copying leaves the copy's framebuffer bound and the scissor off, so the sheet must be bound
    // again before more is drawn.
    if (copied) sheet.Bind(viewport, cut);
}

// Expects the sheet to be bound and the painter to have begun with the view's frame.
void DrawScene(const Camera& camera, const Mat4& worldToClip, scene::LayerMask layers, const Sheet& sheet,
               Rect viewport, Rect cut) {
    // The scissor set by Bind confines both clears to the cut, so the rest of the sheet keeps its
    // picture.
    if (camera.clear <= Clear::Color) ClearColor(camera.background);
    if (camera.clear != Clear::Nothing) ClearDepth();
    DrawList& list = Slot<Scratch>().list;
    Gather(list, DrawList::Pass::Scene, worldToClip, layers);
    RenderStatistics::Current().visibleRenderers = list.RendererCount();

    // The sky comes after the solid things, so that only what shows of it is shaded.
    auto items = list.Items();
    // The count serves as the place to split, which holds only because the items come ordered by
    // queue.
    size_t solid = std::ranges::count_if(items, [](const DrawItem* item) { return item->queue <= queue::kLastOpaque; });
    Painter& painter = OfContext<Painter>();
    painter.Draw(items.first(solid));
    if (const auto& sky = Lighting::Current().skybox;
        sky && camera.clear == Clear::Sky && IsOn(RendererFeature::Skybox))
        painter.Cover(*sky, DepthTest::LessEqual);
    CopyCameraTextures(FramePoint::AfterOpaques, sheet, viewport, cut);
    painter.Draw(items.subspan(solid));
    CopyCameraTextures(FramePoint::AfterTransparents, sheet, viewport, cut);
}

// Clearing depth puts these things in front of all that was drawn before, while they still hide
// one another. With nothing to draw, the depth is left as it was.
void DrawOnTop(DrawList::Pass pass, const Mat4& worldToClip, scene::LayerMask layers) {
    DrawList& list = Slot<Scratch>().list;
    Gather(list, pass, worldToClip, layers);
    if (list.Items().empty()) return;
    ClearDepth();
    OfContext<Painter>().Draw(list.Items());
}

}  // namespace

// The order matters: requests queued during OnBegin still count for this view, and the list must
// begin the view before any pass is gathered.
void DrawView(Camera& camera, const View& view, const Sheet& sheet, Rect viewport, bool withFade, const Band& band) {
    CameraEvents::Current().OnBegin(camera);
    RenderStatistics::Current() = {};
    Scratch& scratch = Slot<Scratch>();
    if (!scratch.cameraCopies.empty()) DropUnaskedCopies();
    scratch.list.BeginView(view, camera.useOcclusionCulling);
    // The overlay layer is held back from the scene and from the shadows, and is drawn at the end.
    scene::LayerMask layers = camera.cullingMask & ~kOverlayMask;
    FrameValues frame = FrameOf(view, band.time);
    uint32_t features = AddPointLights(frame) | AddReflection(frame);
    if (const Light* sun = FindSun()) {
        // The light shines along its node's forward, so the negative points towards the sun.
        frame.sunDirection = {-sun->GetNode().Forward(), 0};
        frame.sunColor = Radiance(*sun);
        features |= DrawShadows(frame, *sun, view, layers, band.time);
    }

    // Comes after the shadows, which bind their own framebuffer and viewport and begin the painter
    // with the sun's frame.
    sheet.Bind(viewport, band.cut);
    OfContext<Painter>().Begin(frame, features);
    DrawScene(camera, frame.worldToClip, layers, sheet, viewport, band.cut);
    if (Color fade = Screen::Current().fade; withFade && fade.a > 0) {
        scratch.fade.SetMainColor(fade);
        OfContext<Painter>().Cover(scratch.fade, DepthTest::Always);
    }
    // After the fade, so that the overlay stays visible when the scene is faded out.
    DrawOnTop(DrawList::Pass::Scene, frame.worldToClip, camera.cullingMask & kOverlayMask);
    CameraEvents::Current().OnEnd(camera);
    // Requests last for one view; a copy not asked for again is dropped when the next one starts.
    CameraTextures::Current().queued.clear();
}

// The projection takes pixels as units, so a screen of 1920 x 1080 spans 0 to 1920 and 0 to 1080.
// Things from 10000 behind to 10000 in front of its plane are kept.
void DrawScreenLayer(const Sheet& sheet) {
    Vec2 size = Screen::Current().Size();
    View view{{}, View::Orthographic({0, 0, size.x, size.y}, -kScreenDepth, kScreenDepth)};
    FrameValues frame = FrameOf(view);
    Slot<Scratch>().list.BeginView(view);
    sheet.Bind();
    OfContext<Painter>().Begin(frame, 0);
    DrawOnTop(DrawList::Pass::Screen, frame.worldToClip, scene::kAllLayers);
}

// Covers the given size of whichever framebuffer the caller has bound, with the plain unlit
// material if none is passed. Without a texture, the material draws with its own values.
void DrawTexture(const std::shared_ptr<Texture>& texture, int width, int height, const Material* material) {
    Scratch& scratch = Slot<Scratch>();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    if (texture) scratch.copyValues.SetTexture(kMainTexture, texture);
    OfContext<Painter>().Begin(FrameOf({}), 0);
    OfContext<Painter>().Cover(material ? *material : scratch.copy, DepthTest::Always, &scratch.copyValues);
    // The scratch outlives the call, so a texture left here would turn up in a later draw that
    // passes none.
    scratch.copyValues.Clear();
}

}  // namespace atrium::graphics::gl
