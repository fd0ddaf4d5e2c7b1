/*
 * Fits four bars and a shadow around a screen, and passes web commands on to a web display. The
 * frame remembers size, offset and two visibility flags; a new size or offset lays out every part
 * again from both, while showing and hiding change only which nodes are active. The link keeps no
 * page state: its calls go to `webDisplay` when that is set and otherwise do nothing.
 */
#include "tools/display/template/DisplayFrame.h"

#include "foundation/model/media/MediaNode.h"
#include "tools/media/webdisplay/WebDisplay.h"

namespace atrium::display {

void DisplayFrame::ListFields(Fields& fields) {
    ATRIUM_FIELDS(bars, shadow);
}

void DisplayFrame::SetSize(Vec2 size) {
    _size = size;
    _place();
}

void DisplayFrame::SetOffset(Vec3 offset) {
    _offset = offset;
    _place();
}

// The bars lie outside the screen's edge, and the top and bottom ones also cover the corners. A 2
// by 1 screen gets a top bar 2.05 wide at y 0.5125, and side bars 1 high at x -1.0125 and 1.0125.
void DisplayFrame::_place() {
    const Vec2 half = _size / 2.f;
    const Vec3 places[] = {{0, half.y + kBorder / 2, 0},
                           {0, -half.y - kBorder / 2, 0},
                           {-half.x - kBorder / 2, 0, 0},
                           {half.x + kBorder / 2, 0, 0}};
    const Vec3 scales[] = {{_size.x + 2 * kBorder, kBorder, 1},
                           {_size.x + 2 * kBorder, kBorder, 1},
                           {kBorder, _size.y, 1},
                           {kBorder, _size.y, 1}};
    // Bars are matched to places by index, so their order counts; missing ones are skipped and
    // extra ones left alone.
    for (size_t i = 0; i < bars.size() && i < 4; ++i) {
        if (!bars[i]) continue;
        bars[i]->SetLocalPosition(_offset + places[i]);
        bars[i]->SetLocalScale(scales[i]);
    }
    if (shadow) {
        // Slightly right, down and behind the screen, +z being away from the viewer.
        shadow->SetLocalPosition(_offset + Vec3(0.02f, -0.03f, 0.012f));
        shadow->SetLocalScale({_size.x + 2 * kShadowMargin, _size.y + 2 * kShadowMargin, 1});
    }
}

void DisplayFrame::SetShadowEnabled(bool enabled) {
    _shadowEnabled = enabled;
    // A change while the frame is hidden is only remembered; `Toggle(true)` applies it.
    if (shadow) shadow->SetActive(enabled && _shown);
}

void DisplayFrame::Toggle(bool shown) {
    _shown = shown;
    for (const Ref<scene::Node>& bar : bars) {
        if (bar) bar->SetActive(shown);
    }
    if (shadow) shadow->SetActive(shown && _shadowEnabled);
}

// The web face.

void WebDisplayLink::ListFields(Fields& fields) {
    ATRIUM_FIELDS(webDisplay, displayConfig);
}

void WebDisplayLink::OnCreate() {
    if (displayConfig) displayConfig->onSizeChange.Add(this, &WebDisplayLink::_onSizeChange);
}

void WebDisplayLink::OnDestroy() {
    // The event belongs to the config, which may outlive this link.
    if (displayConfig) displayConfig->onSizeChange.RemoveAll(this);
}

void WebDisplayLink::_onSizeChange(Vec2 size, float) {
    // A size with a zero or negative side is dropped, and the page keeps its last one.
    if (webDisplay && size.x > 0 && size.y > 0) webDisplay->SetSize(size);
}

void WebDisplayLink::Init(std::shared_ptr<model::MediaNode> media) {
    if (webDisplay) webDisplay->Init(std::move(media));
}

void WebDisplayLink::Show() {
    if (webDisplay) webDisplay->Show();
}

void WebDisplayLink::Hide() {
    if (webDisplay) webDisplay->Hide();
}

void WebDisplayLink::SetUrl(const std::string& url) {
    if (webDisplay) webDisplay->SetUrl(url);
}

std::string WebDisplayLink::GetUrl() const {
    return webDisplay ? webDisplay->GetUrl() : std::string();
}

void WebDisplayLink::SetUrlRemote(const std::string& url) {
    if (webDisplay) webDisplay->SetUrlRemote(url);
}

void WebDisplayLink::SetSynced(bool synced) {
    if (webDisplay) webDisplay->SetSynced(synced);
}

void WebDisplayLink::ToggleSynced() {
    if (webDisplay) webDisplay->ToggleSynced();
}

void WebDisplayLink::GoBack() {
    if (webDisplay) webDisplay->GoBack();
}

void WebDisplayLink::Cancel() {
    if (webDisplay) webDisplay->Cancel();
}

void WebDisplayLink::SetRenderingEnabled(bool enabled) {
    if (webDisplay) webDisplay->SetRenderingEnabled(enabled);
}

}  // namespace atrium::display
