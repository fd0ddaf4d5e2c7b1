#pragma once

#include <array>

#include "foundation/model/workspace/Listing.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::room_tools {

/// One chip of a card's row: a property of the workspace, with an icon and mostly a label. Its owner finds it among
/// its children and hands it the workspace.
class WorkspacePropertyIcon : public scene::Component {
public:
    /// The icon's picture, and what lies behind it.
    Ref<graphics::TextRenderer> bgImage;
    Ref<graphics::Renderer> fgImage;

    virtual void Init(const model::Workspace& workspace) {}
    /// Whether a workspace shows it: one that carries no data keeps the state that the card's design gives it.
    virtual bool HasData() const { return true; }
};

class WorkspaceAgeProperty : public WorkspacePropertyIcon {
public:
    Ref<graphics::TextRenderer> label;
    void Init(const model::Workspace& workspace) override;
};

class WorkspaceCapacityProperty : public WorkspacePropertyIcon {
public:
    Ref<graphics::TextRenderer> label;
    void Init(const model::Workspace& workspace) override;
    /// "3 of" small over "20"; a negative count leaves the capacity alone, small.
    void UpdateCapacity(int capacity, int current);

private:
    std::string _sb;
};

class WorkspaceLanguageProperty : public WorkspacePropertyIcon {
public:
    Ref<graphics::TextRenderer> label;
    void Init(const model::Workspace& workspace) override;
};

/// What the user is called in the workspace. Without a nick, the icon stands alone.
class WorkspaceNickProperty : public WorkspacePropertyIcon {
public:
    Ref<graphics::TextRenderer> label;
    void Init(const model::Workspace& workspace) override;
};

class WorkspaceRoleProperty : public WorkspacePropertyIcon {
public:
    Ref<graphics::TextRenderer> label;
    void Init(const model::Workspace& workspace) override;
};

class WorkspacePublicProperty : public WorkspacePropertyIcon {
public:
    enum class WorkspacePublicEnum { Private, Public };

    Ref<graphics::TextRenderer> label;
    WorkspacePublicEnum workspacePublic = WorkspacePublicEnum::Private;
    /// The icon of each value.
    std::array<std::string, 2> workspacePublicSprites{"lock", "earth"};

    void Init(const model::Workspace& workspace) override;
    void _setWorkspaceAccess(bool publicAccess);
};

/// A warning that the card's design may show; it carries no data.
class WorkspaceWarningsProperty : public WorkspacePropertyIcon {
public:
    bool HasData() const override { return false; }
};

/// One chip of an empty slot: what the team's plan gives it.
class SlotPropertyIcons : public scene::Component {
public:
    Ref<graphics::TextRenderer> bgImage;
    Ref<graphics::Renderer> fgImage;

    virtual void Init(const model::Team::Slot& slot) {}
};

class SlotCapacityProperty : public SlotPropertyIcons {
public:
    Ref<graphics::TextRenderer> label;
    void Init(const model::Team::Slot& slot) override;
};

/// The slot's plan, as the back end labels it.
class SlotLicenseProperty : public SlotPropertyIcons {
public:
    Ref<graphics::TextRenderer> label;
    void Init(const model::Team::Slot& slot) override;
};

}  // namespace atrium::room_tools
