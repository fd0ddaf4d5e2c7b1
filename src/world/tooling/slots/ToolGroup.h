#pragma once

#include "foundation/model/workspace/SessionConfig.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::tooling {

/// Something with an id of its own that a `ToolGroup` makes unique.
class IGroupMember {
public:
    virtual ~IGroupMember() = default;
    virtual std::string& GroupedId() = 0;
};

/// Slots and spawners that come as one, with ids that share a prefix and feature switches of their own.
class ToolGroup : public scene::Component {
public:
    struct GroupTools {
        model::Tool AddButtons, WeatherStation, MusicStation, WoolKnot, GarbageBins, Ladders, Chairs, WorkspacePoster,
            ToolBoxes;
        std::vector<Ref<graphics::Renderer>> disableGlassObjects;
        ATRIUM_RECORD(AddButtons, WeatherStation, MusicStation, WoolKnot, GarbageBins, Ladders, Chairs, WorkspacePoster,
                      ToolBoxes, disableGlassObjects)
    };

    std::string idPrefix, idSuffix;
    GroupTools groupTools;
    Event<> OnDestroyed;

    void SetPrefix(std::string prefix);
    void SetSuffix(std::string suffix);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(idPrefix, idSuffix, groupTools); }

private:
    void OnEnable() override { _updateTools(); }
    void OnDestroy() override { OnDestroyed(); }
    void _updateTools();
    void _applySwitches();
};

/// Other icons for the menu item beside it. There is no way back.
class AlternativeStateIcons : public scene::Component {
public:
    std::shared_ptr<graphics::Texture> alternativeIconDefault, alternativeIconActive;

    void Swap();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(alternativeIconDefault, alternativeIconActive); }
};

class AlternativeStateIconManager : public scene::Component {
public:
    std::vector<Ref<AlternativeStateIcons>> icons;

    void SwapIcons();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(icons); }
};

}  // namespace atrium::tooling
