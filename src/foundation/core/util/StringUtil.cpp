/*
 * Makes random texts and ids from the app's generator, and holds two small text helpers.
 * RandomStringToo and GetUid both go through Draw, which shuffles a stock of characters and cuts
 * off the front.
 */
#include "foundation/core/util/StringUtil.h"

#include <fmt/format.h>

#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/base/Value.h"

namespace atrium::core {

namespace {

constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string Draw(std::string stock, size_t length) {
    // Each character of the stock is used at most once, so the stock's size is the limit.
    if (length > stock.size()) throw std::out_of_range(fmt::format("The length is at most {}", stock.size()));
    return StringUtil::Shuffle(std::move(stock)).substr(0, length);
}

}  // namespace

std::string StringUtil::RandomString(size_t length) {
    std::string text(length, ' ');
    for (char& character : text) character = kChars[Random::Current().Range(0, int(kChars.size()))];
    return text;
}

std::string StringUtil::RandomStringToo(size_t length) {
    return Draw(std::string(kChars), length);
}

std::string StringUtil::Shuffle(std::string value) {
    // Walks from the end and swaps each place with itself or an earlier one; `i + 1` is an
    // exclusive bound, so a character may also stay put.
    for (int i = int(value.size()) - 1; i > 0; --i) std::swap(value[i], value[Random::Current().Range(0, i + 1)]);
    return value;
}

std::string StringUtil::GetUid(size_t length, const std::string& prefix, const std::string& postfix) {
    // The stock is 52 letters and the 13 digits of the milliseconds, and those digits may repeat
    // among themselves.
    return prefix + Draw(fmt::format("{}{}", kLetters, Time::UtcNow().UnixMilliseconds()), length) + postfix;
}

std::string StringUtil::GetGuid() {
    return Random::Current().Uuid();
}

std::string UuidUtil::GetUuid() {
    std::string guid = StringUtil::GetGuid();
    // The cut keeps the first hyphen, so only the first group is replaced: 1700000000 becomes
    // 6553f100, eight digits like the group it replaces.
    return fmt::format("{:x}{}", Time::UtcNow().UnixSeconds(), guid.substr(guid.find('-')));
}

std::string StringExtensionMethods::ReplaceFirst(std::string text, std::string_view search, std::string_view replace) {
    // An empty `search` is found at 0, which puts `replace` in front of the text.
    if (size_t place = text.find(search); place != std::string::npos) text.replace(place, search.size(), replace);
    return text;
}

std::string StringExtensionMethods::DecodeBase64(std::string_view text) {
    std::optional<Bytes> bytes = FromBase64(text);
    if (!bytes) throw ValueError("The text is not valid Base64");
    return std::string(AsText(*bytes));
}

}  // namespace atrium::core
