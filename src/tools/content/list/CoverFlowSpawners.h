#pragma once

#include "foundation/model/media/MediaEnums.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "tools/room_tools/archive/ToolArchiveDrawer.h"
#include "tools/room_tools/props/ModelTools.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::graphics {
class TextRenderer;
}
namespace atrium::media {
class ImageDisplay;
}
namespace atrium::model {
struct MediaNode;
}

namespace atrium::content {

class CoverFlowList;

/// Where lists of the catalogue come from: the settings of the list that it spawns, and where it puts it.
class CoverFlowSpawnerBase : public scene::Component {
public:
    model::MediaType type = model::MediaType::Symbol;
    /// The catalogue's source flags; -1 for all.
    int source = -1;
    float horizontalOffset = 0, verticalOffset = -0.3f, forwardOffset = -0.1f;
    Vec3 rotationOffset{};
    /// `isVertical` chooses whether the list gets its book; spawned lists always run across.
    bool isGrabbable = true, isVertical = false, hasCover = true;
    Ref<scene::Node> CurrentCoverFlow;

    /// The label of a set of source flags: empty for any but the four that shelves offer.
    static std::string SourceLabel(int source);
    /// The label of a group's source text.
    static std::string SourceLabel(const std::string& source);

    virtual void SpawnCoverFlow(Vec3 position, Quat rotation, int targetId);
    /// A list of this app alone.
    virtual Ref<CoverFlowList> SpawnCoverFlowLocal(Vec3 position, Quat rotation);
    /// Before a node, along its axes.
    Pose SpawnPose(const scene::Node& from) const;

    void ListFields(Fields& fields) override;

protected:
    /// Asks the room to remove a list, as the bin does.
    static void RemoveList(const Ref<scene::Node>& list);
};

/// A shelf's toggle: a touch brings a list of every group of its type. It shows the first group's cover, and says
/// "No content" and takes no touch when there is none.
class CoverFlowSpawnerToggle : public CoverFlowSpawnerBase, public interaction::ITouchable {
public:
    static constexpr float kUnlockSeconds = 0.5f;

    Ref<media::ImageDisplay> display;
    std::vector<Ref<graphics::TextRenderer>> descriptionBlocks, typeBlocks;
    Ref<scene::Node> highlight;

    bool IsDisabled() const { return _disabled; }

    void OnTouchedCallback(Ref<scene::Node> sender) override;
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;

    void ListFields(Fields& fields) override;

protected:
    void OnStart() override;

    bool _isSpawning = false, _disabled = false;
};

/// A toggle in an archive drawer: it shows while the drawer is open, opens a list before the drawer, and closes it
/// when touched again or when the drawer closes.
class ArchiveCoverFlowSpawner : public CoverFlowSpawnerToggle,
                                public room_tools::IArchiveSpawner,
                                public room::IToolSpawnedTarget {
public:
    static constexpr float kAdoptSeconds = 1;

    void SetMediaType(int mediaType) override;
    int GetMediaType() const override { return _givenType; }
    void SpawnCoverFlow(Vec3 position, Quat rotation, int targetId) override;
    void SetTool(room::ToolInstance& tool) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _onDrawerClosed();
    bool _drawerIsOpen() const;
    Task<> _adopt(Ref<scene::Node> list);

    Ref<room_tools::ToolArchiveDrawer> _archive;
    int _givenType = 0;
};

/// Opens a list when another tool asks: the 3D menu's symbols and models.
class GenericCoverFlowSpawner : public CoverFlowSpawnerBase,
                                public room_tools::IGenericCoverFlowSpawner,
                                public room::IToolSpawnedTarget {
public:
    /// Where an adopted list hangs; the anchor when unset.
    Ref<scene::Node> spawnTarget;
    /// Where lists are spawned; the spawner itself when unset.
    Ref<scene::Node> anchor;
    /// The anchor counts only while it has no parent.
    bool remoteOnlyAnchor = false;

    void SetMediaType(int mediaType) override { type = model::MediaType(mediaType); }
    void Spawn() override;
    void Hide() override;
    void SetTool(room::ToolInstance& tool) override;

    void ListFields(Fields& fields) override;

private:
    scene::Node& _activeAnchor();
};

/// The booklet of one 3D group: its cover and title, and grabbed, a list of the group in the hand. Lists show one
/// for each group element, and the symbol wall lays them out.
class CoverFlowSpawner : public scene::Component, public interaction::ITouchable, public interaction::IGrabbable {
public:
    Ref<media::ImageDisplay> display;
    Ref<graphics::TextRenderer> textBlock, typeBlock;

    /// Throws for a type that has no booklet.
    void Init(model::MediaType type, std::vector<std::string> contentGroups);
    const std::vector<std::string>& ContentGroups() const { return _contentGroups; }

    void OnTouchedCallback(Ref<scene::Node> sender) override;
    void OnUntoucheddCallback(Ref<scene::Node> sender) override;
    void OnGrabbedCallback(Ref<scene::Node> sender) override;
    void OnUngrabbedCallback(Ref<scene::Node> sender) override {}

    void ListFields(Fields& fields) override;

private:
    void _showCover();

    std::shared_ptr<model::MediaNode> _previewNode;
    std::vector<std::string> _contentGroups;
    bool _isSpawning = false;
};

/// A wall of booklets, one for each symbol group, laid out upwards by the master.
class SymbolCoverFlowSpawner : public scene::Component {
public:
    static constexpr float kStep = 0.4f;
    scene::Template coverFlowSpawnerPrefab;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(coverFlowSpawnerPrefab); }

private:
    void OnStart() override;
};

/// The booklet's template, as lists and the wall show it.
void BuildCoverFlowBooklet(scene::Node& root);
inline constexpr const char* kCoverFlowBookletTemplate = "CoverFlowSpawner";

}  // namespace atrium::content
