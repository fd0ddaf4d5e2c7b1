/*
 * Compares, prints and lists status messages. `onCloseResult` takes part in none of these, so a
 * message read from fields has no callback until one is set.
 */
#include "foundation/model/notices/StatusMessageObject.h"

#include "platform/base/Fields.h"
#include "platform/base/Text.h"

namespace atrium::model {

bool StatusMessageObject::operator==(const StatusMessageObject& other) const {
    // Messages that differ only in `closeTime`, `versions` or place count as equal.
    return type == other.type && title == other.title && message == other.message;
}

std::string StatusMessageObject::ToString() const {
    return fmt::format("Type:{} Title:{} Message:{} CloseTime:{}", type, title, message, closeTime);
}

void StatusMessageObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, closeTime, singleTime, versions, title, message, position, rotation);
}

}  // namespace atrium::model
