#pragma once

#include <memory>
#include <string>

#include "platform/base/DateTime.h"

namespace atrium::voice {

/// One block of text: a line of a page, or what the recogniser heard.
struct TextObject {
    TextObject() = default;
    explicit TextObject(std::string text) : Text(std::move(text)) {}
    virtual ~TextObject() = default;
    std::string Text;
};

/// Text that came from a service.
struct TextResultObject : TextObject {
    std::string Id;
    /// Set by whoever takes the result.
    DateTime TimeStamp;
    /// The recognition language at the time of the result.
    std::string Language;
};

struct SpeechToTextResultObject : TextResultObject {
    /// Of the speech, in seconds.
    double Duration = 0;
    bool Successful = true;
};

using TextBlock = std::shared_ptr<TextObject>;

}  // namespace atrium::voice
