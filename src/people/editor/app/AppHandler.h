#pragma once

#include "foundation/model/avatar/AvatarPreset.h"
#include "platform/graphics/LodGroup.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The avatar editor's application object: it starts the editor, owns its modes and limits, and is the one way by
/// which a look reaches the avatar in front of the mirror.
class AppHandler : public scene::Component {
public:
    static Ref<AppHandler>& Instance();

    Ref<graphics::LodGroup> avatarLodGroup;
    Ref<scene::Node> localAvatarEditor, faceUiAvatarEditor;
    int currentLodState = 0;
    /// Set on creation; the editor always runs in VR mode unless a test or the desktop viewer clears it.
    bool isVrMode = false;
    /// The desktop viewer ("AvatarEditor 2D Viewer") was loaded when the editor came up.
    bool isEditor = false;
    /// A look has reached the mirror avatar: until then it shows nobody's look, and nothing of it may be saved.
    bool lookApplied = false;

    /// After every look load, 0.4 s of real time later.
    static Event<>& onLoadAvatarPrefabDone();
    static Event<int>& onLodForce();
    static Event<bool>& BeardRazorGrabbed();
    static Event<bool>& MakeupPencilGrabbed();
    static Event<bool>& MakeupLipstickGrabbed();
    static Event<bool>& HairBottleGrabbed();
    static Event<>& ResetAllAction();

    static constexpr float kLookSettleSeconds = 0.4f;
    static constexpr int kTargetFrameRate = 120;
    static constexpr int kNoLimit = 2147483647, kProductionLimit = 5;

    /// Makes the look the editor's current one and applies all of it.
    void LoadAvatarPrefab(const model::AvatarPreset& look);
    void LoadIdentity(const model::AvatarPreset& look, bool loadLook);
    void LoadIdentityLatest(const model::AvatarPreset& look);
    /// Everything but the blend shapes.
    void LoadStyle(const model::AvatarPreset& look);
    void RandomAll();
    void ResetAll();
    void LoadAvatarLod(int level);
    /// Builds the category's panel; "Makeup" closes the avatar's eyes, any other category opens them.
    void MenuButtonPressed(const std::string& category);
    static void ToggleBeardRazorGrab(bool held);
    static void ToggleMakeupPencilGrab(bool held);
    static void ToggleMakeupLipstickGrab(bool held);
    static void ToggleHairBottleGrab(bool held);
    void ApplicationQuit();

    /// How many identities a user may keep: 5 on `Production`, unless whitelisted or in the desktop viewer.
    int IdentityLimit() const;
    int StyleSnapLimit() const { return IdentityLimit(); }

    void ListFields(Fields& fields) override;

private:
    struct Parts {
        bool shapes = true, shaders = true, hair = true, accessories = true, beard = true, cloth = true, motive = true;
    };

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _applyParts(const model::AvatarPreset& look, Parts parts);
    void _settle();
    Task<> _raiseDone();
};

}  // namespace atrium::editor
