#pragma once

#include "server/backend/Database.h"
#include "server/backend/Site.h"

namespace atrium::server {

/// How a user stands to a workspace.
struct Standing {
    enum class Tie { Member, Whitelisted, Public };

    Tie tie;
    std::string role;

    bool CanHost() const;
};

/// Who may go where: the site file's word, plus the invitations and legal documents that users have accepted.
class Rights {
public:
    enum class Answer { Open, Accepted, Rejected };

    Rights(const Site& site, Database& database) : _site(site), _database(database) {}

    /// Nothing when the user may not enter.
    std::optional<Standing> StandingOf(const Site::User& user, const Site::Workspace& workspace) const;
    bool IsMember(const Site::User& user, const Site::Team& team) const;
    bool IsMember(const Site::User& user, const Site::Workspace& workspace) const;

    Answer AnswerTo(const Site::Invitation& invitation) const;
    void Record(const Site::Invitation& invitation, Answer answer);

    /// True also when the workspace has none.
    bool HasAcceptedTerms(const Site::User& user, const Site::Workspace& workspace) const;

private:
    bool _wasInvited(const Site::User& user, std::string Site::Invitation::* target, const std::string& id) const;

    const Site& _site;
    Database& _database;
};

}  // namespace atrium::server
