#include "platform/base/Json.h"
#include "tools/media/panel/WebView.h"

namespace atrium::media {

// The bar talks with the host through the attributes that every page understands (see Browser.h): the address field
// takes "SET_URL", the back button is enabled by "SET_BUTTONS" and posts "GO_BACK", and the clear button has the host
// empty the field. The forward button is not shown: "canGoForward" has no effect.
const std::string_view WebView::CONTROLS_HTML = R"html(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta name="transparent" content="true">
<meta name="theme-color" content="#000000">
<meta name="viewport" content="width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no">
<style>
@supports (-moz-appearance: none) { body { background: #000000 !important; } }
#url { outline: none; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; box-sizing: border-box; }
button:disabled { color: #ffffff; }
</style>
</head>
<body style="margin: 0; height: 100vh; background: transparent; overflow: hidden">
<div style="display: flex; flex-direction: row; justify-content: space-between; align-items: stretch; height: 100vh">
<div style="width: 74%; height: 100vh; background: #283237; border-radius: 8px">
<input id="url" type="text" data-value="SET_URL:url" autofocus
 style="width: 100%; height: 100vh; margin: 0; padding: 0 15px; border: none; background: transparent; color: #ffffff; font-family: Inter, sans-serif; font-size: 22px">
</div>
<div style="width: 15.6%; height: 100vh; background: #000000; display: flex; flex-direction: row; align-items: center">
<button id="clear" data-post='{"type":"CLEAR_URL"}' style="width: 50%; height: 100vh; margin: 0; border: none; background: none; color: #ffffff; font-size: 40px; padding: 0">X</button>
<button id="back" data-post='{"type":"GO_BACK"}' data-enabled="SET_BUTTONS:canGoBack" disabled style="width: 50%; height: 100vh; margin: 0; border: none; background: none; color: #ffffff; font-size: 40px; padding: 0">&#8592;</button>
</div>
</div>
</body>
</html>
)html";

// Once when it is injected, again when the document has loaded, and then every second, for what a page adds later.
const std::string_view WebView::DisableVideo1 = R"js((() => {
  const stop = () => {
    document.querySelectorAll('video, audio').forEach((media) => media.pause());
    document.querySelectorAll('video').forEach((video) => {
      video.removeAttribute('autoplay');
      video.removeAttribute('data-autoplay');
    });
  };
  stop();
  document.addEventListener('DOMContentLoaded', stop);
  setInterval(stop, 1000);
})();)js";

const std::string_view WebView::MuteMedia =
    "document.querySelectorAll('video, audio').forEach(mediaElement => mediaElement.volume = 0.0)";

std::optional<WebView::InputMessage> WebView::InputMessage::Parse(std::string_view json) {
    try {
        const Value value = ParseJson(json);
        if (!value.Is(Value::Kind::Map)) return std::nullopt;
        const Value* type = value.AsMap().Find("type");
        if (!type || !type->Is(Value::Kind::Text)) return std::nullopt;
        const Value* text = value.AsMap().Find("value");
        return InputMessage{type->AsText(), text && text->Is(Value::Kind::Text) ? text->AsText() : std::string()};
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

void WebView::InputMessage::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, value);
}

}  // namespace atrium::media
