/*
 * Fills the labels of a team's header, each of which may be absent.
 */
#include "tools/room_tools/tiles/TeamItemInfo.h"

namespace atrium::room_tools {

void TeamItemInfo::Init(const std::string& title, const std::string& company, const std::string& description,
                        Color color) {
    if (teamTitle) {
        teamTitle->text = title.empty() ? CompanyEmpty : title;
        // The fallback title leaves the label's enabled state as it was; only a given title
        // switches the label on.
        if (!title.empty()) {
            teamTitle->color = color;
            teamTitle->SetEnabled(true);
        }
    }
    for (const auto& [field, text] : {std::pair(teamCompany, &company), {teamDescription, &description}}) {
        if (!field) continue;
        field->SetEnabled(!text->empty());
        if (text->empty()) continue;
        field->text = *text;
        field->color = color;
    }
}

}  // namespace atrium::room_tools
