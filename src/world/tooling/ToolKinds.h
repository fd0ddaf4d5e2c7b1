#pragma once

#include <map>
#include <optional>

#include "foundation/model/saved/ToolSelectorConfig.h"
#include "platform/base/Slot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"

namespace atrium::tooling {

class ToolSpawnerBase;

/// What a location's placeholders stand for.
enum class FixedTool {
    toolBox,
    toolSelector,
    musicStation,
    musicStationDouble,
    musicSpeaker,
    weatherStation,
    chair,
    loungeChair,
    bin,
    woolknot,
    ladder,
    cameraPanel,
    brandingLogo,
    workspacePoster,
    gameBasketball,
    startSpawn,
    buildInfo,
    mediaMenu,
    teleportDestination,
    billboard
};

/// The hand-held tools that tool boxes know by kind: of a kind other than party assets, each user has one.
enum class HandToolKind { Pen, LaserPointer, Camera, Sticky, PartyAsset, DisplayPointer };

/// A tool as tool boxes offer it.
struct HandTool {
    /// Its template.
    std::string name;
    /// What the box's place for it reads and shows: a short name, and an icon of the app's icon font.
    std::string label, icon;
    /// The kind that boxes know it by. A tool without one is new at every grab, and counted with none.
    std::optional<HandToolKind> kind;
    /// Its place among a box's tools, lowest first; equal ones go by label.
    int order = 50;
};

/// The kinds of tool that the app has. A module adds one with a single call from its `Register`. A kind that nobody
/// has added is not offered, and what a saved room holds of it is kept untouched.
class ToolKinds {
public:
    /// Adapts a fresh local tool to its placeholder, in what only the tool's own module knows.
    using Configure = std::function<void(ToolSpawnerBase& spawner, scene::Node& tool)>;
    struct Fixed {
        scene::Template source;
        Configure configure;
    };
    struct Saved {
        std::string name;
        std::function<std::vector<Ref<scene::Component>>()> findAll;
    };

    static ToolKinds& Current() { return Slot<ToolKinds>(); }

    /// A tool that the factory puts where a location has a placeholder for it.
    void AddFixed(FixedTool kind, const std::string& name, scene::Builder build, Configure configure = {});
    /// A tool that selectors offer. One with a view at its root also needs `AddSlotToolParts`.
    void AddChoosable(model::ToolEnum kind, const std::string& name, scene::Builder build);
    /// A tool that users spawn, and that is saved with the room. `T` is the component that marks it.
    template <class T>
    void AddSaved(const std::string& name, scene::Builder build) {
        scene::RegisterTemplate(name, std::move(build));
        _saved.push_back({name, [] {
                              const std::vector<Ref<T>> all = scene::FindAll<T>();
                              return std::vector<Ref<scene::Component>>(all.begin(), all.end());
                          }});
    }

    /// A tool that tool boxes hand out. Its template is named after `entry.name`.
    void AddHandTool(HandTool entry, scene::Builder build);
    /// In the order that boxes show them.
    const std::vector<HandTool>& HandTools() const { return _hand; }
    /// Filled by the module of tool boxes: marks a hand tool of a known kind, so that the boxes can count it.
    std::function<void(scene::Node& tool, HandToolKind kind)> markHandTool;

    /// Both are empty for a kind that was not added.
    Fixed Find(FixedTool kind) const;
    scene::Template Find(model::ToolEnum kind) const;
    const std::vector<Saved>& SavedKinds() const { return _saved; }
    bool IsSaved(std::string_view name) const;
    /// Whether the template has a view at its root.
    bool IsNetworked(const scene::Template& source);

private:
    std::map<FixedTool, Fixed> _fixed;
    std::map<model::ToolEnum, scene::Template> _choosable;
    std::vector<Saved> _saved;
    std::vector<HandTool> _hand;
    std::map<std::string, bool> _networked;
};

}  // namespace atrium::tooling
