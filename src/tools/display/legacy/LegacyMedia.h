#pragma once

#include <memory>
#include <string>

#include "foundation/model/media/MediaEnums.h"

namespace atrium::model {
struct MediaNode;
}

// How the older screens write media nodes on the wire, and which of their addresses they open.
namespace atrium::display::legacy {

/// The node's public fields by name; "" for none.
std::string NodeToJson(const model::MediaNode* node);
/// Null for an empty text. Throws `ValueError` on malformed text.
template <class Node>
std::shared_ptr<Node> NodeFromJson(const std::string& json);
/// By the media type: an image, a video or a web node, else null. Throws `ValueError` on malformed text.
std::shared_ptr<model::MediaNode> NodeFromJson(const std::string& json, model::MediaType type);

struct MediaTypeExtensions {
    /// Image → Picture, Video → Video, the web kinds → Web, anything else → Picture.
    static model::DisplayTypeEnum ToDisplayType(model::MediaType type);
};

/// Where a node's file is fetched from, the storage's address put before a path of its own; "" for a node that is
/// not fetched over the network.
std::string AddressOf(const model::MediaNode& node);
/// Whether a screen may open that node: its address, as `AddressOf` gives it (a web node's is its path), is a web
/// page or the blank one. A refusal is logged as an error naming the screen.
bool MayOpen(const model::MediaNode& node, const std::string& screen);

}  // namespace atrium::display::legacy

namespace atrium::display::legacy {

/// Milliseconds on the room's server clock between a send time and now, across the clock's 32-bit wrap, either way: a
/// send time that seems to lie ahead, by a skew of the clocks, counts by how far it lies.
int MillisecondsSince(int serverTimestamp);
/// The same between two times of that clock.
int MillisecondsBetween(int sent, int now);

}  // namespace atrium::display::legacy
