/*
 * Turns the data of a workspace or a slot into the text of the chips on a card. The card calls
 * Init on each chip and then lays the row out by whether the labels are enabled and filled, so an
 * empty or disabled label shrinks a chip to its icon.
 */
#include "tools/room_tools/tiles/PropertyIcons.h"

#include "platform/base/Text.h"

namespace atrium::room_tools {

namespace {

/// Shows the text, and the label only while there is one.
void ShowOrHide(const Ref<graphics::TextRenderer>& label, const std::string& text) {
    label->text = text;
    label->SetEnabled(!text.empty());
}

}  // namespace

void WorkspaceAgeProperty::Init(const model::Workspace& workspace) {
    label->text = workspace.config.ageRestriction;
}

void WorkspaceCapacityProperty::Init(const model::Workspace& workspace) {
    label->text = std::to_string(workspace.config.numMaxUsers);
}

void WorkspaceCapacityProperty::UpdateCapacity(int capacity, int current) {
    // For 3 and 20 the label gets "<size=60%>3 of\n</size>20"; for a negative count the size tag
    // stays open, so the 20 itself is small.
    _sb = current >= 0 ? fmt::format("{} of\n</size>", current) : "";
    label->text = fmt::format("<size=60%>{}{}", _sb, capacity);
}

void WorkspaceLanguageProperty::Init(const model::Workspace& workspace) {
    const std::string& locale = workspace.config.speechToTextLocale;
    // "en-US" gives "EN"; a locale without a hyphen is taken whole, because substr accepts npos as
    // the length.
    label->text = ToUpper(locale.substr(0, locale.find('-')));
}

void WorkspaceNickProperty::Init(const model::Workspace& workspace) {
    ShowOrHide(label, workspace.userEntry ? workspace.userEntry->nickname : "");
}

void WorkspaceRoleProperty::Init(const model::Workspace& workspace) {
    ShowOrHide(label, workspace.userEntry ? workspace.userEntry->role : "");
}

void WorkspacePublicProperty::Init(const model::Workspace& workspace) {
    _setWorkspaceAccess(workspace.config.publicAccess);
}

void WorkspacePublicProperty::_setWorkspaceAccess(bool publicAccess) {
    workspacePublic = publicAccess ? WorkspacePublicEnum::Public : WorkspacePublicEnum::Private;
    // The enum's value is the index into the sprites, so both must keep the same order.
    bgImage->text = graphics::Icon(workspacePublicSprites[size_t(workspacePublic)]);
    label->text = publicAccess ? "Public" : "Private";
}

void SlotCapacityProperty::Init(const model::Team::Slot& slot) {
    label->SetEnabled(false);
    if (!slot.workspace) return;
    label->SetEnabled(true);
    label->text = std::to_string(slot.workspace->config.numMaxUsers);
}

void SlotLicenseProperty::Init(const model::Team::Slot& slot) {
    label->text = slot.license;
}

}  // namespace atrium::room_tools
