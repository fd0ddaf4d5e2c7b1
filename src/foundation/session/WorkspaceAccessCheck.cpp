/*
 * Asks the back end for access again and again until it grants entry or a refusal is final. The
 * text of a refusal picks the path: wait for the host, show the terms, or show the refusal and
 * stop. A wait or a consent that succeeds never grants entry by itself; it only leads to another
 * request. The message a check has open lies in one shared slot, and each pass first withdraws
 * what the slot holds, so a newer check ends the wait of an older one.
 */
#include "foundation/session/WorkspaceAccessCheck.h"

#include "foundation/api/ApiV2.h"
#include "foundation/api/Legal.h"
#include "foundation/session/LoginState.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"

namespace atrium::session {

namespace {

using Kind = model::StatusMessageObject;

constexpr float kHostWaitSeconds = 900, kTermsSeconds = 300, kRefusalSeconds = 15, kNoTermsSeconds = 10;
constexpr double kHostPollSeconds = 3;

/// The message that the latest check waits on. The next check withdraws it, which ends the older one as a refusal.
struct OpenQuestion {
    StatusMessage message;
    Completion<bool> answer;
};

// Overwrites the slot without completing what it held; `Check` withdraws the old question at the
// start of each pass for that reason.
Task<bool> Ask(int type, std::string title, std::string text, float seconds) {
    OpenQuestion& question = Slot<OpenQuestion>() = {};
    // The callback holds its own copy of the completion, so a late answer still reaches the
    // waiting task after the slot has been emptied.
    question.message = MessageFactory::CreateMessage(type, std::move(title), std::move(text), seconds,
                                                     [answer = question.answer](bool yes) { answer.Complete(yes); });
    MessageQueue::Current().QueueMessage(question.message);
    return question.answer.GetTask();
}

void WithdrawQuestion() {
    // The slot is emptied before the message is cancelled, so whatever the cancelling sets off
    // finds no open question.
    const OpenQuestion question = std::exchange(Slot<OpenQuestion>(), {});
    if (question.message) MessageQueue::Current().CancelMessage(question.message, true);
    // An answer does not clear the slot, so after an accepted consent this completes the question
    // a second time, and on a first check it completes an empty one. `Complete` has to bear both.
    question.answer.Complete(false);
}

}  // namespace

Task<bool> WorkspaceAccessCheck::_checkWaitForHost(std::string workspaceId) {
    Task<bool> closed = Ask(Kind::kInfo, "Workspace Access", "Waiting for Host to start the session. Try again later.",
                            kHostWaitSeconds);
    co_return co_await _waitForHost(std::move(workspaceId), std::move(closed));
}

Task<bool> WorkspaceAccessCheck::_waitForHost(std::string workspaceId, Task<bool> closed) {
    // The first request goes out at once. The wait also ends, as a refusal, when the API object is
    // gone.
    while (closed.IsRunning() && api::ApiV2::Current()) {
        const auto state = co_await api::Gateway().GetWorkspaceSessionState(workspaceId);
        // The user may have closed the message while the request was under way, and that counts as
        // a refusal even though the session runs now.
        if (state.error.empty()) co_return closed.IsRunning();
        // Counted from the answer, not the request: an answer at 10 s allows the next request at
        // 13 s. Closing the message cuts the pause short.
        const double next = Time::Real() + kHostPollSeconds;
        co_await Until([&] { return closed.IsDone() || Time::Real() >= next; });
    }
    co_return false;
}

Task<std::optional<bool>> WorkspaceAccessCheck::_checkLegal(std::string workspaceId, std::string userId) {
    const auto terms = co_await api::Legal::GetLegalWorkspace(workspaceId, userId);
    if (!terms) co_return std::nullopt;
    if (!co_await Ask(Kind::kConsent, terms->title, terms->contents, kTermsSeconds)) co_return false;
    // The outcome is not looked at. The next access request shows whether the back end took the
    // consent; if not, the terms come up again.
    co_await api::Legal::SaveWorkspaceLegalState(
        {userId, terms->id, terms->version, terms->timestamp, true, workspaceId});
    co_return true;
}

Task<bool> WorkspaceAccessCheck::Check(std::string workspaceId, bool isWhitelist, std::string userId, bool isWormhole,
                                       std::string wormholeId, Action<StatusMessage> onAccessError) {
    const std::string listedUser = isWhitelist ? userId : "";
    while (true) {
        MessageQueue::Current().CancelMessage(false);
        WithdrawQuestion();
        auto request = isWormhole ? api::Gateway().ValidateWormholeAccess(wormholeId, workspaceId, listedUser, false)
                                  : api::Gateway().ValidateWorkspaceAccess(workspaceId, listedUser, isWhitelist);
        const api::AccessResult access = co_await request;
        if (access.granted) co_return true;

        // With valid join info a "host" refusal is not waited out; it goes on to the checks below
        // and normally ends as a plain refusal.
        if (LoginState::Current().WorkspaceJoinInfo.IsValid()) {
            Log::Info("Skip wait for host handling");
        } else if (ContainsIgnoringCase(access.error, "host")) {
            // The waiting message is still open when the host has come; the next pass withdraws
            // it.
            if (co_await _checkWaitForHost(workspaceId)) continue;
            onAccessError(nullptr);
            co_return false;
        }

        // " terms" needs its leading space: "Accept the Terms" matches, a text that begins with
        // "Terms" does not.
        if (!ContainsIgnoringCase(access.error, "legals") && !ContainsIgnoringCase(access.error, " terms")) {
            const Task<bool> closed = Ask(Kind::kError, "Workspace Access Denied", access.error, kRefusalSeconds);
            // The caller gets the message while it is still open, but the result of the check only
            // comes once it is closed.
            onAccessError(Slot<OpenQuestion>().message);
            co_await closed;
            co_return false;
        }

        const std::optional<bool> accepted = co_await _checkLegal(workspaceId, userId);
        if (accepted == true) continue;
        const StatusMessage refusal = MessageFactory::CreateMessage("Access Denied", access.error, kNoTermsSeconds);
        // Without terms the user has seen nothing yet, so the refusal is shown. After declining
        // the terms it only goes to the caller.
        if (!accepted) MessageQueue::Current().QueueMessage(refusal);
        onAccessError(refusal);
        co_return false;
    }
}

}  // namespace atrium::session
