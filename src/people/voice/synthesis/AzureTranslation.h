#pragma once

#include <memory>
#include <optional>

#include "platform/base/Action.h"
#include "platform/base/Fields.h"
#include "platform/base/Object.h"
#include "platform/base/Task.h"

namespace atrium::voice {

/// One text to translate, as the request's body holds it.
struct RequestObject {
    RequestObject() = default;
    explicit RequestObject(std::string text) : Text(std::move(text)) {}
    std::string Text;
    ATRIUM_RECORD(Text)
};

/// The service's answer for one text.
struct Translation {
    std::string text;
    std::string to;
};
struct TranslationList {
    std::vector<Translation> translations;
};

/// Translates texts through the translation service, one POST a call.
class AzureTranslation : public Object {
public:
    AzureTranslation(std::string endpoint, std::string subscriptionKey, std::string region);
    /// From the settings "translationEndpoint", "speechServiceKey" and "speechServiceRegion".
    static std::unique_ptr<AzureTranslation> FromSettings();

    /// The translation, or none when the service said no or had none. `fromLanguage` may be empty. Fails with
    /// `std::invalid_argument` for an empty text or target language, and on an answer that cannot be read.
    Task<std::optional<std::string>> Translate(std::string text, std::string toLanguage, std::string fromLanguage);
    /// The same, then `onComplete` with the result.
    void Translate(std::string text, std::string toLanguage, std::string fromLanguage,
                   Action<std::optional<std::string>> onComplete);

    /// What the service said of the last call that it refused, such as a language pair that it does not have.
    const std::string& LastError() const { return _lastError; }

    /// The address of a call.
    std::string Address(std::string_view toLanguage, std::string_view fromLanguage) const;

private:
    Task<> _deliver(std::string text, std::string toLanguage, std::string fromLanguage,
                    Action<std::optional<std::string>> onComplete);

    const std::string _endpoint;
    const std::string _subscriptionKey;
    const std::string _region;
    std::string _lastError;
};

}  // namespace atrium::voice
