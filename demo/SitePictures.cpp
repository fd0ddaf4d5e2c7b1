#include <fmt/core.h>

#include "demo/Demo.h"
#include "demo/Paintings.h"

namespace atrium::demo {

void MakeSitePictures(const Shelf& shelf) {
    constexpr const char* kFolders[] = {
        "Workspaces/studio",       "Workspaces/workshop",       "GlobalResources/Images", "Workspaces/try-together",
        "Workspaces/try-building", "Workspaces/try-presenting", "Workspaces/city"};
    // The seed is the folder's place in the list, so inserting one changes the pictures of those
    // after it. Colours repeat after four: the first and fifth folders share theirs, with other
    // hills.
    for (uint64_t seed = 0; const char* folder : kFolders) {
        Bytes picture = PaintArcade(seed++, 768, 432).EncodeJpeg(90);
        for (const char* name : {"tile", "poster"}) shelf.Put(fmt::format("/{}/{}.jpg", folder, name), picture);
    }
    shelf.Put("/GlobalResources/Images/display_posterframe.jpg", PaintLandscape(0, 768, 432).EncodeJpeg(90));
    // What a list shows for a file that has no picture.
    shelf.Put("/404.jpg", PaintMissing(512, 512).EncodeJpeg(90));
    // The covers of the store's book of haircuts.
    for (auto [side, color] : {std::pair{"front", 0x0F7B7B}, {"back", 0xF2A93B}}) {
        // PNG, as the emblem is transparent outside its disc and JPEG has no alpha.
        shelf.Put(fmt::format("/Lists/Media/Covers/booklet_haircu-long_{}.png", side),
                  PaintEmblem(Color::Rgb(color), 256).EncodePng());
    }

    for (auto [team, color] : {std::pair{"atrium", 0x0F5C5C}, {"lab", 0x8A5A14}, {"partners", 0x3A6EA5}}) {
        shelf.Put(fmt::format("/Teams/{}/logo.png", team), PaintEmblem(Color::Rgb(color), 256).EncodePng());
    }
}

}  // namespace atrium::demo
