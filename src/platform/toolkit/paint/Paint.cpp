/*
 * Turns contact between a tip and a surface into spots in textures. In each frame `HitNearby`
 * casts a ray and passes the hit, with the points that join it to the last, to the receivers
 * gathered when it was enabled. A `PaintSphere` among them tries the pictures listed in `All`,
 * which their `OnEnable` and `OnDisable` keep up to date, and `PaintSpot` blends the pixels.
 */
#include "platform/toolkit/paint/Paint.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Queries.h"
#include "platform/scene/Resources.h"

namespace atrium::toolkit {

namespace {
uint8_t Byte(float channel) {
    // Clamped first, since a value outside 0 to 255 would wrap round in a byte. A channel of 0.5
    // gives 127.5, which rounds to 128.
    return uint8_t(std::lround(std::clamp(channel, 0.f, 1.f) * 255));
}
}  // namespace

void FindHitReceivers(scene::Node& node, std::vector<Ref<IHitPoint>>& points, std::vector<Ref<IHitLine>>& lines) {
    points.clear();
    lines.clear();
    for (const Ref<scene::Component>& component : node.GetAllInChildren<scene::Component>()) {
        // A component that implements both interfaces lands in both lists.
        if (auto* point = dynamic_cast<IHitPoint*>(component.Get())) points.emplace_back(point);
        if (auto* line = dynamic_cast<IHitLine*>(component.Get())) lines.emplace_back(line);
    }
}

// Paintable textures.

std::vector<Ref<PaintableTexture>>& PaintableTexture::All() {
    return Slot<std::vector<Ref<PaintableTexture>>>();
}

const std::shared_ptr<graphics::Texture>& PaintableTexture::Texture() {
    if (_texture) return _texture;
    // A side of 1 m at 400 pixels per metre gives 400 pixels; a tiny side still gets one.
    const int width = std::clamp(int(std::lround(size.x * float(pixelsPerMetre))), 1, 4096);
    const int height = std::clamp(int(std::lround(size.y * float(pixelsPerMetre))), 1, 4096);
    _texture = std::make_shared<graphics::Texture>(graphics::TextureLayout{.width = width, .height = height});
    _texture->wrap = graphics::Wrap::Clamp;
    _texture->filter = graphics::Filter::Bilinear;
    // `Clear` calls `Texture` again, so `_texture` must be set by now, or the two would call each
    // other without end.
    Clear();
    return _texture;
}

void PaintableTexture::OnCreate() {
    Texture();
    if (graphics::Renderer* shown = renderer.Get()) {
        for (std::shared_ptr<graphics::Material>& material : shown->materials) {
            // The material may be shared with other renderers: painting on a clone leaves theirs
            // showing what they did.
            material = material->Clone();
            material->SetMainTexture(_texture);
        }
    }
}

void PaintableTexture::OnEnable() {
    All().push_back(this);
}

void PaintableTexture::OnDisable() {
    std::erase_if(All(), [this](const Ref<PaintableTexture>& each) { return !each || each.Get() == this; });
}

void PaintableTexture::Clear() {
    const std::span<uint8_t> pixels = Texture()->EditPixels();
    const uint8_t rgba[4] = {Byte(background.r), Byte(background.g), Byte(background.b), Byte(background.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy_n(rgba, 4, &pixels[i]);
    _spots = 0;
}

void PaintableTexture::PaintSpot(Vec2 local, float radius, Color color, float opacity) {
    const int width = Texture()->Width(), height = Texture()->Height();
    // Row 0 is the bottom row, and x runs along the node's x.
    const float cx = (local.x / size.x + 0.5f) * float(width);
    // The node's origin is the middle of the picture: at a height of 1 m and 400 pixels, a y of
    // 0.25 lands at 0.75 * 400 = 300.
    const float cy = (local.y / size.y + 0.5f) * float(height);
    // At least half a pixel, so that a fine brush still leaves a mark between pixel centres: 0.001
    // m at 400 pixels per metre would be 0.4.
    const float r = std::max(radius * float(pixelsPerMetre), 0.5f);
    const int x0 = std::max(int(std::floor(cx - r)), 0), x1 = std::min(int(std::ceil(cx + r)), width - 1);
    const int y0 = std::max(int(std::floor(cy - r)), 0), y1 = std::min(int(std::ceil(cy + r)), height - 1);
    // A spot wholly off the picture leaves an empty range, and is not counted.
    if (x0 > x1 || y0 > y1) return;
    const std::span<uint8_t> pixels = Texture()->EditPixels();
    const float ink[3] = {float(Byte(color.r)), float(Byte(color.g)), float(Byte(color.b))};
    const float alpha = std::clamp(opacity * color.a, 0.f, 1.f);
    for (int y = y0; y <= y1; ++y) {
        const float dy = float(y) + 0.5f - cy;
        for (int x = x0; x <= x1; ++x) {
            const float dx = float(x) + 0.5f - cx;
            // A soft rim of one pixel keeps the strokes smooth.
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f) * alpha;
            if (cover <= 0) continue;
            uint8_t* pixel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Only the three colours are blended, so the picture keeps the background's alpha.
            // Black ink at a cover of 0.5 takes 255 to 128.
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t(std::lround(float(pixel[c]) + (ink[c] - float(pixel[c])) * cover));
        }
    }
    ++_spots;
}

void PaintableTexture::ListFields(Fields& fields) {
    ATRIUM_FIELDS(size, pixelsPerMetre, background, renderer, reach);
}

// The paint sphere.

void PaintSphere::HandleHitPoint(bool preview, int priority, float pressure, int seed, Vec3 position, Quat rotation) {
    if (preview && skipPreview) return;
    // A mirrored node has a negative scale, which must not make the brush negative.
    const float brush = radius * std::abs(GetNode().LossyScale().x);
    const float strength = opacity * std::clamp(pressure, 0.f, 1.f);
    if (brush <= 0 || strength <= 0 || !IsFinite(position)) return;
    for (const Ref<PaintableTexture>& paintable : PaintableTexture::All()) {
        if (!paintable) continue;
        const Vec3 local = paintable->GetNode().PointToLocal(position);
        const Vec2 half = paintable->size / 2.f;
        // The brush widens each bound, so that a spot centred just outside still paints the part
        // that overlaps. A reach of 0.01 and a brush of 0.004 allow 0.014 off the plane.
        if (std::abs(local.z) > paintable->reach + brush) continue;
        if (std::abs(local.x) > half.x + brush || std::abs(local.y) > half.y + brush) continue;
        paintable->PaintSpot({local.x, local.y}, brush, color, strength);
    }
}

void PaintSphere::ListFields(Fields& fields) {
    ATRIUM_FIELDS(color, radius, opacity, skipPreview);
}

// Joined points.

void ConnectablePoints::OnUpdate() {
    if (!_last) return;
    _age += Time::Delta();
    // `_frames` counts only updates past the hold time, and a new point sets it to 0. At 0.2 s a
    // frame, the first late update keeps the point and the second drops it.
    if (_age > holdSeconds && ++_frames > 1) _last.reset();
}

void ConnectablePoints::ListFields(Fields& fields) {
    ATRIUM_FIELDS(fillSpacing, holdSeconds);
}

// The nearby-hit generator.

void HitNearby::OnEnable() {
    FindReceivers();
}

void HitNearby::FindReceivers() {
    FindHitReceivers(GetNode(), _points, _lines);
}

void HitNearby::OnUpdate() {
    // Ages the last point before this frame's hit may join it.
    ConnectablePoints::OnUpdate();
    const scene::Node& tip = GetNode();
    const std::optional<physics::Hit> hit = physics::Raycast({tip.Position(), tip.Forward()}, distance,
                                                             {.layers = layers, .triggers = physics::Triggers::Ignore});
    // A miss breaks the stroke at once, without waiting for `holdSeconds`.
    if (!hit) return BreakHits();
    // With a `distance` of 0.012, a hit at 0.003 gives a pressure of 0.75.
    const float pressure = distance > 0 ? std::clamp(1 - hit->distance / distance, 0.f, 1.f) : 1.f;
    // Looks into the surface. On a floor or ceiling that direction is parallel to up and would
    // leave the roll undefined, so forward stands in.
    const Quat rotation = LookRotation(-hit->normal, std::abs(hit->normal.y) > 0.99f ? kForward : kUp);
    SubmitPoint(hit->point, [&](Vec3 point) {
        // Each joining point draws a seed of its own; the mask keeps it from being negative.
        const int seed = int(Random::Current().Next() & 0x7fffffff);
        for (const Ref<IHitPoint>& receiver : _points)
            if (receiver) receiver->HandleHitPoint(preview, priority, pressure, seed, point, rotation);
    });
}

void HitNearby::ListFields(Fields& fields) {
    ConnectablePoints::ListFields(fields);
    ATRIUM_FIELDS(distance, layers, priority, preview);
}

void RegisterPaint() {
    scene::RegisterComponent<PaintableTexture>("PaintableTexture");
    scene::RegisterComponent<PaintSphere>("PaintSphere");
    scene::RegisterComponent<HitNearby>("HitNearby");
}

}  // namespace atrium::toolkit
