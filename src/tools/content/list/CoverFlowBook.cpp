#include "tools/content/list/CoverFlowBook.h"

#include "foundation/core/flow_list/FlowList.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Time.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "platform/scene/Tween.h"
#include "tools/content/list/CoverFlowSpawners.h"
#include "tools/content/list/CoverFlowSync.h"
#include "tools/media/pictures/ImageDisplay.h"

namespace atrium::content {

namespace {

constexpr float kIdleCheckSeconds = 1;
/// Each cover's place and angle while the book is open; closed, both lie at the middle.
constexpr float kOpenX = 0.47f;
constexpr Vec3 kOpenFront{0, -25, 0}, kOpenBack{0, 25, 0};

std::shared_ptr<model::MediaNode> Cover(const std::string& path, int stamp) {
    auto node = std::make_shared<model::ImageNode>(path, model::FileLocation::Remote);
    node->FullFilePath = path;
    node->LastModified = stamp;
    return node;
}

}  // namespace

void CoverFlowBook::OnCreate() {
    if (pages) pages->SetActive(false);
    CallEvery("Idle", kIdleCheckSeconds, kIdleCheckSeconds, {this, &CoverFlowBook::_checkIdle});
}

void CoverFlowBook::Init(bool isOpen, const std::string& title, const std::string& description,
                         const std::string& imageCoverFront, const std::string& imageCoverBack, const std::string& type,
                         const std::string& source, int timeStamp) {
    _isOpen = isOpen;
    if (textBlock) {
        textBlock->text = "<line-height=40>" + title + "<line-height=25><size=60%><br><br>" + description;
        textBlock->SetEnabled(!title.empty() || !description.empty());
    }
    std::string kind = type;
    if (!kind.empty()) kind[0] = char(std::toupper(static_cast<unsigned char>(kind[0])));
    if (typeBlock)
        typeBlock->text = "<size=50%>" + (source.empty() ? std::string() : CoverFlowSpawnerBase::SourceLabel(source)) +
                          "</size>\n" + kind;
    if (imageCoverFront.empty()) return;
    if (displayFront) displayFront->Init(Cover(imageCoverFront, timeStamp));
    if (displayBack) displayBack->Init(Cover(imageCoverBack.empty() ? imageCoverFront : imageCoverBack, timeStamp));
}

void CoverFlowBook::_swing(bool open, bool instant) {
    const float move = instant ? 0 : _moveDuration, turn = instant ? 0 : _rotateDuration;
    const auto place = [&](const Ref<scene::Node>& page, float x, Vec3 angles) {
        if (!page) return;
        const Vec3 to{x, page->LocalPosition().y, page->LocalPosition().z};
        const Quat rotation = Euler(angles.x, angles.y, angles.z);
        if (instant) {
            page->SetLocalPosition(to);
            page->SetLocalRotation(rotation);
            return;
        }
        scene::KillTweens(*page);
        scene::TweenLocalPosition(*page, to, move).SetEase(scene::Ease::OutQuad);
        scene::TweenLocalRotation(*page, rotation, turn).SetEase(scene::Ease::OutQuad);
    };
    place(pageFront, open ? -0.1f - kOpenX : 0, open ? kOpenFront : Vec3());
    place(pageBack, open ? kOpenX + 0.1f : 0, open ? kOpenBack : Vec3());
}

void CoverFlowBook::Open(bool instant, float position) {
    _swing(true, instant);
    OnBeginOpen();
    _isOpen = true;
    MarkUsed();
    if (pages) pages->SetActive(true);
    const Ref<scene::Node> list = GetNode().Parent();
    if (!list) return;
    if (const Ref<core::FlowList> flow = list->Get<core::FlowList>()) flow->SetValue(position);
    OnOpen();
}

void CoverFlowBook::Close(bool instant) {
    _swing(false, instant);
    OnBeginClose();
    _isOpen = false;
    if (pages) pages->SetActive(false);
    OnClosed();
}

void CoverFlowBook::ListFields(Fields& fields) {
    ATRIUM_FIELDS(pages, pageFront, pageBack, displayFront, displayBack, textBlock, typeBlock);
}

void CoverFlowBook::MarkUsed() {
    _lastUse = Time::Now();
}

void CoverFlowBook::_checkIdle() {
    if (!_isOpen || Time::Now() - _lastUse < kIdleSeconds || !relay::Client::Current().IsMaster()) return;
    const Ref<scene::Node> list = GetNode().Parent();
    const Ref<CoverFlowSync> sync = list ? list->Get<CoverFlowSync>() : Ref<CoverFlowSync>();
    if (!sync) return;
    sync->RequestOwnerShip();
    sync->SendOpenState(false);
}

}  // namespace atrium::content
