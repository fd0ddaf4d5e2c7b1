#pragma once

#include "platform/base/Time.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::shell {

/// The room's clock: writes the network's local time on a text, by default the one on its node.
class TimeItem : public scene::Component {
public:
    Ref<graphics::TextRenderer> m_TimeText;
    int MinuteOffset = 0;
    /// The colon stays fully opaque, whatever the text's colour.
    static constexpr const char* _colonOn = "<alpha=#FF>:";
    static constexpr const char* _format = "D2";
    DateTime dateTime;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(m_TimeText, MinuteOffset); }

private:
    void OnStart() override;
    void _show();
};

}  // namespace atrium::shell
