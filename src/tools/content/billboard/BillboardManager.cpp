/*
 * Loads a set of slides, pages through it and keeps the page alike on all clients. SetId and
 * OnEnable lead through _load to _loadSet, which fetches the sets, picks and filters one, loads
 * its pictures into the slide show and starts the paging. The slide show reports back through
 * OnSlideActivated, which moves _currentScreenIndex and refreshes texts, link and page buttons.
 * WriteStream sends the id's hash and the page, and ReadStream turns them into a page change or a
 * new load. Since loads wait for the network, _loads and _data are checked again after the waits.
 */
#include "tools/content/billboard/BillboardManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/api/ApiV2.h"
#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/rendering/frames/IResizeFrame.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Text.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/media/slides/ISlideshowControl.h"
#include "world/interaction/buttons/Toggle.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::content {

using model::BillboardItem;
using model::BillboardSet;
using scene::Node;

namespace {

// IsAutoPagePending in the class asks for the same name as a literal, so the two must change
// together.
constexpr const char* kPageCall = "Next";

/// The code units of a text as UTF-16 would hold them.
std::vector<uint16_t> Utf16(std::string_view text) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i < text.size();) {
        const auto lead = uint8_t(text[i]);
        // The top bits of the lead byte give the sequence's length; a byte that fits no pattern
        // counts as one unit with its own value. For C3 A9 the length is 2, the lead keeps 3, and
        // (3 << 6) | 0x29 gives E9. A sequence cut off by the end of the text uses the bytes that
        // are there.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (uint8_t(text[i + k]) & 0x3F);
        i += length;
        // Codes above the 16-bit range become a surrogate pair: 1F600 less 10000 is F600, which
        // gives D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(uint16_t(0xD800 + (code >> 10)));
            units.push_back(uint16_t(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(uint16_t(code));
        }
    }
    return units;
}

/// Hours from `now` to a slide's date; none for a date that does not read.
std::optional<double> HoursFrom(const std::string& date, DateTime now) {
    if (date.empty()) return {};
    const std::optional<DateTime> parsed = DateTime::Parse(date);
    if (!parsed) return {};
    // Positive while the date lies ahead and negative once it has passed; FilterItems relies on
    // that sign.
    return (*parsed - now) / 3600;
}

}  // namespace

// What every client works out alike.

int32_t BillboardManager::Hash(std::string_view id) {
    // Unsigned, so that overflow wraps the same way everywhere. The result travels between clients
    // and must not depend on the platform; changing the start values or factors would keep
    // differing builds from recognising each other's sets.
    uint32_t h1 = 5381, h2 = 5381;
    const std::vector<uint16_t> units = Utf16(id);
    // Units at even places feed h1, those at odd places h2, and a zero unit ends the id. For "ab",
    // h1 becomes 177573 ^ 97 = 177604 and h2 177573 ^ 98 = 177607. An id without units leaves both
    // at 5381 and yields kEmptyIdHash.
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        if (i % 2 == 0) {
            h1 = (h1 * 33) ^ units[i];
        } else {
            h2 = (h2 * 33) ^ units[i];
        }
    }
    return int32_t(h1 + h2 * 1566083941u);
}

// The order of the sets decides: a set that only targets the id wins over a later one that bears
// it. A match without slides is passed over for the next. The result points into `sets`, so it is
// valid only as long as that vector is, and it is null when nothing fits.
const BillboardSet* BillboardManager::FindSet(const std::vector<BillboardSet>& sets, const std::string& id) {
    for (const BillboardSet& set : sets) {
        const bool matches = set.id == id || std::ranges::count(set.targetBillboards, id) > 0;
        if (matches && !set.items.empty()) return &set;
    }
    return nullptr;
}

std::vector<BillboardItem> BillboardManager::FilterItems(const std::vector<BillboardItem>& items, DateTime now) {
    std::vector<BillboardItem> kept = items;
    // Runs from the back, so that erasing a slide does not shift those still to be looked at.
    for (size_t i = kept.size(); i-- > 0;) {
        const BillboardItem& item = kept[i];
        bool drop = !item.enabled;
        // A missing or unreadable date sets no limit. With two hours of grace, a slide that starts
        // in 1.5 hours stays and one that starts in 2.5 goes; one that ended an hour ago stays and
        // one that ended three hours ago goes.
        if (const auto start = HoursFrom(item.startDate, now); !drop && start && *start > kGraceHours) {
            Log::Info("Removed because start date not reached yet {}", *start);
            drop = true;
        }
        if (const auto expiry = HoursFrom(item.expiryDate, now); !drop && expiry && *expiry < -kGraceHours) drop = true;
        if (drop) kept.erase(kept.begin() + ptrdiff_t(i));
    }
    return kept;
}

// Letter case does not matter for the scheme, but white space anywhere, even at the end, rules the
// address out. An empty text fails too.
bool BillboardManager::IsWebAddress(const std::string& url) {
    const std::string lower = ToLower(url);
    return (lower.starts_with("http://") || lower.starts_with("https://")) &&
           url.find_first_of(" \t\r\n") == std::string::npos;
}

// No gateway, an error and a missing answer all give an empty list, so callers cannot tell a
// failed request from a workspace without billboards.
Task<std::vector<BillboardSet>> RequestBillboardSets() {
    const std::shared_ptr<api::ApiV2> gateway = api::ApiV2::Current();
    if (!gateway) co_return std::vector<BillboardSet>{};
    auto [sets, error] = co_await gateway->GetBillboards(model::LoggedInIds::Current().LoggedInWorkspaceId);
    if (!error.empty() || !sets) {
        Log::Error("BillboardManager: the billboards could not be fetched: {}", error);
        co_return std::vector<BillboardSet>{};
    }
    co_return std::move(*sets);
}

// Its life.

void BillboardManager::ListFields(Fields& fields) {
    ATRIUM_FIELDS(billboardId, uiContainer, contentContainer, nextButton, previousButton, browserButton, nextMenuItem,
                  previousMenuItem, titleText, descriptionText, dateText, autoPlay, pageDelay, paginationRoot,
                  paginationContainer, setSelectionContainer, paginationButtonPrefab, shadow, width, height);
}

void BillboardManager::OnCreate() {
    if (billboardId.empty()) {
        // A billboard without an id looks to its saved item data; one that has an id only needs
        // its hash here, as OnEnable starts the load.
        tooling::SaveItemUtil::ApplySaveItemData(*this);
    } else {
        _billboardIdHash = Hash(billboardId);
    }
    // Frames are gathered once, so one added later is not resized. The first found also serves as
    // the reference ratio in OnTransitionProgress.
    for (const auto& frame : (contentContainer ? *contentContainer : GetNode())
                                 .GetAllInChildren<rendering::IResizeFrame>(scene::Search::All))
        _resizeFrames.push_back(frame);
    if (previousButton) previousButton->OnPressCallback.Add(this, &BillboardManager::Previous);
    if (nextButton) nextButton->OnPressCallback.Add(this, &BillboardManager::Next);
    if (paginationRoot) paginationRoot->SetActive(false);
    if (browserButton) {
        browserButton->OnClick.Add(this, &BillboardManager::_openLink);
        browserButton->GetNode().SetActive(false);
    }
    if (media::ISlideshowControl* slides = _slideshow()) {
        slides->Callbacks().OnSlideActivated = {this, &BillboardManager::OnSlideActivated};
        // The frames follow the content's fade, not the slides' own movement.
        slides->Callbacks().OnContentFadeProgress = {this, [this](float fade) {
                                                         OnContentFadeProgress(fade);
                                                         OnTransitionProgress(fade);
                                                     }};
    }
    // Both stay hidden until _loadSet has a set with slides to show.
    if (contentContainer) contentContainer->SetActive(false);
    if (uiContainer) uiContainer->SetActive(false);
}

void BillboardManager::OnEnable() {
    RoomBehaviour::OnEnable();
    if (!billboardId.empty()) _load();
}

void BillboardManager::OnDisable() {
    RoomBehaviour::OnDisable();
    // Drops the pending page, the buttons and the set. OnEnable fetches everything again, so the
    // billboard comes back at its first slide.
    CancelCalls(kPageCall);
    _clearPageButtons();
    _data.reset();
    _currentScreenIndex = 0;
}

// Looked up anew each time and null when there is none; callers use the pointer at once and do not
// store it.
media::ISlideshowControl* BillboardManager::_slideshow() const {
    const Ref<media::ISlideshowControl> slides = GetNode().GetInChildren<media::ISlideshowControl>(scene::Search::All);
    return slides.Get();
}

// Which set it shows.

void BillboardManager::SetId(const std::string& id, int page) {
    if (id.empty()) return;
    // Ownership comes first, since the id's hash reaches the others through the owner's stream.
    _takeView();
    billboardId = id;
    _currentScreenIndex = page;
    // Must change together with billboardId, because ReadStream compares this hash with the
    // owner's.
    _billboardIdHash = Hash(id);
    _load();
}

void BillboardManager::KeepWithTheRoom(const std::string& recordId) {
    // Removing the old subscription first lets this be called again, with another name or with an
    // empty one to stop keeping the set.
    tooling::SaveContributors::Current().OnToolConfig.RemoveAll(this);
    _recordId = recordId;
    if (recordId.empty()) return;
    tooling::SaveContributors::Current().OnToolConfig.Add(this, &BillboardManager::_onToolConfig);
    const auto& saved = session::SessionManager::Current().ToolConfig;
    if (!saved) return;
    for (const auto& record : saved->toolLocations) {
        if (record && record->id == recordId && record->config.Is(Value::Kind::Array))
            return SetSaveState(record->config.AsArray());
    }
}

void BillboardManager::_onToolConfig(model::ToolConfig& config) {
    // Without an id the configuration stays untouched, so a record saved earlier is not
    // overwritten by an empty one.
    if (billboardId.empty()) return;
    auto found = std::ranges::find_if(config.toolLocations,
                                      [&](const auto& record) { return record && record->id == _recordId; });
    if (found == config.toolLocations.end()) {
        // Here `found` is the end, so the new record is appended, and insert returns its place for
        // the two assignments below.
        found = config.toolLocations.insert(found, std::make_shared<model::ToolConfigItem>());
        (*found)->id = _recordId;
    }
    (*found)->config = GetSaveState();
}

Value::Array BillboardManager::GetSaveState() const {
    return {billboardId};
}

// Reads what GetSaveState writes: the first element is the id and the rest is ignored. An empty
// array, a first element that is not text or an empty text leaves the billboard as it is.
void BillboardManager::SetSaveState(const Value::Array& state) {
    if (!state.empty() && state[0].Is(Value::Kind::Text) && !state[0].AsText().empty()) SetId(state[0].AsText(), 0);
}

void BillboardManager::_load() {
    // An inactive billboard only remembers its id; OnEnable loads it once the node is switched on.
    if (!GetNode().IsActive()) return;
    Run(_loadSet());
}

Task<> BillboardManager::_loadSet() {
    // This load's number. If another load starts during a wait, _loads moves on and this one stops
    // without touching the newer one's state.
    const int load = ++_loads;
    _data.reset();
    const std::vector<BillboardSet> sets = co_await RequestBillboardSets();
    if (load != _loads) co_return;
    const BillboardSet* found = FindSet(sets, billboardId);
    std::optional<BillboardSet> shown;
    if (found) {
        // A copy, because `found` points into the local list and the filtered slides replace the
        // full ones.
        shown = *found;
        shown->items = FilterItems(found->items, Time::LocalNow());
    }
    // Reached when no set fits, when the filter leaves no slide and when the request failed. The
    // whole node goes off, not just its content.
    if (!shown || shown->items.empty()) {
        _data.reset();
        _currentScreenIndex = 0;
        GetNode().SetActive(false);
        co_return;
    }
    // Must come before _loadImages, which takes its slides from _data.
    _data = std::move(shown);
    if (contentContainer) contentContainer->SetActive(true);
    if (uiContainer) uiContainer->SetActive(true);
    co_await _loadImages();
    // The number alone is not enough: OnDisable clears _data without starting a new load.
    if (load != _loads || !_data) co_return;

    _clearPageButtons();
    if (_data->items.size() > 1) _buildPageButtons();
    // The list has an entry for each slide and there is at least one slide, so front() exists.
    SetAspectRatio(_aspectRatios.front());
    co_await NextFrame();
    if (load != _loads || !_data || _data->items.empty()) co_return;
    if (media::ISlideshowControl* slides = _slideshow()) slides->SetScreen(0);
    // Called directly, so that the texts and the link are filled in even without a slide show.
    OnSlideActivated(0);
    CancelCalls(kPageCall);
    // One number is both switch and delay: 0 turns paging off, 10 turns it on with a pageDelay of
    // 10. A single slide schedules nothing.
    autoPlay = _data->autoplay > 0;
    if (_data->items.size() >= 2) {
        pageDelay = _data->autoplay;
        if (pageDelay > 0) _schedulePage();
    }
    // Pressing its buttons must not take hold of a billboard that can be carried.
    if (const Ref<toolkit::Interactable> carried = GetNode().GetInParents<toolkit::Interactable>()) {
        for (const Ref<Node>& area : {uiContainer, setSelectionContainer}) {
            if (!area) continue;
            for (const auto& collider : area->GetAllInChildren<physics::Collider>(scene::Search::All))
                carried->ignoredColliders.push_back(collider);
        }
    }
}

Task<> BillboardManager::_loadImages() {
    const int load = _loads;
    // A copy, since _data may be cleared or replaced while a picture is awaited.
    const std::vector<BillboardItem> items = _data->items;
    // Each slide starts with a grey picture and the poster's own ratio, 0.594 / 0.841 or about
    // 0.71 by default. One that fails to load keeps these, so the indexes still match the slides.
    _pictures.assign(items.size(), graphics::Texture::Grey());
    _aspectRatios.assign(items.size(), height > 0 ? width / height : 1);
    const std::string storage = model::AppConfig::StorageUrl();
    const std::string storageHost = ToLower(model::AppConfig::Instance().storageHost);
    const auto compression = App::Current().Options().system == OperatingSystem::Windows
                                 ? api::ImageCompressionEnum::none
                                 : api::ImageCompressionEnum::astc;
    for (size_t i = 0; i < items.size(); ++i) {
        const BillboardItem& item = items[i];
        if (item.imageUrl.empty()) continue;
        const std::string stamp = std::to_string(item.lastModified);
        std::shared_ptr<graphics::Texture> texture;
        const std::string lower = ToLower(item.imageUrl);
        // An address without "http" in it counts as a path within the storage.
        if (!Contains(lower, "http")) {
            texture = co_await api::ApiV2::GetStorageImage(item.imageUrl, int(kImageMaxWidth), compression, stamp);
        } else if (Contains(lower, storageHost) || (!storage.empty() && item.imageUrl.starts_with(storage))) {
            // The storage's own address: its path is asked for, at the size that a billboard needs.
            std::string path = item.imageUrl;
            if (item.imageUrl.starts_with(storage)) {
                path = item.imageUrl.substr(storage.size());
            } else if (const size_t host = lower.find(storageHost); host != std::string::npos) {
                // The path starts at the first slash after the host: "/a/b.png" from an address
                // that ends in the host and "/a/b.png". With no slash it is empty.
                const size_t slash = item.imageUrl.find('/', host + storageHost.size());
                path = slash == std::string::npos ? std::string() : item.imageUrl.substr(slash);
            }
            texture = co_await api::ApiV2::GetStorageImage(path, int(kImageMaxWidth), compression, stamp);
        } else {
            texture = co_await api::ZarnPictureInformationProvider::GetTexture(item.imageUrl, false, stamp);
        }
        // By now the two lists may belong to a newer load, so nothing more is written to them.
        if (load != _loads) co_return;
        // A height of zero would spoil the division below.
        if (!texture || texture->Height() == 0) continue;
        _pictures[i] = texture;
        _aspectRatios[i] = float(texture->Width()) / float(texture->Height());
    }
    if (media::ISlideshowControl* slides = _slideshow()) slides->SetSlideShowTextures(_pictures);
}

// Paging.

void BillboardManager::_takeView() {
    // Does nothing outside a networked room or when this client already owns the view.
    const Ref<relay::View> view = GetView();
    if (view && view->IsNetworked() && !view->AmOwner())
        view->TransferOwnership(relay::Client::Current().Me().ActorNumber());
}

void BillboardManager::_schedulePage() {
    // Cancelling first keeps at most one page call waiting, however often this is reached.
    CancelCalls(kPageCall);
    CallAfter(kPageCall, pageDelay, {this, &BillboardManager::Next});
}

// Serves both the button and the timer. The timer's call is single, so Next schedules its own
// successor, and a press by hand starts the full delay again.
void BillboardManager::Next() {
    _takeView();
    CancelCalls(kPageCall);
    if (autoPlay) _schedulePage();
    if (media::ISlideshowControl* slides = _slideshow()) slides->Next();
}

// Only this step goes back; the page scheduled here is again a Next.
void BillboardManager::Previous() {
    _takeView();
    CancelCalls(kPageCall);
    if (autoPlay) _schedulePage();
    if (media::ISlideshowControl* slides = _slideshow()) slides->Previous();
}

void BillboardManager::ToggleAutoplay(bool state) {
    // Holds until the next load, which sets autoPlay from the set.
    autoPlay = state;
    CancelCalls(kPageCall);
    if (state) _schedulePage();
}

void BillboardManager::_buildPageButtons() {
    if (!paginationContainer || !paginationButtonPrefab || !_data) return;
    const int count = int(_data->items.size());
    // Centres the row on the container. Four buttons start at 0.5 - 2 = -1.5 steps and stand at
    // -0.075, -0.025, 0.025 and 0.075; three start at -1 step and stand at -0.05, 0 and 0.05.
    const float start = (count % 2 == 0 ? 0.5f : 0) - float(count / 2);
    for (int i = 0; i < count; ++i) {
        Node& node = scene::Instantiate(paginationButtonPrefab, {.parent = paginationContainer});
        node.SetLocalPosition({(start + float(i)) * kPageButtonStep, 0, 0});
        const Ref<interaction::Button> button = node.GetInChildren<interaction::Button>(scene::Search::All);
        if (!button) continue;
        button->OnPressCallback.Add(this, [this, i] {
            if (media::ISlideshowControl* slides = _slideshow()) slides->SetScreen(i);
        });
        // OnSlideActivated matches buttons to pages by their place in this list, so the order must
        // be that of the slides.
        _pageButtons.push_back(button);
    }
    const Vec3 container = paginationContainer->LocalPosition();
    for (const Ref<widgets::MenuViewItem>& item : {nextMenuItem, previousMenuItem})
        if (item) item->OnShowComplete();
    if (count > 0) {
        // The first page stands at the reader's left, as the row reads; so the way forward is at its right end.
        const Vec3 first{start * kPageButtonStep, 0, 0};
        // The arrows stand one step outside the row: with four pages at -0.125 and 0.125, moved by
        // the container's own position.
        const Vec3 last = count < 2 ? first : Vec3((start + float(count - 1)) * kPageButtonStep, 0, 0);
        if (previousButton)
            previousButton->GetNode().SetLocalPosition(first + container + Vec3(-kPageButtonStep, 0, 0));
        if (nextButton) nextButton->GetNode().SetLocalPosition(last + container + Vec3(kPageButtonStep, 0, 0));
    }
    if (paginationRoot) paginationRoot->SetActive(true);
}

void BillboardManager::_clearPageButtons() {
    if (paginationContainer) {
        // Every child goes, so nothing but page buttons may be kept under this container.
        for (const Ref<Node>& child : paginationContainer->Children()) child->Destroy();
    }
    _pageButtons.clear();
}

void BillboardManager::OnSlideActivated(int index) {
    // Set first, because both updates below read the slide from it. The current page's button is
    // then disabled, and the others are released.
    _currentScreenIndex = index;
    _updateTexts();
    _updateBrowserButton();
    for (size_t i = 0; i < _pageButtons.size(); ++i) {
        if (_pageButtons[i])
            _pageButtons[i]->SetState(int(i) == index ? interaction::ButtonState::Disabled
                                                      : interaction::ButtonState::Normal);
    }
}

void BillboardManager::_updateTexts() {
    if (!_data) return Log::Error("Billboard data is null");
    if (_currentScreenIndex < 0 || size_t(_currentScreenIndex) >= _data->items.size())
        return Log::Error("Billboard data items is null");
    const BillboardItem& item = _data->items[size_t(_currentScreenIndex)];
    const Color color = item.TextColor();
    if (titleText) {
        titleText->GetNode().SetActive(!item.heading.empty());
        std::string text = item.heading;
        // The description is shown in the title's text at half size, on a line of its own. As the
        // title is hidden without a heading, a description alone does not appear.
        if (!item.description.empty()) text += "\n<size=50%>" + item.description + "</size>";
        titleText->text = text;
        // Only the colour is taken from the slide; the alpha belongs to OnContentFadeProgress and
        // would jump in the middle of a fade if it were replaced.
        titleText->color = color.WithAlpha(titleText->color.a);
    }
    if (dateText) {
        dateText->GetNode().SetActive(!item.date.empty());
        dateText->text = item.date;
        dateText->color = color.WithAlpha(dateText->color.a);
    }
}

void BillboardManager::_updateBrowserButton() {
    if (!browserButton) return;
    if (!_data) return Log::Error("Billboard data is null");
    if (_currentScreenIndex < 0 || size_t(_currentScreenIndex) >= _data->items.size())
        return Log::Error("Billboard data items is null");
    // Only a web address goes to the browser, whatever else a set may name.
    browserButton->GetNode().SetActive(IsWebAddress(_data->items[size_t(_currentScreenIndex)].url));
}

void BillboardManager::_openLink() {
    if (!_data || _currentScreenIndex < 0 || size_t(_currentScreenIndex) >= _data->items.size()) return;
    const BillboardItem& item = _data->items[size_t(_currentScreenIndex)];
    // The link is tested again here, so opening it does not rest on the button's visibility alone.
    if (!IsWebAddress(item.url)) return;
    Port<IUrlOpener>().Open(item.url);
    if (const Ref<view::Analytics>& analytics = view::Analytics::Instance()) {
        // The page is counted from zero, so the first slide is reported as 0.
        analytics->SendPageView(fmt::format("/Billboards/{}/{}", billboardId, _currentScreenIndex),
                                "Billboard: " + item.heading);
    }
}

void BillboardManager::OnContentFadeProgress(float fade) {
    for (const Ref<graphics::TextRenderer>& text : {descriptionText, titleText, dateText}) {
        if (text) text->color.a = fade;
    }
}

void BillboardManager::OnTransitionProgress(float blend) {
    if (_resizeFrames.empty() || !_resizeFrames.front() || !_data) return;
    // The ratios outlive the set, as OnDisable leaves them in place, so the index is checked
    // against their own list.
    if (_currentScreenIndex < 0 || size_t(_currentScreenIndex) >= _aspectRatios.size()) return;
    // Each step starts from the ratio reached so far, not from the old slide's. From 1 towards 2,
    // a blend of 0.5 gives 1.5 and a second 0.5 gives 1.75; a blend of 1 lands on the target.
    const float from = _resizeFrames.front()->GetAspectRatio(), to = _aspectRatios[size_t(_currentScreenIndex)];
    SetAspectRatio(from + std::clamp(blend, 0.f, 1.f) * (to - from));
}

void BillboardManager::SetSize(float newWidth, float newHeight) {
    // Kept as well as passed on, because _loadImages derives the fallback ratio from them.
    width = newWidth;
    height = newHeight;
    for (const Ref<rendering::IResizeFrame>& frame : _resizeFrames)
        if (frame) frame->SetSize(newWidth, newHeight);
}

void BillboardManager::SetAspectRatio(float ratio) {
    // Zero, negative, infinite and NaN ratios are ignored, and the frames keep their last one.
    if (!std::isfinite(ratio) || ratio <= 0) return;
    for (const Ref<rendering::IResizeFrame>& frame : _resizeFrames)
        if (frame) frame->SetAspectRatio(ratio);
}

void BillboardManager::ToggleShadow(bool state) {
    if (shadow) shadow->SetEnabled(state);
}

// The page, from its owner to everybody else.

void BillboardManager::WriteStream(relay::StreamWriter& stream) {
    // ReadStream takes the values in this order and as 32-bit integers; the two must change
    // together.
    stream.Write(_billboardIdHash, _currentScreenIndex);
}

void BillboardManager::ReadStream(relay::StreamReader& stream, const relay::MessageInfo&) {
    const auto hash = stream.Read<int32_t>();
    const auto page = stream.Read<int32_t>();
    // Only the owner pages by itself while its updates come.
    CancelCalls(kPageCall);
    if (hash != _billboardIdHash) {
        // Stored before the lookup starts, so that further updates with the same hash do not each
        // request the sets again.
        _billboardIdHash = hash;
        Run(_switchToHash(hash, page));
        return;
    }
    // While a set is loading there is no slide count to check the page against, so the page is
    // passed over.
    if (page == _currentScreenIndex || !_data) return;
    // A page that this set does not have is a peer's mistake, and changes nothing.
    if (page < 0 || size_t(page) >= _data->items.size()) return Log::Warning("BillboardManager: no page {}", page);
    if (media::ISlideshowControl* slides = _slideshow()) slides->SetScreen(page);
}

Task<> BillboardManager::_switchToHash(int32_t hash, int page) {
    const std::vector<BillboardSet> sets = co_await RequestBillboardSets();
    const BillboardSet* found = nullptr;
    // Own ids are tried across all sets first, and targets only when none fits. A hash cannot be
    // turned back into an id, so each candidate is hashed and compared.
    for (const BillboardSet& set : sets)
        if (!found && Hash(set.id) == hash) found = &set;
    for (const BillboardSet& set : sets) {
        if (found) break;
        for (const std::string& target : set.targetBillboards)
            if (Hash(target) == hash) found = &set;
    }
    // Later pages of that owner are applied to the set shown.
    if (!found) co_return;
    // The page comes from another client, so a negative one is raised to 0.
    SetId(found->id, std::max(page, 0));
}

}  // namespace atrium::content
