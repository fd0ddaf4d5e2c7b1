#pragma once

#include "platform/base/Files.h"
#include "platform/base/Value.h"

// The files of the demo site, all made by code.
namespace atrium::demo {

/// The storage folder being filled. Files are named by storage paths, "/Workspaces/studio/tile.jpg".
struct Shelf {
    Path root;

    void Put(std::string_view path, ByteView bytes) const;
    void PutJson(std::string_view path, const Value& value) const;
};

// Each is in the file of its name.
void MakeSitePictures(const Shelf& shelf);
void MakeMedia(const Shelf& shelf);
void MakeMusic(const Shelf& shelf);
void MakeCatalogue(const Shelf& shelf);
void MakeToolContent(const Shelf& shelf);
void MakeAvatars(const Shelf& shelf);
void MakeWebPages(const Shelf& shelf);
/// Not into storage: the folder of a model that atrium-pack turns into a location.
void MakeOperatorLocation(const Path& folder);

}  // namespace atrium::demo
