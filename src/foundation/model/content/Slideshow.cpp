/*
 * Names the fields of a slideshow, its nested parts and the listing records that refer to it. A
 * `Slideshow` lists `info`, `originalFile`, `poster` and `pages` as fields, and each of those
 * types has its own list here.
 */
#include "foundation/model/content/Slideshow.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void Slideshow::Info::ListFields(Fields& fields) {
    ATRIUM_FIELDS(title, subtitle, description);
}

void Slideshow::OriginalFile::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, size, mime, lastModified);
}

void Slideshow::Page::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, uid, uploadedBy, originalName, name, path, fullPath, fileSize, mime, lastModified,
                  originalUploadedFile, source, source_id);
}

void Slideshow::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, uid, uploadedBy, created);
    // Added by hand because `public` is a C++ keyword, so no member can bear that name; the key
    // and `isPublic` are tied together here.
    fields("public", isPublic);
    ATRIUM_FIELDS(lastModified, numPages, info, originalFile, poster, pages, source, source_id, path, viewUrl);
}

void SlideshowListingItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, name, path, title, subtitle, description, created, modified, count, source, sourceId);
    fields("public", isPublic);
}

void SlideshowsResult::ListFields(Fields& fields) {
    ATRIUM_FIELDS(action, id, slideshows, count);
}

}  // namespace atrium::model
