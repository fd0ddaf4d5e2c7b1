#pragma once

#include "foundation/model/workspace/WormholeConfig.h"
#include "platform/base/Bytes.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Camera;
}
namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::content {

class ToolWormhole;
class ToolWormholePort;

/// Takes the picture that the other side's port shows: the view out of this port.
class ToolWormholePreviewCapture : public scene::Component {
public:
    Ref<graphics::Camera> captureCamera;
    int width = 864, height = 2048;

    /// Calls back with the JPEG bytes, or with none when there is no picture to take.
    void CapturePreview(Action<Bytes> onCaptured);

    void ListFields(Fields& fields) override;

private:
    Task<> _capture(Action<Bytes> onCaptured);

    Bytes _imageBytes;
};

/// Changes the wormhole from within the room: each change is one field of its record, saved at once, after which
/// every client fetches the record again. A port that has been moved first photographs its view as its poster.
class ToolWormholeEditor : public scene::Component {
public:
    /// Longest wait for the picture before the settings are saved without it.
    static constexpr float kCaptureSeconds = 5;

    /// Shown while the port may be grabbed.
    Ref<scene::Node> grabTrigger;

    void ToggleGrabbable(bool state);
    bool IsGrabbable() const { return _grabbable; }
    void ToggleWormholeActive(bool state);
    void SetTravelDirection(const std::string& direction);
    void ToggleArea(bool state);
    void SetAreaSize(const std::string& size);
    void SetTravelMode(const std::string& mode);
    void SetAttendedTravelMode();
    void SetTravelAttendMode(model::AttendedTravelEnum mode);
    /// Saves the port's settings, its present place among them; with a new poster when asked.
    Task<> SavePortConfig(bool withPicture);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;

    void _findParts();
    void _onGrabbed(const toolkit::Interaction&);
    void _onReleased(const toolkit::Interaction&);
    Task<> _saveSetting(std::string field, Value value, bool withPicture);
    /// Empty when no picture came within `kCaptureSeconds`.
    Task<Bytes> _capturePreview();
    Task<> _uploadPreview(const model::WormholeConfig& record);
    void _savePortSettings(model::WormholePortalConfig settings, bool withPicture = false);

    Ref<ToolWormhole> _toolWormhole;
    Ref<ToolWormholePort> _toolWormholePort;
    Ref<toolkit::Interactable> _io;
    bool _grabbable = false;
};

}  // namespace atrium::content
