#pragma once

#include "foundation/model/media/MediaContainer.h"
#include "platform/base/Text.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaList.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/media/list/MediaNodeElement.h"
#include "tools/media/pictures/ITempMediaDisplay.h"
#include "tools/room_tools/tests/InTheStudio.h"

// A media list in the studio, and what tests ask of it.
namespace atrium::test {

/// In place of the display tool's list control: it notes what it is asked to show.
class TestScreen : public scene::Component, public media::ITempMediaDisplay {
public:
    struct Shown {
        std::shared_ptr<model::MediaNode> node;
        bool playInstant, setAsGlobal;
    };
    std::vector<Shown> shown;

    ITempMediaDisplay& ShowMediaNode(std::shared_ptr<model::MediaNode> node, Action<Vec3>, bool playInstant,
                                     bool setAsGlobal) override {
        shown.push_back({std::move(node), playInstant, setAsGlobal});
        return *this;
    }
    void UpdateTexture() override {}
};

/// A spawner on a post in the open, its list's face towards -z; the user stands before it.
inline Ref<media::CoverflowSpawner> AddStand(Client& user, Vec3 position, std::string name = "Stand") {
    Ref<media::CoverflowSpawner> spawner = user.Ask([&] {
        scene::Node& stand = scene::Node::Create(std::move(name));
        stand.SetPosition(position);
        return Ref<media::CoverflowSpawner>(media::AddCoverflowSpawner(stand));
    });
    user.Wait(0.1f);
    return spawner;
}

inline Ref<media::MediaList> TheList(Client& user) {
    return user.Ask([] { return media::CoverflowSpawner::SharedList(); });
}

inline size_t Count(Client& user, std::string_view request) {
    return user.Requests(request).size();
}

/// The thumbnails that tiles asked for.
inline std::vector<net::Request> Thumbnails(Client& user, const std::string& path = {}) {
    std::vector<net::Request> found = user.Requests("/app/storage/image");
    std::erase_if(found, [&](const net::Request& each) {
        return !Contains(each.url, "width=240") || !Contains(each.url, "path=" + PercentEncode(path, "/"));
    });
    return found;
}

inline std::string ThumbnailPath(const model::MediaNode& node) {
    for (const std::string* path : {&node.FullThumbPath, &node.ThumbPath}) {
        if (!path->empty()) return *path;
    }
    return node.MediaType == model::MediaType::Video || node.FullFilePath.empty() ? "404.jpg" : node.FullFilePath;
}

inline std::vector<Ref<media::MediaNodeElement>> ShownTiles(Client& user) {
    std::vector<Ref<media::MediaNodeElement>> shown;
    for (const Ref<media::MediaNodeElement>& tile : TheList(user)->ElementList()) {
        if (tile->GetNode().IsActive()) shown.push_back(tile);
    }
    return shown;
}

inline bool HasThumbnails(Client& user) {
    const auto shown = ShownTiles(user);
    return !shown.empty() && std::ranges::all_of(shown, [](const auto& tile) { return bool(tile->Texture()); });
}

inline model::MediaContainer WorkspaceImages(Simulation& sim, Client& user) {
    user.Use();
    return *sim.Await(api::Gateway().GetWorkspaceImages("studio", api::MediaSourceFilterEnum::All)).value;
}

/// Shows the workspace's pictures, or another list, at the spawner, and waits for the thumbnails of those in view.
inline void OpenList(Simulation& sim, Client& user, media::CoverflowSpawner& spawner,
                     Ref<media::ITempMediaDisplay> display = {},
                     int type = media::CoverflowSpawnerType::GenericStorageImages) {
    user.Use();
    spawner.ShowMediaList(type, display, "images");
    EXPECT_TRUE(sim.RunUntil([&] { return HasThumbnails(user); }, 10s));
}

/// Touches the tile and closes the hand on it, as to take its picture. The grip stays pressed.
inline void GrabTile(Client& user, const media::MediaNodeElement& tile, Side side = Side::Right) {
    user.StandBefore(tile.GetNode(), 0.45f);
    user.MoveFingertipTo(tile.GetNode().Position(), side);
    user.Wait(0.1f);
    user.Press(Button::Grip, side);
    user.Wait(0.5f);
}

}  // namespace atrium::test
