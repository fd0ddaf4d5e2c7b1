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

    /// Marks what was accepted before, at once. Then calls one of the callbacks: when all required documents are
    /// accepted; or when all are answered and one was refused, or after ten minutes. Replaces a running check.
    void CheckLegals(Legals legals, const std::string& workspaceId, model::LegalTypeEnum legalType, Action<> onSuccess,
                     Action<> onFailed);

private:
    void OnCreate() override;
    Task<> _validate(Legals legals, Action<> onSuccess, Action<> onFailed);
    Task<> _store(model::LegalObject legal);
    model::LegalStoreObject* _find(const std::string& userId, const std::string& legalId);

    std::vector<model::LegalStoreObject> _legalStoreList;
    Task<> _check;
};

}  // namespace atrium::lobby
