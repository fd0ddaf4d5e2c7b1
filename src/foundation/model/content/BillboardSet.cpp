#include "foundation/model/content/BillboardSet.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void BillboardItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, enabled, date, url, imageUrl, heading, description, startDate, expiryDate, textColor,
                  lastModified);
}

void BillboardSet::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, autoplay, targetBillboards, source, items);
}

}  // namespace atrium::model
