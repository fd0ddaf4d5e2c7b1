/*
 * Draws a small picture of one wearable piece on a plain head, in software. `DrawThumbnail` paints
 * the backdrop disc, shapes a head from `kSkull`, frames the two together, then shades their
 * vertices and hands the triangles to `Raster`, which keeps the nearest surface at each pixel. The
 * disc has no depth and so has to be painted before the triangles. The piece has to be given about
 * the middle of the skull, as the head is.
 */
#include "people/avatar/art/Thumbnails.h"

#include <algorithm>
#include <cmath>

#include "people/avatar/art/HeadShapes.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::avatar {

namespace {

constexpr Color kHeadColor = Color::Rgb(0xE4DCD2), kBackdrop = Color::Rgb(0xF3EEE6), kDisc = Color::Rgb(0xE6DED2);

// An image with a depth for each pixel. Depths start far behind everything, so the first triangle
// to reach a pixel covers the backdrop.
struct Raster {
    graphics::Image image;
    std::vector<float> depth;

    explicit Raster(int side)
        : image(graphics::Image::Filled(side, side, kBackdrop)), depth(size_t(side) * size_t(side), -1e9f) {}

    /// `a`, `b`, `c` in pixels, z towards the viewer; the colour is shaded per vertex and blended across.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Color ca, Color cb, Color cc) {
        // Twice the signed area. Dividing by it makes the weights inside positive for either
        // winding, so triangles show from both sides; one seen edge-on is skipped, as it would
        // divide by almost 0.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-8f) return;
        const int side = image.width;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(side - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(side - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                // Each weight is the share of the triangle opposite its corner. For corners (0,
                // 0), (4, 0) and (0, 4) the area is 16, and the first pixel's middle, (0.5, 0.5),
                // weighs 0.75, 0.125 and 0.125.
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = wa * a.z + wb * b.z + wc * c.z;
                float& nearest = depth[size_t(y) * size_t(side) + size_t(x)];
                // On equal depth the earlier triangle stays, so the head wins where a piece lies
                // exactly on it.
                if (z <= nearest) continue;
                nearest = z;
                image.Set(x, y,
                          Color{ca.r * wa + cb.r * wb + cc.r * wc, ca.g * wa + cb.g * wb + cc.g * wc,
                                ca.b * wa + cb.b * wb + cc.b * wc, 1});
            }
        }
    }
};

Color Shade(Color base, Vec3 normal) {
    const Vec3 light = Normalized(Vec3{-0.45f, 0.7f, 0.55f});
    // Lit from either side, since a thin brim or lens shows its back as well.
    const float diffuse = std::abs(Dot(normal, light));
    // Runs from 0.48 side-on to 1.08 facing the light, hence the clamp to 1 below.
    const float f = 0.48f + 0.6f * diffuse;
    return {std::min(1.f, base.r * f), std::min(1.f, base.g * f), std::min(1.f, base.b * f), 1};
}

Color PieceColor(Color mask, ThumbnailKind kind, Color tint) {
    if (kind == ThumbnailKind::Hair) {
        // The mask's red darkens the tint down to 55%; its green adds a warm shine, strongest in
        // red.
        const float lift = 0.55f + 0.45f * mask.r;
        return {std::min(1.f, tint.r * lift + 0.2f * mask.g), std::min(1.f, tint.g * lift + 0.16f * mask.g),
                std::min(1.f, tint.b * lift + 0.08f * mask.g), 1};
    }
    // Alpha chooses between the two: from 0.5 up the vertex takes the tint, below that it keeps
    // its own colour.
    if (mask.a >= 0.5f) return {tint.r * mask.r, tint.g * mask.g, tint.b * mask.b, 1};
    return mask.WithAlpha(1);
}

}  // namespace

graphics::Image DrawThumbnail(const graphics::Mesh& piece, ThumbnailKind kind, Color tint) {
    Raster raster(kThumbnailSide);
    const float side = float(kThumbnailSide), middle = side / 2;
    for (int y = 0; y < kThumbnailSide; ++y) {
        for (int x = 0; x < kThumbnailSide; ++x) {
            const float dx = float(x) + 0.5f - middle, dy = float(y) + 0.5f - middle;
            // Fades the rim of the disc over one pixel, so that it has no jagged edge.
            const float edge = std::clamp(side * 0.46f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            raster.image.Set(x, y, Lerp(kBackdrop, kDisc, edge));
        }
    }

    graphics::Mesh head;
    head.Append(*graphics::shapes::Sphere(1), Compose({0, 0, 0}, {}, kSkull.radii));
    // Narrows the lower half as `Skull::At` does, down to 0.88 of the width at the very bottom.
    for (Vec3& at : head.positions) at.x *= kSkull.Width(at.y / kSkull.radii.y);

    // Framed on the piece and the head together, so that every piece is drawn at the same scale about the head.
    const Quat view = Euler(12, -28, 0);
    // Starts at a point of the head with no size, so that nothing but real vertices widens the
    // frame.
    Bounds bounds{view * head.positions.front(), {}};
    for (const Vec3& at : piece.positions) bounds.Include(view * at);
    for (const Vec3& at : head.positions) bounds.Include(view * at);
    const Vec3 centre = bounds.center, size = bounds.size;
    // The larger of width and height fills 78% of the picture: with a side of 128 and a size of
    // 0.26, one metre is 384 pixels. The small floor guards the division.
    const float scale = side * 0.78f / std::max({size.x, size.y, 1e-3f});
    const auto toPixels = [&](Vec3 at) {
        const Vec3 seen = view * at - centre;
        // Columns run against x, while rows and depth grow with y and z, as `Raster` expects z
        // towards the viewer.
        return Vec3{middle - seen.x * scale, middle + seen.y * scale, seen.z * scale};
    };

    const auto draw = [&](const graphics::Mesh& mesh, auto&& colorOf) {
        std::vector<Vec3> pixels(mesh.positions.size());
        std::vector<Color> colors(mesh.positions.size());
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            pixels[i] = toPixels(mesh.positions[i]);
            // A vertex without a normal is lit as if it faced the viewer.
            const Vec3 normal = i < mesh.normals.size() ? view * mesh.normals[i] : Vec3{0, 0, 1};
            colors[i] = Shade(colorOf(i), normal);
        }
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            // A triangle that points past the vertices is left out instead of reading beyond the
            // arrays.
            if (a >= pixels.size() || b >= pixels.size() || c >= pixels.size()) continue;
            raster.Triangle(pixels[a], pixels[b], pixels[c], colors[a], colors[b], colors[c]);
        }
    };
    draw(head, [](size_t) { return kHeadColor; });
    draw(piece, [&](size_t i) {
        // Without vertex colours the mask is opaque white, which lets the tint through in full.
        return PieceColor(i < piece.colors.size() ? piece.colors[i] : Color{1, 1, 1, 1}, kind, tint);
    });
    return raster.image;
}

}  // namespace atrium::avatar
