/*
 * Keeps each user's answers to legal documents in the preferences and works out which documents
 * are still open. CheckLegals fills in the flags from the remembered answers, then gives the
 * required documents to _validate, which ends in a callback, and the open optional ones to
 * _keepAnswers, which tells nobody. Both look at the shared documents at intervals, since the
 * caller sets the flags there, and pass an answered one to _store if it asks for that.
 */
#include "app/lobby/legal/LegalManager.h"

#include <algorithm>

#include "foundation/api/ApiV2.h"
#include "foundation/api/Legal.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Preferences.h"
#include "platform/base/Tasks.h"
#include "platform/base/Time.h"

namespace atrium::lobby {

using model::LegalObject;
using model::LegalStoreObject;

namespace {

constexpr const char* kStoreKey = "LegalStore";
constexpr double kPassSeconds = 1, kTimeLimit = 600;

std::string UserId() {
    std::optional<model::UserObject> user = api::ApiV2::GetUserData();
    return user ? user->user : "";
}

// A refusal outweighs an acceptance when both flags are set.
bool IsAccepted(const std::shared_ptr<LegalObject>& legal) {
    return legal->Accepted && !legal->Denied;
}

}  // namespace

void LegalManager::OnCreate() {
    Instance() = this;
    std::string stored = Preferences::Current().GetText(kStoreKey);
    if (stored.empty()) return;
    try {
        _legalStoreList = FromJson<std::vector<LegalStoreObject>>(stored);
    } catch (const ValueError& error) {
        // The documents are asked for again; the store is written anew with the first answer.
        Log::Error("The remembered legal answers cannot be read: {}", error.what());
    }
}

void LegalManager::CheckLegals(Legals legals, const std::string& workspaceId, model::LegalTypeEnum legalType,
                               Action<> onSuccess, Action<> onFailed) {
    for (const auto& legal : legals) {
        legal->Workspace = workspaceId;
        legal->LegalType = legalType;
        // The workspace plays no part in the search, so an answer given in one workspace counts in
        // another. Without a remembered answer the flags stay as the caller set them.
        if (const LegalStoreObject* answer = _find(UserId(), legal->id)) {
            // An answer holds for exactly the document it was given to: one accepted at version 2
            // is open again at version 3.
            const bool isCurrent = answer->timestamp == legal->timestamp && answer->version == legal->version;
            legal->Accepted = answer->state && isCurrent;
            // An optional document that was declined is not asked again until it changes.
            legal->Denied = legal->type != "required" && isCurrent && !answer->state;
        }
    }
    // Stands before the early return, so that an empty list also ends the check before it.
    _check.Cancel();
    if (legals.empty()) {
        if (onSuccess) onSuccess();
        return;
    }
    // Copied out before the list is cut down to the required documents below.
    Legals optional;
    std::ranges::copy_if(legals, std::back_inserter(optional), [](const auto& legal) {
        return legal->type != "required" && !legal->Accepted && !legal->Denied;
    });
    _optional = _keepAnswers(std::move(optional));
    std::erase_if(legals, [](const auto& legal) { return legal->type != "required"; });
    _check = _validate(std::move(legals), std::move(onSuccess), std::move(onFailed));
}

Task<> LegalManager::_validate(Legals open, Action<> onSuccess, Action<> onFailed) {
    // With no required documents the success still comes a frame later, not from within
    // CheckLegals.
    co_await NextFrame();
    bool refused = false;
    for (double deadline = Time::Now() + kTimeLimit; Time::Now() < deadline; co_await Seconds(kPassSeconds)) {
        // Goes through a copy, because answered documents are taken out of the list on the way.
        for (const auto& legal : Legals(open)) {
            if (!legal->Accepted && !legal->Denied) continue;
            // A refusal is only noted here: the other documents are still waited for, so their
            // answers are kept too.
            refused |= !IsAccepted(legal);
            std::erase(open, legal);
            // The callback therefore comes after the answer is written and its report has ended.
            if (legal->storeResult) co_await _store(*legal);
        }
        if (open.empty()) break;
    }
    // Documents left open here mean that the time ran out, which counts as a failure like a
    // refusal.
    if (open.empty() && !refused) co_return onSuccess();
    Log::Error("Legal Check failed");
    onFailed();
}

Task<> LegalManager::_keepAnswers(Legals open) {
    for (double deadline = Time::Now() + kTimeLimit; !open.empty() && Time::Now() < deadline;
         co_await Seconds(kPassSeconds)) {
        for (const auto& legal : Legals(open)) {
            if (!legal->Accepted && !legal->Denied) continue;
            std::erase(open, legal);
            if (legal->storeResult) co_await _store(*legal);
        }
    }
}

// Takes a copy, so the answer stays as it was given even if the wait for the user is long.
Task<> LegalManager::_store(LegalObject legal) {
    co_await Until([] { return !UserId().empty(); });
    // Searched only after the wait: the pointer leads into a vector that may grow meanwhile and
    // move its entries.
    LegalStoreObject* answer = _find(UserId(), legal.id);
    if (!answer)
        answer = &_legalStoreList.emplace_back(
            LegalStoreObject{.uid = UserId(), .id = legal.id, .workspace = legal.Workspace});
    // An earlier entry is overwritten, so there is one per user and document, for the version
    // answered last.
    answer->version = legal.version;
    answer->timestamp = legal.timestamp;
    answer->state = legal.Accepted && !legal.Denied;
    Preferences::Current().Set(kStoreKey, ToJson(_legalStoreList));
    // The answer counts on this device whatever the back end makes of it, and reaches the back end even when the
    // manager goes first.
    bool isApp = legal.LegalType == model::LegalTypeEnum::App;
    AnyTask report = isApp ? api::Legal::SaveAppLegalState(*answer) : api::Legal::SaveWorkspaceLegalState(*answer);
    report.Detach();
    co_await WhenAny({report});
}

LegalStoreObject* LegalManager::_find(const std::string& userId, const std::string& legalId) {
    auto found = std::ranges::find_if(_legalStoreList,
                                      [&](const auto& each) { return each.uid == userId && each.id == legalId; });
    return found == _legalStoreList.end() ? nullptr : &*found;
}

}  // namespace atrium::lobby
