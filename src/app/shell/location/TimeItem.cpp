#include "app/shell/location/TimeItem.h"

#include "foundation/session/SessionManager.h"

namespace atrium::shell {

void TimeItem::OnStart() {
    constexpr float kPeriod = 30;
    if (!m_TimeText) m_TimeText = Get<graphics::TextRenderer>();
    _show();
    CallEvery("show", kPeriod, kPeriod, {this, &TimeItem::_show});
}

void TimeItem::_show() {
    if (!m_TimeText) return;
    DateTime time = session::SessionManager::Current().TimeSyncService->LocalTime().AddSeconds(MinuteOffset * 60.0);
    m_TimeText->text = time.Format("HH") + "<alpha=#FF>:" + time.Format("mm");
}

}  // namespace atrium::shell
