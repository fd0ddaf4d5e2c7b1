#pragma once

#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/user/UserObject.h"
#include "foundation/model/workspace/Listing.h"
#include "platform/base/Tasks.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

/// The editor's side of the avatar back end: it checks the stored login, loads the current look, keeps the lists of
/// the user's identities and of the current identity's styles, and saves them with their previews. A refused write
/// is shown as an alert and leaves the lists as they were. The writes are the handler's own: they go on when the one
/// who asked stops waiting.
class AvatarApiHandler : public scene::Component {
public:
    using Texture = std::shared_ptr<graphics::Texture>;
    /// What a list shows of a saved look: its uid and preview.
    using Entry = model::AvatarPreset;

    static Ref<AvatarApiHandler>& Instance();

    Texture defaultAvatarTexture;
    std::vector<Entry> identityUidList, styleUidList;
    int retryCount = 0;

    static constexpr int kMaxRetries = 10;
    static constexpr double kRetrySeconds = 0.5;

    Event<> OnCurrentLoaded, OnUpdateIdentity, OnUpdateStyle;
    Event<const std::string&> OnIdentityCreated, OnStyleCreated, OnIdentityUpdated, OnStyleUpdated, OnIdentityDeleted,
        OnStyleDeleted, OnIdentityCurrent;
    Event<const Entry&> OnGetIdentityAll, OnUploadImgIdentity, OnGetStyleAll, OnUploadImgStyle;

    /// The settings keys of the avatar back end's token and the main one's, for the current branch.
    static std::string AvatarTokenKey();
    static std::string MainTokenKey();

    Task<> GetCurrent();
    /// False, after the alert, when the back end refused.
    Task<bool> SetCurrent(model::AvatarPreset look);
    /// Stores the look as the user's current one, which each login puts on: through the handler where one stands,
    /// else straight through the back end. False, after the alert, when the back end refused.
    static Task<bool> StoreCurrent(model::AvatarPreset look);
    Task<> UploadImgCurrent(Texture image);
    Task<> GetIdentityAll();
    Task<> GetIdentity(std::string uid, bool loadLook);
    Task<> GetIdentityLatest(std::string uid);
    Task<> NewIdentity(model::AvatarPreset look);
    /// False when the back end did not store it.
    Task<bool> UpdateIdentity(model::AvatarPreset look, std::string uid);
    /// False, after the alert "Could not Update Identity:", when the back end refused: a caller that was about to
    /// load another identity stays on this one.
    Task<bool> UpdateIdentityLatest(model::AvatarPreset look, std::string uid);
    Task<bool> DeleteIdentity(std::string uid);
    Task<> UploadImgIdentity(Texture image, std::string uid, bool encode);
    Task<> GetStyleAll(std::string identityUid);
    Task<> GetStyle(std::string identityUid, std::string styleUid);
    Task<> NewStyle(model::AvatarPreset look, std::string identityUid);
    Task<bool> UpdateStyle(model::AvatarPreset look, std::string identityUid, std::string styleUid);
    Task<bool> DeleteStyle(std::string identityUid, std::string styleUid);
    Task<> UploadImgStyle(Texture image, std::string identityUid, std::string styleUid);

    /// The identity that failed to save last, marked until a save of it succeeds.
    const std::string& UnsavedIdentity() const { return _unsavedIdentity; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;

    Task<bool> _setCurrent(model::AvatarPreset look);
    Task<> _uploadImgCurrent(Texture image);
    Task<> _newIdentity(model::AvatarPreset look);
    Task<bool> _updateIdentity(model::AvatarPreset look, std::string uid);
    Task<bool> _updateIdentityLatest(model::AvatarPreset look, std::string uid);
    Task<bool> _deleteIdentity(std::string uid);
    Task<> _uploadImgIdentity(Texture image, std::string uid, bool encode);
    Task<> _newStyle(model::AvatarPreset look, std::string identityUid);
    Task<bool> _updateStyle(model::AvatarPreset look, std::string identityUid, std::string styleUid);
    Task<bool> _deleteStyle(std::string identityUid, std::string styleUid);
    Task<> _uploadImgStyle(Texture image, std::string identityUid, std::string styleUid);
    Task<> _loginWithStoredToken();
    /// The stored token, copied from the main login's when the editor has none of its own.
    std::optional<std::string> _readToken();
    void _onAuthSuccess(const model::AccountObject& account, const model::UserObject& user);
    void _onConfigUpdated(const model::AvatarLook& look);
    Task<> _loadAndApplyCurrent();
    /// The current look, then the identities, as the stored login's check loads them.
    Task<> _loadAfterLogin();
    Task<> _loadMotives();
    static void _alert(const std::string& text);

    Task<> _login, _loading;
    uint64_t _identityListRequest = 0, _styleListRequest = 0;
    std::string _unsavedIdentity;
    KeptTasks _writes;
    bool _waitsForPublishedLook = false;
};

}  // namespace atrium::editor
