#pragma once

#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class LineRenderer;
class TextRenderer;
}  // namespace atrium::graphics
namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::editor {

class VirtualGoodBase;
class VirtualGoodPreview;

/// An item of a list that stands for a catalogue product, such as a goods book's element.
class IProductElement {
public:
    virtual ~IProductElement() = default;
    /// Empty while it shows no product.
    virtual std::string ProductUid() const = 0;
};

/// A label over a good that says whether its product is in the user's inventory; a touch adds or removes it, and
/// the label changes once the back end has confirmed.
class VirtualGoodInfoBase : public scene::Component, public physics::ITriggerListener {
public:
    /// Blocked is never set by the editor itself.
    enum class StateEnum { Off, Buy, InInventory, Blocked };

    const std::string& ProductId() const { return _productUid; }
    StateEnum State() const { return _state; }
    /// An inventory call runs: a touch now would act on the state before it.
    bool IsBusy() const { return _busy; }

    virtual void Dispose() {}
    virtual void UpdateInfo();
    virtual void ClearInfo();
    virtual void Show() {}
    virtual void Hide() {}

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

protected:
    void OnCreate() override { ClearInfo(); }
    void OnDestroy() override { Dispose(); }
    virtual void UpdateUiState() {}
    void _toggleSelected();

    StateEnum _state = StateEnum::Off;
    bool _contains = false;
    std::string _productUid;
    /// The fingers inside the label's trigger.
    std::vector<Ref<physics::Collider>> _touching;

private:
    Task<> _toggle(std::string uid, bool remove);
    void _confirmed();

    bool _busy = false;
};

/// The label of a rack good, with a line down to it and an info panel of the product.
class VirtualGoodInfo : public VirtualGoodInfoBase {
public:
    Ref<scene::Node> addLabel, blockLabel, inLabel;
    Ref<graphics::LineRenderer> lineRenderer;
    Ref<scene::Node> infoPanel;
    Ref<graphics::TextRenderer> infoPanelText;

    void UpdateInfo() override;
    void ClearInfo() override;
    void Show() override;
    void Hide() override;
    void Dispose() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void UpdateUiState() override;
    void _attach();
    void _detach();
    void _composePanel();
    void _onGrabbed(const toolkit::Interaction& interaction);
    void _onUngrabbed(const toolkit::Interaction& interaction);
    void _onPositionReset();
    Task<> _place();
    void _placeNow();

    Ref<VirtualGoodBase> _virtualGoodBase;
    Ref<VirtualGoodPreview> _virtualGoodPreview;
    std::string _infoPanelSb;
    std::vector<Ref<physics::Collider>> _colliders;
    bool _collidersGathered = false;
    Ref<physics::Collider> _trigger;
    Ref<toolkit::Interactable> _io;
    bool _isUsed = false;
    Task<> _placing;
};

/// The label of a cover-flow item.
class VirtualGoodInfoCoverflow : public VirtualGoodInfoBase {
public:
    Ref<scene::Node> addLabel, blockLabel, inLabel;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void UpdateUiState() override;
    void _findProduct();

    Ref<IProductElement> _element;
};

}  // namespace atrium::editor
