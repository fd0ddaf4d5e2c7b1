#pragma once

#include <cstdint>
#include <string>

#include "foundation/model/Record.h"

namespace atrium::model {

/// A track or radio stream of the music station.
struct PlaylistItem {
    int Id = 0;
    std::string Name, Artist, Album, Genre, File, AlbumCover, StreamUrl;
    int64_t Duration = 0;
    int PlayCount = 0;
    void ListFields(Fields& fields);

    bool IsStream() const { return !StreamUrl.empty(); }
};

}  // namespace atrium::model
