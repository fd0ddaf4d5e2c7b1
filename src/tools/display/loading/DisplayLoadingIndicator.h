#pragma once

#include "world/widgets/status/Indicators.h"

namespace atrium::display {

class ILoadingIndicator {
public:
    virtual ~ILoadingIndicator() = default;

    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// The flip-book that stands in for a screen's picture while it waits or loads: showing it switches the screen's
/// surface off, hiding it switches the surface on again. Disabled or destroyed, it hides itself, so that the screen
/// is never left blank.
class DisplayLoadingIndicator : public widgets::LoadingIndicator, public ILoadingIndicator {
public:
    /// The screen's surface.
    Ref<graphics::Renderer> display;

    bool IsVisible() const override;
    void Show() override;
    void Hide() override;

    void ListFields(Fields& fields) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace atrium::display
