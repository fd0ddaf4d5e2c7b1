/*
 * Turns edits made in the room into saves of a wormhole's record, one named field at a time. The
 * setters change either the held record or a copy of this port's settings, and both kinds end in
 * _saveSetting, which announces a successful save and fetches the record again after a refused or
 * failed one. Releasing a grabbed port also saves, with a new picture that is taken, encoded and
 * uploaded before the settings go out. Apart from SavePortConfig, the setters start their save
 * with Run and return without waiting for the answer.
 */
#include "tools/content/wormholes/ToolWormholeEditor.h"

#include "foundation/api/ApiV2.h"
#include "platform/base/Jobs.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Rendering.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::content {

using model::AreaSizeEnum;
using model::PassengersEnum;
using model::WormholePortalConfig;

namespace {

constexpr int kJpegQuality = 90;

// Compares the text with every enumerator's name and gives nothing when none matches, so a caller
// can stop before it changes or saves anything. With AreaSizeEnum, both "m" and "M" give M.
template <class E>
std::optional<E> ParseEnumIgnoringCase(std::string_view text) {
    std::optional<E> found;
    ForEachEnumerator<E>([&](E each, std::string_view name) {
        if (EqualsIgnoringCase(name, text)) found = each;
    });
    return found;
}

}  // namespace

// The picture.

void ToolWormholePreviewCapture::ListFields(Fields& fields) {
    ATRIUM_FIELDS(captureCamera, width, height);
}

void ToolWormholePreviewCapture::CapturePreview(Action<Bytes> onCaptured) {
    Run(_capture(std::move(onCaptured)));
}

// Without a camera the callback gets empty bytes at once, so the waiting side need not sit out its
// time limit. If the screenshot or the encoding throws, the callback is not called and that limit
// ends the wait.
Task<> ToolWormholePreviewCapture::_capture(Action<Bytes> onCaptured) {
    if (!captureCamera) co_return onCaptured({});
    const graphics::Image image = graphics::Screenshot(*captureCamera, width, height);
    Bytes jpeg = co_await OnWorker([image] { return image.EncodeJpeg(kJpegQuality); });
    _imageBytes = jpeg;
    Log::Info("The port's picture has {} bytes", jpeg.size());
    onCaptured(std::move(jpeg));
}

// The editor.

void ToolWormholeEditor::ListFields(Fields& fields) {
    ATRIUM_FIELDS(grabTrigger);
}

void ToolWormholeEditor::OnCreate() {
    _findParts();
    ToggleGrabbable(false);
}

// Fills only the references that are still empty, so it can be called before each operation and
// finds a part that was absent earlier. Any of them may still be null afterwards, and callers have
// to test for that.
void ToolWormholeEditor::_findParts() {
    if (!_toolWormhole) _toolWormhole = GetNode().GetInParents<ToolWormhole>();
    if (!_toolWormholePort) _toolWormholePort = Get<ToolWormholePort>();
    if (!_io) _io = GetNode().GetInParents<toolkit::Interactable>();
}

void ToolWormholeEditor::ToggleGrabbable(bool state) {
    _findParts();
    _grabbable = state;
    if (grabTrigger) grabTrigger->SetActive(state);
    if (!_io) return;
    _io->isGrabbable = state;
    // Both handlers are removed before they may be added, so two calls with true leave one
    // registration and a release is saved once.
    _io->OnGrabbed.RemoveAll(this);
    _io->OnReleased.RemoveAll(this);
    if (!state) return;
    _io->OnGrabbed.Add(this, &ToolWormholeEditor::_onGrabbed);
    _io->OnReleased.Add(this, &ToolWormholeEditor::_onReleased);
}

void ToolWormholeEditor::_onGrabbed(const toolkit::Interaction&) {
    if (_toolWormholePort && _toolWormholePort->activator) _toolWormholePort->activator->GetNode().SetActive(false);
}

// The activator, hidden when the port was grabbed, comes back without waiting for the save or its
// picture.
void ToolWormholeEditor::_onReleased(const toolkit::Interaction&) {
    Run(SavePortConfig(true));
    if (_toolWormholePort && _toolWormholePort->activator) _toolWormholePort->activator->GetNode().SetActive(true);
}

// The held record changes before the save is sent, so the next press in the menu already reads the
// new value. Without a loaded record there is nothing to change and nothing is saved.
void ToolWormholeEditor::ToggleWormholeActive(bool state) {
    _findParts();
    if (!_toolWormhole || !_toolWormhole->WormholeConfig()) return;
    _toolWormhole->EditWormholeConfig().active = state;
    Run(_saveSetting("active", state, false));
}

void ToolWormholeEditor::SetTravelDirection(const std::string& direction) {
    _findParts();
    if (!_toolWormhole || !_toolWormhole->WormholeConfig()) return;
    _toolWormhole->EditWormholeConfig().direction = direction;
    Run(_saveSetting("direction", direction, false));
}

void ToolWormholeEditor::ToggleArea(bool state) {
    _findParts();
    if (!_toolWormhole) return;
    if (const Ref<AreaController> area = _toolWormhole->GetNode().GetInChildren<AreaController>(scene::Search::All))
        area->ToggleAreaVisibility(state);
    // The edit goes into a local copy of the port's whole settings, because the record stores them
    // as one field and the save replaces that field entirely.
    WormholePortalConfig settings = _toolWormhole->GetCurrentPortalConfig();
    settings.area.showArea = state;
    _savePortSettings(std::move(settings));
}

void ToolWormholeEditor::SetAreaSize(const std::string& name) {
    _findParts();
    const std::optional<AreaSizeEnum> size = ParseEnumIgnoringCase<AreaSizeEnum>(name);
    if (!size || !_toolWormhole) return;
    if (const Ref<AreaController> area = _toolWormhole->GetNode().GetInChildren<AreaController>(scene::Search::All))
        area->SetAreaSize(*size);
    WormholePortalConfig settings = _toolWormhole->GetCurrentPortalConfig();
    settings.area.areaSize = *size;
    _savePortSettings(std::move(settings));
}

// Keeps passengers and area size in agreement: PerUser forces S, while PerGroup raises S to M and
// leaves larger sizes alone. Going from PerGroup with L to PerUser gives S, and going back gives
// M, not the earlier L.
void ToolWormholeEditor::SetTravelMode(const std::string& name) {
    _findParts();
    const std::optional<PassengersEnum> passengers = ParseEnumIgnoringCase<PassengersEnum>(name);
    if (!passengers || !_toolWormhole) return;
    WormholePortalConfig settings = _toolWormhole->GetCurrentPortalConfig();
    settings.travelModes.passengers = *passengers;
    AreaSizeEnum& size = settings.area.areaSize;
    if (*passengers == PassengersEnum::PerGroup && size == AreaSizeEnum::S) size = AreaSizeEnum::M;
    if (*passengers == PassengersEnum::PerUser && size != AreaSizeEnum::S) size = AreaSizeEnum::S;
    // The menu tells the plain group mode from the attended one by this value alone, so choosing a
    // plain mode has to clear it.
    settings.travelModes.attendedTravel = model::AttendedTravelEnum::Off;
    _savePortSettings(std::move(settings));
}

void ToolWormholeEditor::SetAttendedTravelMode() {
    _findParts();
    if (!_toolWormhole) return;
    WormholePortalConfig settings = _toolWormhole->GetCurrentPortalConfig();
    settings.travelModes.passengers = PassengersEnum::PerGroup;
    settings.travelModes.attendedTravel = model::AttendedTravelEnum::Host;
    if (settings.area.areaSize == AreaSizeEnum::S) settings.area.areaSize = AreaSizeEnum::M;
    _savePortSettings(std::move(settings));
}

void ToolWormholeEditor::SetTravelAttendMode(model::AttendedTravelEnum mode) {
    _findParts();
    if (!_toolWormhole) return;
    WormholePortalConfig settings = _toolWormhole->GetCurrentPortalConfig();
    settings.travelModes.attendedTravel = mode;
    _savePortSettings(std::move(settings));
}

Task<> ToolWormholeEditor::SavePortConfig(bool withPicture) {
    _findParts();
    if (!_toolWormhole) co_return;
    const bool isA = _toolWormhole->IsPortalA();
    co_await _saveSetting(isA ? "port_a_settings" : "port_b_settings", ToValue(_toolWormhole->GetCurrentPortalConfig()),
                          withPicture);
}

// Callers must have checked _toolWormhole, which is used here without a test. The field name
// follows the side this port is on, so one port's save leaves the other's settings untouched.
void ToolWormholeEditor::_savePortSettings(WormholePortalConfig settings, bool withPicture) {
    const bool isA = _toolWormhole->IsPortalA();
    Run(_saveSetting(isA ? "port_a_settings" : "port_b_settings", ToValue(settings), withPicture));
}

// The field and value are taken by copy because callers start this with Run and their own
// variables are gone before it finishes.
Task<> ToolWormholeEditor::_saveSetting(std::string field, Value value, bool withPicture) {
    bool failed = false;
    try {
        if (!_toolWormhole || !_toolWormhole->WormholeConfig()) co_return;
        // A copy, since the held record may be replaced while the upload and the update are
        // awaited.
        const model::WormholeConfig record = *_toolWormhole->WormholeConfig();
        // A picture that fails costs the poster only: the port's new place is saved all the same.
        if (withPicture) co_await _uploadPreview(record);
        const auto [answer, error] = co_await api::Gateway().WormholeUpdate(record.id, field, value);
        // The wormhole may have gone during the request, so it is tested again before use.
        if (!_toolWormhole) co_return;
        if (!error.empty()) {
            // The held record was changed ahead of the save: the back end's one replaces it.
            Log::Error("The wormhole's {} was not saved: {}", field, error);
            co_return co_await _toolWormhole->RequestConfigUpdate(true);
        }
        _toolWormhole->SendConfigUpdated();
    } catch (const std::exception& error) {
        Log::Error("Saving the wormhole's {} failed: {}", field, error.what());
        failed = true;
    }
    // A coroutine cannot await inside a catch block, so the handler only sets the flag and the
    // record is fetched again here.
    if (failed && _toolWormhole) co_await _toolWormhole->RequestConfigUpdate(true);
}

Task<> ToolWormholeEditor::_uploadPreview(const model::WormholeConfig& record) {
    try {
        const Bytes picture = co_await _capturePreview();
        if (picture.empty()) co_return Log::Error("The port's picture could not be taken; it keeps its poster");
        // The picture is filed under the workspace on this port's own side: A's port uses
        // workspace_a_id.
        const std::string& workspace = _toolWormhole->IsPortalA() ? record.workspace_a_id : record.workspace_b_id;
        co_await api::Gateway().WormholePortImageUpload(record.id, workspace, picture);
    } catch (const std::exception& error) {
        Log::Error("The port's picture was not uploaded; it keeps its poster: {}", error.what());
    }
}

Task<Bytes> ToolWormholeEditor::_capturePreview() {
    const Ref<ToolWormholePreviewCapture> capture =
        GetNode().Root().GetInChildren<ToolWormholePreviewCapture>(scene::Search::All);
    if (!capture) co_return Bytes{};
    // The callback may still run after the wait below has timed out, so it shares ownership of the
    // result instead of pointing into this coroutine.
    auto result = std::make_shared<std::optional<Bytes>>();
    capture->CapturePreview([result](Bytes bytes) { *result = std::move(bytes); });
    const double deadline = Time::Now() + kCaptureSeconds;
    // An empty picture also counts as an answer and ends the wait early. With a start at 100 s and
    // no callback, the wait ends at 105 s and empty bytes are returned.
    co_await Until([&] { return result->has_value() || Time::Now() >= deadline; });
    co_return result->value_or(Bytes{});
}

}  // namespace atrium::content
