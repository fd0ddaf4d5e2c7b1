/*
 * Sends one text per call to the Azure translation service and turns its JSON answer into a string
 * or nothing. The coroutine Translate checks its input, builds the request through Address, awaits
 * the reply and reads it with ReadAnswer; the callback overload takes the same path through
 * _deliver. A service that cannot be reached throws, while a refusal returns nullopt and leaves
 * its reason in _lastError. That field is shared by the object's calls, so a later call may
 * overwrite or clear it.
 */
#include "people/voice/synthesis/AzureTranslation.h"

#include <stdexcept>

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Text.h"
#include "platform/net/Http.h"

namespace atrium::voice {

namespace {

/// A member of a map by its name in any case.
const Value* Member(const Value& map, std::string_view name) {
    // Anything but a map gives null, so a caller can look up a value whose kind it has not
    // checked. The pointer leads into the map and must not outlive it.
    if (!map.Is(Value::Kind::Map)) return nullptr;
    for (const auto& [key, value] : map.AsMap()) {
        // The sizes come first because std::equal reads as many characters from the name as the
        // key has. The cast to uint8_t is needed since std::tolower is undefined for negative char
        // values.
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b));
            }))
            return &value;
    }
    return nullptr;
}

/// The answer's records, their names in any case; what is not a record of them is left out.
std::vector<TranslationList> ReadAnswer(const Value& answer) {
    std::vector<TranslationList> lists;
    if (!answer.Is(Value::Kind::Array)) return lists;
    for (const Value& item : answer.AsArray()) {
        // Added before the checks, so an item without translations still takes its place and the
        // lists keep the order of the texts sent.
        TranslationList& list = lists.emplace_back();
        const Value* translations = Member(item, "translations");
        if (!translations || !translations->Is(Value::Kind::Array)) continue;
        for (const Value& each : translations->AsArray()) {
            const Value* text = Member(each, "text");
            const Value* to = Member(each, "to");
            // A missing or non-text member becomes an empty string rather than an error.
            list.translations.push_back({text && text->Is(Value::Kind::Text) ? text->AsText() : std::string(),
                                         to && to->Is(Value::Kind::Text) ? to->AsText() : std::string()});
        }
    }
    return lists;
}

}  // namespace

AzureTranslation::AzureTranslation(std::string endpoint, std::string subscriptionKey, std::string region)
    : _endpoint(std::move(endpoint)), _subscriptionKey(std::move(subscriptionKey)), _region(std::move(region)) {}

std::unique_ptr<AzureTranslation> AzureTranslation::FromSettings() {
    return std::make_unique<AzureTranslation>(Setting("translationEndpoint"), Setting("speechServiceKey"),
                                              Setting("speechServiceRegion", "westeurope"));
}

std::string AzureTranslation::Address(std::string_view toLanguage, std::string_view fromLanguage) const {
    // The values are encoded: a language code cannot add to or change the query.
    std::string address = _endpoint + "/translator/text/v3.0/translate?to=" + PercentEncode(toLanguage);
    // Without a source language the parameter is left out, and the service detects the language
    // itself.
    if (!fromLanguage.empty()) address += "&from=" + PercentEncode(fromLanguage);
    return address;
}

Task<std::optional<std::string>> AzureTranslation::Translate(std::string text, std::string toLanguage,
                                                             std::string fromLanguage) {
    if (text.empty()) throw std::invalid_argument("Text to translate is null");
    if (toLanguage.empty()) throw std::invalid_argument("Target language needs to be set");
    net::Request request{.method = "POST", .url = Address(toLanguage, fromLanguage)};
    request.headers.Set("Ocp-Apim-Subscription-Key", _subscriptionKey);
    request.headers.Set("Ocp-Apim-Subscription-Region", _region);
    request.headers.Set("Content-Type", "application/json; charset=utf-8");
    // The service takes an array of texts. Exactly one is sent, which is why only the first list
    // of the answer is read below.
    request.body = "[" + ToJson(RequestObject(text)) + "]";
    net::Response response = co_await net::Send(std::move(request));
    if (!response.WasAnswered())
        throw std::runtime_error("The translation service was not reached: " + response.Error());
    if (!response.IsSuccess()) {
        Log::Error("AzureTranslation: {}", response.Reason());
        // The fallback: it stands when the body is not JSON or holds no message text.
        _lastError = response.Reason();
        // The service's own words, when it gives them.
        try {
            const Value answer = ParseJson(response.body);
            const Value* error = Member(answer, "error");
            const Value* message = error ? Member(*error, "message") : nullptr;
            if (message && message->Is(Value::Kind::Text)) _lastError = message->AsText();
        } catch (const ValueError&) {
        }
        co_return std::nullopt;
    }
    // Cleared before the answer is read, so a nullopt with an empty LastError means that the
    // service accepted the call but returned no translation.
    _lastError.clear();
    const std::vector<TranslationList> answer = ReadAnswer(ParseJson(response.body));
    if (answer.empty() || answer[0].translations.empty()) co_return std::nullopt;
    const std::string translated = answer[0].translations[0].text;
    Log::Info("{}:{} -> {}:{}", fromLanguage, text, toLanguage, translated);
    co_return translated;
}

void AzureTranslation::Translate(std::string text, std::string toLanguage, std::string fromLanguage,
                                 Action<std::optional<std::string>> onComplete) {
    _deliver(std::move(text), std::move(toLanguage), std::move(fromLanguage), std::move(onComplete));
}

Task<> AzureTranslation::_deliver(std::string text, std::string toLanguage, std::string fromLanguage,
                                  Action<std::optional<std::string>> onComplete) {
    // Three arguments choose the awaitable overload, not the one with the callback. A refusal
    // reaches the callback as nullopt.
    std::optional<std::string> result = co_await Translate(text, toLanguage, fromLanguage);
    if (onComplete) onComplete(std::move(result));
}

}  // namespace atrium::voice
