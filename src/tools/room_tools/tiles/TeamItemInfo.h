#pragma once

#include "platform/graphics/TextRenderer.h"

namespace atrium::room_tools {

/// The header of a team in the lobby's listing: its name, its company and what it is about.
class TeamItemInfo : public scene::Component {
public:
    static constexpr const char* CompanyEmpty = "Team Untitled";

    Ref<graphics::TextRenderer> teamTitle, teamCompany, teamDescription;

    /// An empty title reads "Team Untitled" in the text's own colour; an empty company or description is hidden.
    void Init(const std::string& title, const std::string& company, const std::string& description, Color color);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(teamTitle, teamCompany, teamDescription); }
};

}  // namespace atrium::room_tools
