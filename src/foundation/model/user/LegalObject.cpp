/*
 * Lists the serialized fields of a legal document and of the user's answer to it.
 */
#include "foundation/model/user/LegalObject.h"

#include "foundation/model/TextOrNull.h"
#include "platform/base/Fields.h"

namespace atrium::model {

void LegalObject::ListFields(Fields& fields) {
    // `Accepted`, `Denied`, `LegalType` and `Workspace` are left out: they are the app's own
    // state, not part of the record.
    ATRIUM_FIELDS(id, version, name, type, created, modified, timestamp, title, subtitle, description, contents,
                  storeResult);
}

void LegalStoreObject::ListFields(Fields& fields) {
    fields.Add("uid", &uid, kTextOrNull);
    fields.Add("id", &id, kTextOrNull);
    fields.Add("version", &version, kTextOrNull);
    ATRIUM_FIELDS(timestamp, state);
    fields.Add("workspace", &workspace, kTextOrNull);
}

}  // namespace atrium::model
