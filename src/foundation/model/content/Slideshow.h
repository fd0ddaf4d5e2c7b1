/*
 * Holds a slideshow in two forms: the full `Slideshow` with its pages, and the short
 * `SlideshowListingItem` that a `SlideshowsResult` carries in a vector. The two forms name some
 * things differently, such as `source_id` against `sourceId` and `lastModified` against
 * `modified`, so data can't be moved between them by key.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "platform/base/Value.h"

namespace atrium::model {

struct Slideshow {
    struct Info {
        std::string title, subtitle, description;
        void ListFields(Fields& fields);
    };
    struct OriginalFile {
        std::string name;
        int size = 0;
        std::string mime;
        double lastModified = 0;
        void ListFields(Fields& fields);
    };
    struct Page {
        std::string type, uid, uploadedBy, originalName, name, path;
        // Kept as a generic `Value`, as are the three below, so a reader has to check what it
        // holds before using it as text.
        Value fullPath;
        int fileSize = 0;
        std::string mime;
        int lastModified = 0;
        Value originalUploadedFile, source, source_id;
        void ListFields(Fields& fields);
    };
    using Poster = Page;

    std::string type, uid, uploadedBy;
    int created = 0;
    // Has three states: unset, false and true. The listing item below has a plain bool, where
    // unset and false look the same.
    std::optional<bool> isPublic;
    int lastModified = 0, numPages = 0;
    Info info;
    OriginalFile originalFile;
    std::optional<Poster> poster;
    std::vector<Page> pages;
    std::string source, source_id, path, viewUrl;
    void ListFields(Fields& fields);
};

struct SlideshowListingItem {
    std::string id, name, path, title, subtitle, description;
    int created = 0, modified = 0, count = 0;
    std::string source, sourceId;
    bool isPublic = false;
    void ListFields(Fields& fields);
};

struct SlideshowsResult {
    std::string action, id;
    std::vector<SlideshowListingItem> slideshows;
    int count = 0;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
