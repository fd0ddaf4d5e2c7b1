#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

class QVXDoozyNavigationPage;

/// One visit of a page, with the parameters it was given: "a=1&b=two".
class QVXDoozyNavigationObject {
public:
    Ref<QVXDoozyNavigationPage> page;

    const std::string& Parameters() const { return _parameters; }
    void SetParameters(std::string parameters);
    bool HasParameters() const { return !_values.empty(); }
    /// "NULL" when there is none.
    std::string GetParameterValue(std::string_view key) const;

private:
    std::string _parameters;
    OrderedMap<std::string, std::string> _values;
};

/// What pages, menus and modals share: their node is active while they are shown.
class QVXDoozyNavigationView : public scene::Component {
public:
    bool IsHidden() const { return !GetNode().IsActiveSelf(); }
    void Show(bool instantAction = false);
    virtual void Hide(bool instantAction = false);

protected:
    /// With whether it was asked to be instant.
    virtual void _onShown(bool instantAction) {}
    virtual void _onHidden() {}
};

/// A menu belongs to the nearest page above it, unless it is the main one.
class QVXDoozyNavigationMenu : public QVXDoozyNavigationView {
public:
    bool isMainMenu = false;
    /// The range of its buttons; -1 for up to the last.
    int startIndex = 0, endIndex = -1;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(isMainMenu, startIndex, endIndex); }
};

/// Marks where a menu shows its current entry.
class QVXDoozyNavigationMenuHighlight : public scene::Component {};

class QVXDoozyNavigationModal : public QVXDoozyNavigationView {
public:
    /// With whether it was asked to be instant.
    Event<bool> OnModalShow;
    Event<> OnModalHidden;

    std::string modalName;
    bool hideOnNavigation = true;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(modalName, hideOnNavigation); }

private:
    void _onShown(bool instantAction) override { OnModalShow(instantAction); }
    void _onHidden() override { OnModalHidden(); }
};

/// Pages nest as their nodes do, and are found by their node's name.
class QVXDoozyNavigationPage : public QVXDoozyNavigationView {
public:
    /// With whether it was asked to be instant.
    Event<bool> OnPageShow;
    Event<> OnPageHidden;

    bool hideMainMenu = false, hideParentMenu = false;
    /// `Back` does not return to it.
    bool ignoreHistoryStack = false;
    bool ignoreTracking = false;
    std::string pageName;
    /// The visit that it is shown for.
    std::optional<QVXDoozyNavigationObject> navObject;

    /// Its child pages go first.
    void Hide(bool instantAction = false) override;
    Ref<QVXDoozyNavigationPage> ParentPage() const;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(hideMainMenu, hideParentMenu, ignoreHistoryStack, ignoreTracking, pageName);
    }

private:
    void _onShown(bool instantAction) override { OnPageShow(instantAction); }
    void _onHidden() override { OnPageHidden(); }
};

}  // namespace atrium::core
