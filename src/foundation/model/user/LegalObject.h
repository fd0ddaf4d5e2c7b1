#pragma once

#include <string>

#include "foundation/model/Record.h"

namespace atrium::model {

enum class LegalTypeEnum { App, Workspace };

/// A document that the user is asked to accept.
struct LegalObject {
    std::string id, version, name;
    /// "required", or anything else for an optional one.
    std::string type;
    int created = 0, modified = 0, timestamp = 0;
    std::string title, subtitle, description, contents;
    bool storeResult = true;
    void ListFields(Fields& fields);

    // Kept by the app while the user answers.
    bool Accepted = false, Denied = false;
    LegalTypeEnum LegalType = LegalTypeEnum::App;
    std::string Workspace;
};

/// A user's answer to a document, as it is stored and reported.
struct LegalStoreObject {
    /// The user's id, and the document's id and version.
    std::string uid, id, version;
    int timestamp = 0;
    /// True when accepted.
    bool state = false;
    /// Empty for a document of the app itself.
    std::string workspace;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
