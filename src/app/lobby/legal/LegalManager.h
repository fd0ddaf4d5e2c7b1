#pragma once

#include "foundation/model/user/LegalObject.h"
#include "platform/base/Slot.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

/// Remembers which documents each user has accepted on this device, and watches the answers to those that are open.
class LegalManager : public scene::Component {
public:
    /// Shared with the caller, who shows them and sets `Accepted` or `Denied` on each.
    using Legals = std::vector<std::shared_ptr<model::LegalObject>>;

    static Ref<LegalManager>& Instance() { return Slot<Ref<LegalManager>>(); }

    /// Marks what was accepted before, at once, and an optional document that was answered before as answered. Then
    /// calls one of the callbacks: when all required documents are accepted; or when all are answered and one was
    /// refused, or after ten minutes. Replaces a running check. The answers to optional documents are kept as they
    /// come.
    void CheckLegals(Legals legals, const std::string& workspaceId, model::LegalTypeEnum legalType, Action<> onSuccess,
                     Action<> onFailed);

private:
    void OnCreate() override;
    Task<> _validate(Legals legals, Action<> onSuccess, Action<> onFailed);
    /// Keeps the answers to optional documents, which the check does not wait for, as they come.
    Task<> _keepAnswers(Legals legals);
    Task<> _store(model::LegalObject legal);
    model::LegalStoreObject* _find(const std::string& userId, const std::string& legalId);

    std::vector<model::LegalStoreObject> _legalStoreList;
    Task<> _check, _optional;
};

}  // namespace atrium::lobby
