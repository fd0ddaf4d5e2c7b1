#pragma once

#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "platform/base/Color.h"

namespace atrium::model {

enum class BillboardSource { GlobalResources, Team, Workspace };

/// One slide of a billboard.
struct BillboardItem {
    std::string id;
    bool enabled = true;
    std::string date, url;
    /// A full address, or a storage path.
    std::string imageUrl;
    std::string heading, description, startDate, expiryDate, textColor = "#FFFFFF";
    int lastModified = 0;
    void ListFields(Fields& fields);

    Color TextColor() const { return Color::Parse(textColor).value_or(kBlue); }
};

struct BillboardSet {
    std::string id;
    /// Seconds for each slide; 0 or less for no advance.
    float autoplay = 0;
    /// Further billboards that show this set.
    std::vector<std::string> targetBillboards;
    BillboardSource source = BillboardSource::GlobalResources;
    std::vector<BillboardItem> items;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
