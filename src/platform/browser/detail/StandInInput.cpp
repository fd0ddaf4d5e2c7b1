// The stand-in browser's pages: pointers, touches, keys and the host's messages.

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/browser/detail/StandInPage.h"

namespace atrium::browser::detail {
namespace {

/// A touch that moves further than this scrolls, and is no tap.
constexpr float kTapSlop = 10;
constexpr float kLineScroll = 40;

// An input without a type counts as a text field, and so does one with an empty type. Types not in
// the list, such as "checkbox", do not, so keys are never typed into them.
bool IsTextField(const HtmlNode& node) {
    if (node.tag == "textarea") return true;
    if (node.tag != "input") return false;
    std::string type = node.Attribute("type") ? ToLower(*node.Attribute("type")) : "text";
    for (const char* text : {"text", "search", "url", "email", "password", "tel", "number", ""}) {
        if (type == text) return true;
    }
    return false;
}

// A button element counts whatever its type is; _click looks at the type again to decide whether
// it submits. _submit uses this test to leave button inputs out of the fields.
bool IsButton(const HtmlNode& node) {
    if (node.tag == "button") return true;
    std::string type = node.Attribute("type") ? ToLower(*node.Attribute("type")) : "";
    return node.tag == "input" && (type == "submit" || type == "button" || type == "reset");
}

// Wider than IsFocusable: a select, or a plain element with "data-post", can be clicked but not
// focused. Pressing one therefore takes the focus away from the field that had it.
bool IsInteractive(const HtmlNode& node) {
    return IsTextField(node) || IsButton(node) || node.tag == "select" || (node.tag == "a" && node.Has("href")) ||
           node.Has("data-post");
}

bool IsFocusable(const HtmlNode& node) {
    return (IsTextField(node) || IsButton(node) || (node.tag == "a" && node.Has("href"))) && !node.Has("disabled");
}

/// As a form sends it: "a+b%26c".
std::string FormEncode(std::string_view text) {
    // The first step leaves spaces alone, and the second turns them into "+". A plus sign in the
    // text is already escaped by then, so it cannot be mistaken for a space.
    return Replace(PercentEncode(text, " "), " ", "+");
}

/// Without its last character.
std::string DropLast(const std::string& text) {
    // Works on code points, not bytes, so that "né" becomes "n" and no half of a UTF-8 sequence
    // stays behind. Empty text stays empty.
    std::u32string characters = ToCodePoints(text);
    if (!characters.empty()) characters.pop_back();
    return FromCodePoints(characters);
}

/// As a script's `String(value)`.
std::string AsString(const Value& value) {
    if (value.IsNull()) return "";
    // Text is taken as it is because WriteJson would put it in quotes; true becomes "true".
    if (value.Is(Value::Kind::Text)) return value.AsText();
    return WriteJson(value);
}

}  // namespace

// Finds the topmost box under the point, then climbs from its node through the parents to the
// nearest interactive element, so a press on the text inside a link finds the link. Gives -1 when
// there is none; node 0 ends the climb and is not tested.
int StandInPage::_target(Vec2 point) const {
    const PageBox* box = _layout.At(point, _scrollY);
    for (int node = box ? box->node : -1; node > 0; node = _document[node].parent) {
        if (IsInteractive(_document[node])) return node;
    }
    return -1;
}

void StandInPage::_press(Vec2 point) {
    _pressed = _target(point);
    // A press beside everything focusable clears the focus.
    _focus(_pressed >= 0 && IsFocusable(_document[_pressed]) ? _pressed : -1);
}

void StandInPage::_release(Vec2 point) {
    // Reset before the click, since _click may load another page and node indices only hold for
    // the document they came from. The click happens only if the pointer goes up over the element
    // it went down on.
    int pressed = std::exchange(_pressed, -1);
    if (pressed >= 0 && pressed == _target(point)) _click(pressed);
}

void StandInPage::_click(int node) {
    // Copied: whoever hears the message may write another page in this one's place.
    const HtmlNode element = _document[node];
    if (element.Has("disabled")) return;
    const int generation = _generation;
    if (const std::string* text = element.Attribute("data-post")) OnMessage(*text);
    // The message's listener may have started another load or shown other HTML, which raises
    // _generation. From then on the node index may belong to another document, so nothing more is
    // done with it.
    if (generation != _generation) return;
    if (element.tag == "a" && element.Has("href")) return _follow(*element.Attribute("href"));
    std::string type = element.Attribute("type") ? ToLower(*element.Attribute("type")) : "";
    // A button without a type submits, as in HTML; an input has to say "submit".
    bool submits = element.tag == "button" ? type.empty() || type == "submit" : type == "submit";
    if (submits) {
        if (int form = _document.Closest(node, "form"); form >= 0) _submit(form);
    }
}

void StandInPage::_focus(int node) {
    if (node == _focused) return;
    _focused = node;
    _needsPaint = true;
}

// Sends a form as a GET: the named inputs that belong to it go into the query in document order,
// and the result is followed like a link. Without an action, the page's own address is the target.
void StandInPage::_submit(int form) {
    std::vector<std::string> fields;
    for (size_t index = 0; index < _document.nodes.size(); ++index) {
        const HtmlNode& node = _document.nodes[index];
        if (node.tag != "input" || !node.Has("name") || IsButton(node) || node.Has("disabled")) continue;
        if (_document.Closest(int(index), "form") != form) continue;
        const std::string* value = node.Attribute("value");
        fields.push_back(FormEncode(*node.Attribute("name")) + "=" + FormEncode(value ? *value : ""));
    }
    const std::string* action = _document[form].Attribute("action");
    std::string target = _resolve(action && !action->empty() ? *action : _address);
    // A missing character gives npos, the largest value, so the minimum is the first one present,
    // or the whole text if neither is: "/find?q=1#top" becomes "/find". The old query is replaced,
    // not extended.
    target = target.substr(0, std::min(target.find('?'), target.find('#')));
    _follow(target + "?" + Join(fields, "&"));
}

void StandInPage::_scrollBy(float pixels) {
    _scrollTo(_scrollY + pixels);
}

void StandInPage::_scrollTo(float y) {
    // With 1000 pixels of content in a view of 600, y stays within 0 to 400. For content shorter
    // than the view, the inner maximum keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow.
    float scrolled = std::clamp(y, 0.f, std::max(0.f, _layout.contentHeight - float(_height)));
    if (scrolled == _scrollY) return;
    _scrollY = scrolled;
    _needsPaint = true;
}

void StandInPage::Pointer(const PointerEvent& event) {
    Vec2 point{float(event.x), float(event.y)};
    switch (event.kind) {
        case PointerEvent::Kind::Move: break;
        case PointerEvent::Kind::Down: _press(point); break;
        case PointerEvent::Kind::Up: _release(point); break;
        case PointerEvent::Kind::Wheel: _scrollBy(float(event.deltaY)); break;
    }
}

// Takes the points that are down now; an empty list means the last finger went up. Only the first
// point is followed. Press and release wait until the end of a tap, so scrolling with a finger
// neither clicks nor moves the focus.
void StandInPage::Touch(const std::vector<std::pair<int, int>>& points) {
    if (points.empty()) {
        if (_touchStart && !_touchMoved) {
            _press(*_touchStart);
            _release(*_touchStart);
        }
        _touchStart.reset();
        _touchLast.reset();
        _touchMoved = false;
        return;
    }
    Vec2 point{float(points[0].first), float(points[0].second)};
    if (!_touchStart) {
        _touchStart = _touchLast = point;
        return;
    }
    // Stays set until the finger goes up, so a drag that returns to its start is still no tap.
    if (glm::distance(point, *_touchStart) > kTapSlop) _touchMoved = true;
    // A finger that goes up takes the page up with it, and shows what lies below.
    if (_touchMoved) _scrollBy(_touchLast->y - point.y);
    // Updated below the slop too, so the page does not jump when scrolling begins: from 300 by way
    // of 295 to 288, the first scroll is 7 pixels, not 12.
    _touchLast = point;
}

void StandInPage::Key(const KeyEvent& event) {
    if (!event.isDown) return;
    HtmlNode* field = _focused >= 0 && IsTextField(_document[_focused]) ? &_document[_focused] : nullptr;
    if (event.key == "Tab") {
        size_t start = _focused >= 0 ? size_t(_focused) + 1 : 0;
        // Starts after the focused node and wraps around, reaching that node itself last: with 8
        // nodes and node 5 focused, it tries 6, 7, 0 and so on to 5. Elements that have no box in
        // the layout are passed over.
        for (size_t step = 0; step < _document.nodes.size(); ++step) {
            size_t index = (start + step) % _document.nodes.size();
            if (IsFocusable(_document.nodes[index]) && _layout.Of(int(index))) return _focus(int(index));
        }
        return;
    }
    if (field) {
        std::string value = field->Attribute("value") ? *field->Attribute("value") : "";
        if (event.key == "Enter") {
            if (int form = _document.Closest(_focused, "form"); form >= 0) _submit(form);
            return;
        }
        if (event.key == "Backspace") {
            // Editing happens at the end of the value only; there is no caret position to keep.
            value = DropLast(value);
        } else if (!event.text.empty() && uint8_t(event.text[0]) >= 0x20 && !event.control) {
            value += event.text;
        } else {
            // Other keys stop here while a field has the focus, so Home or the arrows do not
            // scroll the page.
            return;
        }
        field->Set("value", std::move(value));
        // Boxes hold their own copy of the text, so a changed value shows only after a new layout.
        _layOut();
        return;
    }
    // Comes before the scrolling keys: a space clicks a focused button or link, and scrolls the
    // page only when nothing is focused.
    if (_focused >= 0 && (event.key == "Enter" || event.key == " ")) return _click(_focused);
    if (event.key == "ArrowDown") _scrollBy(kLineScroll);
    if (event.key == "ArrowUp") _scrollBy(-kLineScroll);
    if (event.key == "PageDown" || event.key == " ") _scrollBy(float(_height) * 0.875f);
    if (event.key == "PageUp") _scrollBy(-float(_height) * 0.875f);
    if (event.key == "Home") _scrollTo(0);
    if (event.key == "End") _scrollTo(_layout.contentHeight);
}

// Applies a host's message to the elements bound to it by "type:key" attributes. With
// data-value="user:name", the message {"type": "user", "name": "Ann"} sets the value to "Ann". The
// message must be a map, which PostMessage checks.
void StandInPage::_applyMessage(const Value& message) {
    auto entry = [&](const HtmlNode& node, std::string_view attribute) -> const Value* {
        const std::string* binding = node.Attribute(attribute);
        size_t colon = binding ? binding->find(':') : std::string::npos;
        // Null for an element without the binding or bound to another type, which leaves its
        // attribute as it was.
        if (colon == std::string::npos || message["type"] != Value(binding->substr(0, colon))) return nullptr;
        return message.AsMap().Find(binding->substr(colon + 1));
    };
    int focus = -1;
    for (size_t index = 0; index < _document.nodes.size(); ++index) {
        HtmlNode& node = _document.nodes[index];
        if (const Value* value = entry(node, "data-value")) node.Set("value", AsString(*value));
        auto isOn = [](const Value& value) {
            // Only true and the text "true" switch on; any other value that is present, such as 1,
            // switches off.
            return (value.Is(Value::Kind::Bool) && value.AsBool()) || value == Value("true");
        };
        if (const Value* enabled = entry(node, "data-enabled")) {
            if (isOn(*enabled)) {
                node.Remove("disabled");
            } else {
                node.Set("disabled", "");
            }
        }
        if (const Value* shown = entry(node, "data-shown")) {
            if (isOn(*shown)) {
                node.Remove("hidden");
            } else {
                node.Set("hidden", "");
            }
        }
        if (focus < 0 && node.Has("autofocus")) focus = int(index);
    }
    if (focus >= 0) _focus(focus);
    // Once, after all nodes: values and hidden elements change the boxes.
    _layOut();
}

}  // namespace atrium::browser::detail
