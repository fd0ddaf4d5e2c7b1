#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {
class FlowList;
}
namespace atrium::graphics {
class TextRenderer;
}
namespace atrium::interaction {
class Button;
}
namespace atrium::media {
class FlowListUiOVRCloseButton;
class ImageDisplay;
}  // namespace atrium::media
namespace atrium::widgets {
class FlowListUiTouchBar;
}

namespace atrium::content {

class CoverFlowList;
class CoverFlowSync;

/// The covers around a list. Closed, the covers lie on each other and the elements are drawn in behind them; opened,
/// the covers swing apart and the elements spread between them. It closes for everybody when nobody has used it for
/// a minute.
class CoverFlowBook : public scene::Component {
public:
    /// The two covers.
    Ref<scene::Node> pageBack, pageFront;
    Ref<media::ImageDisplay> displayFront, displayBack;
    Ref<graphics::TextRenderer> textBlock, typeBlock;
    /// The list's scroll and scale controls, shown only while it is open.
    Ref<scene::Node> slider, scaler;
    /// The elements' container, shown from the start of the opening to the end of the closing.
    Ref<scene::Node> pages;
    float autoCloseDelay = 60;
    Event<> OnBeginOpen, OnOpen, OnBeginClose, OnClosed;
    Ref<interaction::Button> openButton, closeButton;
    Ref<media::FlowListUiOVRCloseButton> uppoerCloseButton;

    bool IsOpen() const { return _isOpen; }
    /// Its texts and covers; an empty front cover shows no pictures. The list's owner applies `isOpen` at once.
    void Init(bool isOpen, const std::string& title, const std::string& description, const std::string& imageCoverFront,
              const std::string& imageCoverBack, const std::string& type, const std::string& source, int timeStamp);
    void Open(bool instant, float scrollPosition);
    void Close(bool instant);
    /// Keeps it open.
    void MarkUsed();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void _findParts();
    void _onTween(bool open, bool instant, float scrollPosition);
    void _beginOpen();
    void _completeOpen(float scrollPosition);
    void _beginClose();
    void _completeClose();
    void _showButtons(bool open, bool close, bool upperClose);

    Ref<CoverFlowList> _coverFlowList;
    Ref<core::FlowList> _flowList;
    Ref<CoverFlowSync> _coverFlowSync;
    Ref<widgets::FlowListUiTouchBar> _touchBar;
    float _moveDuration = 0.6f, _rotateDuration = 0.4f;
    /// The covers' offsets along local X.
    float _openValue = 0.45f, _closeValue = -0.1040463f;
    Vec3 _openFrontRotation{0, 120, 0}, _openBackRotation{0, 60, 0};
    bool _isOpen = false, _buttonsBound = false;
    double _lastUse = 0;
};

}  // namespace atrium::content
