/*
 * Shows the local time as hours and minutes, at start and then every 30 seconds, so a new minute
 * can appear up to half a minute late.
 */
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
    const auto& service = session::SessionManager::Current().TimeSyncService;
    // An offset of 90 adds 5400 seconds, so 23:00 shows as 00:30.
    dateTime = (service ? service->LocalTime() : Time::LocalNow()).AddSeconds(MinuteOffset * 60.0);
    m_TimeText->text = dateTime.Format("HH") + _colonOn + dateTime.Format("mm");
}

}  // namespace atrium::shell
