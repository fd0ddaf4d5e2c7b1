/*
 * Tries a chosen good on the avatar being edited: the node's id is looked up among the virtual
 * goods, and the good's package and variant go to the style handler. The remaining operations of
 * the display interface throw, so a caller may send it single nodes and nothing else.
 */
#include "foundation/model/media/MediaNode.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "tools/content/display3d/ThreeDDisplay.h"

namespace atrium::content {

IMediaDisplay& AvatarStoreDisplay::ShowMediaNode(const model::MediaNode& node, OnPlaced) {
    const avatar_api::ProductPtr product = avatar_api::VirtualGoods::GetProductById(node.Uid);
    // An unknown id, or a product without a virtual good, is passed over silently; a missing
    // handler is logged.
    if (!product || !product->virtualGood) return *this;
    const Ref<editor::StyleObjectHandler> handler = editor::StyleObjectHandler::Instance();
    if (!handler) {
        Log::Error("AvatarStoreDisplay: no avatar is being edited for {}", node.Uid);
        return *this;
    }
    const model::VirtualGood& good = *product->virtualGood;
    // The good's own package and variant come first; each is worked out from the good where it is
    // unset.
    handler->ApplyStyle(good.package ? good.package : avatar_api::VirtualGoods::ParseProductPackage(good),
                        good.variant ? good.variant : avatar_api::VirtualGoods::GetFinalProductVariant(good));
    return *this;
}

IMediaDisplay& AvatarStoreDisplay::ShowMediaContainer(const model::MediaContainer&, OnPlaced) {
    throw std::logic_error("AvatarStoreDisplay shows one good at a time");
}

void AvatarStoreDisplay::UpdateTexture() {
    throw std::logic_error("AvatarStoreDisplay has no texture");
}

IMediaDisplay& AvatarStoreDisplay::Remove(const model::MediaNode&) {
    throw std::logic_error("AvatarStoreDisplay keeps what was tried on");
}

int AvatarStoreDisplay::GetId() const {
    throw std::logic_error("AvatarStoreDisplay is not a tool of the room");
}

}  // namespace atrium::content
