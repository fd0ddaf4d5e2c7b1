#include "tools/content/list/CoverFlowBook.h"

#include "foundation/core/flow_list/FlowList.h"
#include "platform/base/Time.h"
#include "platform/relay/Client.h"
#include "tools/content/list/CoverFlowSync.h"

namespace atrium::content {

namespace {

constexpr float kIdleCheckSeconds = 1;

}  // namespace

void CoverFlowBook::OnCreate() {
    if (pages) pages->SetActive(false);
    CallEvery("Idle", kIdleCheckSeconds, kIdleCheckSeconds, {this, &CoverFlowBook::_checkIdle});
}

void CoverFlowBook::Open(bool instant, float position) {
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
    OnBeginClose();
    _isOpen = false;
    if (pages) pages->SetActive(false);
    OnClosed();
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
