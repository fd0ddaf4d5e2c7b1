// A gallery as an operator brings their own location: one binary glTF file, made elsewhere, for atrium-pack.

#include "demo/Demo.h"
#include "demo/Paintings.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::demo {

using namespace graphics;
using bundles::Model;

namespace {

/// Pale boards with darker joints, 1.5 m each on a floor of 12 m.
std::shared_ptr<Texture> Boards() {
    constexpr int kSide = 256, kBoard = kSide / 8;
    Image image = Image::Filled(kSide, kSide, theme::kWood);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int offset = (y / kBoard) % 2 == 0 ? 0 : kBoard / 2;
            if (y % kBoard == 0 || (x + offset) % (kBoard * 2) == 0) image.Set(x, y, theme::kDarkWood);
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

}  // namespace

void MakeOperatorLocation(const Path& folder) {
    Model model{.looks = {{.name = "Boards", .smoothness = 0.4f, .colorMap = Boards()},
                          {.name = "Plaster", .color = theme::kWall},
                          {.name = "Plinth", .color = theme::kStone, .smoothness = 0.6f},
                          {.name = "Bronze", .color = theme::kAmber, .metallic = 0.8f, .smoothness = 0.7f},
                          {.name = "Frame", .color = theme::kDarkWood, .smoothness = 0.5f}}};
    // A landscape on each wall panel, framed, as an operator's gallery would hang them.
    for (uint64_t seed : {11, 12, 13}) {
        model.looks.push_back({.name = "Painting " + std::to_string(seed),
                               .colorMap = std::make_shared<Texture>(PaintLandscape(seed, 256, 352))});
    }
    auto part = [&](std::string name, std::shared_ptr<Mesh> mesh, Vec3 position, int look) {
        model.parts.push_back({.name = std::move(name), .pose = {position}, .mesh = std::move(mesh), .looks = {look}});
    };
    // Those who arrive at the origin look along z, at the far wall.
    part("Floor", shapes::Box({12, 0.1f, 12}), {0, -0.05f, 0}, 0);
    part("BackWall", shapes::Box({12, 3.6f, 0.2f}), {0, 1.8f, 6}, 1);
    for (float side : {-1.f, 1.f}) part("SideWall", shapes::Box({0.2f, 3.6f, 12}), {side * 6, 1.8f, 0}, 1);
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 3.f;
        part("Plinth", shapes::Box({0.6f, 1, 0.6f}), {x, 0.5f, 3.5f}, 2);
        // On the plinths: two balls, and a ring stood upright between them.
        if (i == 1) {
            model.parts.push_back({.name = "Figure",
                                   .pose = {{x, 1.29f, 3.5f}, Euler(90, 0, 0)},
                                   .mesh = shapes::Torus(0.22f, 0.07f),
                                   .looks = {3}});
        } else {
            part("Figure", shapes::Sphere(0.22f), {x, 1.22f, 3.5f}, 3);
        }
        part("Frame", shapes::Box({1.7f, 2.3f, 0.04f}), {x, 1.9f, 5.88f}, 4);
        part("Painting", shapes::Box({1.56f, 2.16f, 0.02f}), {x, 1.9f, 5.85f}, 5 + i);
    }
    WriteFile(folder / "Gallery.glb", bundles::WriteGlb(model));
}

}  // namespace atrium::demo
