#pragma once

#include <string>

#include "platform/base/Event.h"

namespace atrium::media {

/// What a keyboard types into.
class IKeyBoardInput {
public:
    virtual ~IKeyBoardInput() = default;

    /// A character, or a key's name: "Backspace", "Enter", "Tab".
    virtual void TypeChar(const std::string& key) = 0;
    /// Stops loading.
    virtual void Cancel() = 0;
};

/// A page that a keyboard drives, with its address.
class IBrowserKeyBoardInput : public IKeyBoardInput {
public:
    virtual void SetUrl(const std::string& url) = 0;
    virtual void GoBack() = 0;
    virtual std::string GetUrl() const = 0;

    /// With each new address of the page.
    Event<const std::string&> OnUrlChanged;
};

}  // namespace atrium::media
