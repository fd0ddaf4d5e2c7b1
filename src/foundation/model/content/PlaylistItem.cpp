/*
 * Lists the fields of a playlist entry by member name; the derived `IsStream` stays out.
 */
#include "foundation/model/content/PlaylistItem.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void PlaylistItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(Id, Name, Artist, Album, Genre, File, AlbumCover, StreamUrl, Duration, PlayCount);
}

}  // namespace atrium::model
