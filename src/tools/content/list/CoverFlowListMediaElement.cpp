/*
 * Brings a node's picture onto a quad, with an icon standing in until it arrives. Load plans a
 * delayed call to _load, which picks a path and goes either to the built-in resources or to the
 * storage. Both routes end in SetTexture, which gives the quad the picture's shape and then has
 * _showTexture put the picture on. The node has to be set before the delay is over, since _load
 * gives up without one. Clear takes back what is visible, while Dispose stops the pending work and
 * lets go of the node.
 */
#include "tools/content/list/CoverFlowListMediaElement.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Text.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Tween.h"

namespace atrium::content {

using model::MediaType;

namespace {

// Compared with a squared length, so it stands for a distance of 1e-5 between two scales.
constexpr float kSameScale = 1e-10f;

// The first path that isn't empty wins, thumbnails before full files; a node with only FilePath
// set gives that one.
std::string PicturePath(const model::MediaNode& node) {
    for (const std::string* path : {&node.ThumbPath, &node.FullThumbPath, &node.FilePath, &node.FullFilePath})
        if (!path->empty()) return *path;
    return CoverFlowListMediaElement::kMissingPicture;
}

// Each occurrence goes, wherever it stands in the path, and the search starts again from the front
// after each cut: "icons/oak.png" becomes "icons/oak".
std::string WithoutPictureEnding(std::string path) {
    for (const std::string_view ending : {".png", ".jpg"}) {
        for (size_t at = path.find(ending); at != std::string::npos; at = path.find(ending))
            path.erase(at, ending.size());
    }
    return path;
}

}  // namespace

void CoverFlowListMediaElement::OnStart() {
    if (_quad) _quad->GetNode().SetLocalScale(_defaultQuadScale);
}

void CoverFlowListMediaElement::OnDisable() {
    if (!_loaded) return;
    // A picture that scrolled away before its time asks for nothing; the next time it shows, it asks again.
    if (_mediaNode && _mediaNode->MediaType == MediaType::Image) {
        CancelCalls("_load");
        _request.Cancel();
        _loading = false;
    }
    // Lets the next Load ask again, whatever the node's kind.
    _loaded = false;
}

void CoverFlowListMediaElement::SetMediaNode(std::shared_ptr<model::MediaNode> node) {
    _mediaNode = std::move(node);
    if (_titleField) _titleField->text = _mediaNode ? _mediaNode->FileName : "";
    // Without a node the title is emptied and the image icon shows, as for anything that isn't a
    // video.
    const bool isVideo = _mediaNode && _mediaNode->MediaType == MediaType::Video;
    if (_videoIcon) _videoIcon->SetActive(isVideo);
    if (_imageIcon) _imageIcon->SetActive(!isVideo);
    if (_iconCanvas) _iconCanvas->SetActive(true);
}

void CoverFlowListMediaElement::SetInfo(const std::string& title, const std::string& description) {
    if (!_titleField) return;
    // A description counts only beside a title: when the title is empty the text stays empty too.
    std::string text;
    if (!title.empty()) text = "<b>" + title + "</b>";
    if (!text.empty() && !description.empty()) text += "\n<size=80%>" + description + "</size>";
    _titleField->text = text;
    _titleField->GetNode().SetActive(_mediaNode && _mediaNode->MediaType == MediaType::Scene);
}

CoverFlowListMediaElement& CoverFlowListMediaElement::Load() {
    if (_loaded) return *this;
    // Set when the call is planned, not when the picture comes, so repeated calls while the tile
    // shows plan a single load.
    _loaded = true;
    CallAfter("_load", LoadDelay, {this, &CoverFlowListMediaElement::_load});
    return *this;
}

void CoverFlowListMediaElement::_load() {
    if (!_mediaNode) return;
    _loading = true;
    const model::MediaNode& node = *_mediaNode;
    _requestedPath = PicturePath(node);
    Log::Info("A list's tile loads {} ({}) from {}", node.Uid, node.FileName, _requestedPath);
    if (node.FileLocation == model::FileLocation::Resource) {
        // Shortened before the load starts: _loadResource later compares its own path with
        // _requestedPath, and the two match only in the same form.
        _requestedPath = WithoutPictureEnding(_requestedPath);
        // Not a routine: the tile's picture still comes when the book closes meanwhile.
        _resourceLoad = _loadResource(_requestedPath);
        return;
    }
    Run(_fetch(_requestedPath, std::to_string(node.LastModified)));
}

Task<> CoverFlowListMediaElement::_loadResource(std::string path) {
    // Built-in pictures may be drawn on first use, on a worker; the tile may show another by then.
    std::shared_ptr<graphics::Texture> texture = co_await scene::LoadResourceAsync<graphics::Texture>(path);
    if (path == _requestedPath) SetTexture(std::move(texture));
}

Task<> CoverFlowListMediaElement::_fetch(std::string path, std::string stamp) {
    // Kept in a field so that OnDisable and Dispose can cancel it while this routine waits.
    _request = api::ApiV2::GetStorageImage(path, kMaxWidth, api::ImageCompressionEnum::astc, stamp);
    SetTexture(co_await _request);
}

CoverFlowListMediaElement& CoverFlowListMediaElement::SetTexture(std::shared_ptr<graphics::Texture> texture) {
    // Loading ends even with a null texture; the icons then stay, as nothing replaces them.
    _loading = false;
    if (!texture || !_quad) return *this;
    _texture = std::move(texture);
    const float width = float(_texture->Width()), height = float(_texture->Height());
    scene::Node& face = _quad->GetNode();
    // The longer side becomes 1: 400 by 200 gives (1, 0.5), and 200 by 400 gives (0.5, 1).
    const Vec2 shape = width >= height ? Vec2(1, height / width) : Vec2(width / height, 1);
    const Vec3 target{shape, face.LocalScale().z};
    if (auto picture = std::dynamic_pointer_cast<model::ImageNode>(_mediaNode)) {
        picture->ImageWidth = width;
        picture->ImageHeight = height;
    }
    const Vec3 change = target - _defaultQuadScale;
    // A picture of the default shape, such as 1600 by 1060 with its 0.6625, needs no tween and
    // shows at once. The scale is still set, because an earlier picture may have left another one.
    if (glm::dot(change, change) < kSameScale) {
        face.SetLocalScale(_defaultQuadScale);
        _showTexture();
        return *this;
    }
    // The picture goes on only once the quad has its new shape, so it isn't seen stretched on the
    // way.
    scene::TweenScale(face, target, kTweenSeconds)
        .SetEase(scene::Ease::InOutQuint)
        .OnEnd({this, &CoverFlowListMediaElement::_showTexture});
    return *this;
}

void CoverFlowListMediaElement::_showTexture() {
    // Also reached at a tween's end, when the texture may already have been dropped.
    if (!_quad || !_texture) return;
    _materialPropertyBlock.SetTexture(graphics::kMainTexture, _texture);
    _materialPropertyBlock.SetColor(graphics::kMainColor, kWhite);
    _quad->SetPropertyBlock(_materialPropertyBlock);
    if (_iconCanvas) _iconCanvas->SetActive(false);
}

CoverFlowListMediaElement& CoverFlowListMediaElement::Clear() {
    _materialPropertyBlock.Clear();
    if (_quad) {
        // Stopped before the scale is reset, since a running tween would write its own scale over
        // it.
        scene::KillTweens(_quad->GetNode());
        _quad->SetPropertyBlock({});
        _quad->GetNode().SetLocalScale(_defaultQuadScale);
    }
    _texture.reset();
    for (const Ref<scene::Node>& icon : {_imageIcon, _videoIcon, _iconCanvas})
        if (icon) icon->SetActive(false);
    return *this;
}

void CoverFlowListMediaElement::Dispose() {
    // The three stages a load can be in: still waiting for its delay, asking the storage, or
    // reading a resource.
    CancelCalls("_load");
    _request.Cancel();
    _resourceLoad.Cancel();
    // Pictures of the resource folder are shared; the others are this tile's own and go with the shared pointer.
    _texture.reset();
    _mediaNode.reset();
    _materialPropertyBlock.Clear();
}

void CoverFlowListMediaElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(_quad, _titleField, _iconCanvas, _imageIcon, _videoIcon);
}

}  // namespace atrium::content
