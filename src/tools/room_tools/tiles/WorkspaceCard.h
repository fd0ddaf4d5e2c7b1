#pragma once

#include "foundation/core/layout/TextureTilingCalculator.h"
#include "foundation/model/workspace/Listing.h"
#include "foundation/model/workspace/Workspace.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::room_tools {

enum class BannerTypeEnum { None, TemplatePublic, TemplatePrivate, WorkspaceNotConfigured };

/// The face that tiles, invitations and posters share: a picture, three texts, the opening hours, a banner and a row
/// of property icons. It has a tile's size; a poster scales it.
class WorkspaceCard : public scene::Component {
public:
    using FillModeEnum = core::TextureTilingCalculator::FillModeEnum;

    /// How a picture of other proportions than its place is fitted in: by default it fills it, cropped.
    FillModeEnum fitMode = FillModeEnum::OuterFit;

    static WorkspaceCard& Build(scene::Node& node);
    /// The listing sends an empty configuration for a workspace that has none.
    static bool IsConfigured(const model::Workspace& workspace);

    /// All of a configured workspace but its picture.
    void Show(const model::Workspace& workspace);
    /// Hands the workspace to each property icon; without a configuration, they hide.
    void InitPropertyIcons(const model::Workspace& workspace, bool hasConfiguration);
    /// An empty slot shows what its plan gives it; a slot with a configured workspace hides these.
    void InitSlotIcons(const model::Team::Slot& slot);
    /// The occupancy of a room, on the capacity icon.
    void UpdateCapacity(int capacity, int current);
    /// Dimmed, without picture, schedule or icons.
    void ShowPlaceholder(const std::string& name, const std::string& description);
    void SetInfo(const std::string& name, const std::string& topic, const std::string& description);
    void SetBanner(BannerTypeEnum type);
    /// Shows one of the icons "Age", "Capacity", "Language", "Role", "Nick", "Access", "License" and "Seats" with that
    /// label alone; "" hides it.
    void SetProperty(std::string_view property, const std::string& text);
    /// In place of the schedule, until it is emptied again.
    void SetStatus(const std::string& text);
    /// Does nothing when that picture is the one shown. Pictures load one at a time, across all cards. A picture
    /// that does not come leaves the one shown, or hides it with `hideWhenMissing`.
    void LoadPicture(const std::string& path, int timeStamp, int maxWidth = 2048, bool hideWhenMissing = false);
    void SetLod(float distance);
    /// Shows the picture, fitted as `fitMode` says; none hides it.
    void SetTexture(std::shared_ptr<graphics::Texture> texture);

private:
    graphics::TextRenderer& _text(std::string_view path) const;
    void _setSchedule(const model::Workspace::Config& config);
    void _setAlpha(float alpha);
    /// The shown icons in a row.
    void _layoutIcons();
    void _refresh();
    void _adjustTiling(graphics::Renderer& picture, graphics::Texture& texture) const;
    Task<> _load(std::string path, int timeStamp, int maxWidth, bool hideWhenMissing);

    std::pair<std::string, int> _picture;
    Task<> _loading;
    float _distance = 0;
    bool _hasSchedule = false;
};

}  // namespace atrium::room_tools
