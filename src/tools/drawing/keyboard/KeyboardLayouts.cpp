/*
 * Builds the built-in layouts as JSON text in the form that KeyLayoutModel::Parse reads.
 * KeyboardLayoutJson merges three sources into one keymap: letter rows combined with the shared
 * special groups, a table of punctuation for the language, and fixed captions for the command
 * keys. Each entry gets four labels, one for each group, and the length of the Fn entry tells the
 * layout controller that there are four. BuiltInLayouts wraps the texts with their language codes.
 */
#include "tools/drawing/keyboard/KeyboardLayouts.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

namespace atrium::drawing {

namespace {

/// One key's labels in the four groups.
struct Labels {
    // Names the key's position, not its character: Slash carries "-" in the German table.
    const char* code;
    const char* normal;
    const char* shifted;
    /// Empty: as in the normal group.
    const char* first = "";
    const char* second = "";
};

/// What differs between the layouts: the letters and the punctuation, normal and shifted.
struct LayoutText {
    const char* name;
    const char* description;
    std::vector<Labels> keys;
};

// The special groups put digits and symbols on the letter rows, alike in every layout.
constexpr const char* kFirstGroup[3] = {"1234567890", "-/:;()€&@", ".,?!'\"+"};
// The rows here and in kFirstGroup match the letter rows in length, 10, 9 and 7 characters,
// because one index runs through letters and symbols alike.
constexpr const char* kSecondGroup[3] = {"[]{}#%^*+=", "_\\|~<>$£·", ".,?!'\"="};
// The null entries pad the shorter rows. The loop over the letters stops at the row's length and
// does not reach them.
constexpr const char* kLetterCodes[3][10] = {
    {"KeyQ", "KeyW", "KeyE", "KeyR", "KeyT", "KeyY", "KeyU", "KeyI", "KeyO", "KeyP"},
    {"KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL", nullptr},
    {"KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN", "KeyM", nullptr, nullptr, nullptr},
};

LayoutText TextOf(LayoutEnum layout) {
    switch (layout) {
        case LayoutEnum::de:
            return {"Deutsch",
                    "QWERTZ",
                    {{"Backquote", "^", "°"},     {"Digit1", "1", "!"},       {"Digit2", "2", "\""},
                     {"Digit3", "3", "§"},        {"Digit4", "4", "$"},       {"Digit5", "5", "%"},
                     {"Digit6", "6", "&"},        {"Digit7", "7", "/"},       {"Digit8", "8", "("},
                     {"Digit9", "9", ")"},        {"Digit0", "0", "="},       {"Minus", "ß", "?"},
                     {"Equal", "´", "`"},         {"BracketLeft", "ü", "Ü"},  {"BracketRight", "+", "*"},
                     {"Backslash", "#", "'"},     {"Semicolon", "ö", "Ö"},    {"Quote", "ä", "Ä"},
                     {"IntlBackslash", "<", ">"}, {"Comma", ",", ";"},        {"Period", ".", ":"},
                     {"Slash", "-", "_"},         {"ControlLeft", "DE", "DE"}}};
        case LayoutEnum::gb:
            return {"English (UK)",
                    "QWERTY",
                    {{"Backquote", "`", "¬"},      {"Digit1", "1", "!"},       {"Digit2", "2", "\""},
                     {"Digit3", "3", "£"},         {"Digit4", "4", "$"},       {"Digit5", "5", "%"},
                     {"Digit6", "6", "^"},         {"Digit7", "7", "&"},       {"Digit8", "8", "*"},
                     {"Digit9", "9", "("},         {"Digit0", "0", ")"},       {"Minus", "-", "_"},
                     {"Equal", "=", "+"},          {"BracketLeft", "[", "{"},  {"BracketRight", "]", "}"},
                     {"Backslash", "#", "~"},      {"Semicolon", ";", ":"},    {"Quote", "'", "@"},
                     {"IntlBackslash", "\\", "|"}, {"Comma", ",", "<"},        {"Period", ".", ">"},
                     {"Slash", "/", "?"},          {"ControlLeft", "GB", "GB"}}};
        case LayoutEnum::us:
        // A value outside the enumeration gets the US text, and LettersOf gives it the matching
        // QWERTY rows.
        default:
            return {"English (US)",
                    "QWERTY",
                    {{"Backquote", "`", "~"},      {"Digit1", "1", "!"},       {"Digit2", "2", "@"},
                     {"Digit3", "3", "#"},         {"Digit4", "4", "$"},       {"Digit5", "5", "%"},
                     {"Digit6", "6", "^"},         {"Digit7", "7", "&"},       {"Digit8", "8", "*"},
                     {"Digit9", "9", "("},         {"Digit0", "0", ")"},       {"Minus", "-", "_"},
                     {"Equal", "=", "+"},          {"BracketLeft", "[", "{"},  {"BracketRight", "]", "}"},
                     {"Backslash", "\\", "|"},     {"Semicolon", ";", ":"},    {"Quote", "'", "\""},
                     {"IntlBackslash", "\\", "|"}, {"Comma", ",", "<"},        {"Period", ".", ">"},
                     {"Slash", "/", "?"},          {"ControlLeft", "US", "US"}}};
    }
}

/// The letters of a layout, row by row, in the order of `kLetterCodes`.
const char* const* LettersOf(LayoutEnum layout) {
    static constexpr const char* kQwerty[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The codes follow the QWERTY positions, so the German rows swap two letters: KeyY gives z and
    // KeyZ gives y.
    static constexpr const char* kQwertz[3] = {"qwertzuiop", "asdfghjkl", "yxcvbnm"};
    return layout == LayoutEnum::de ? kQwertz : kQwerty;
}

// The order of the labels is the group number: normal, shifted, first special, second special.
Value List(std::initializer_list<std::string> labels) {
    Value::Array items;
    for (const std::string& label : labels) items.emplace_back(label);
    return Value(std::move(items));
}

}  // namespace

std::string KeyboardLayoutJson(LayoutEnum layout) {
    const LayoutText text = TextOf(layout);
    Value::Map keymap;
    const char* const* letters = LettersOf(layout);
    for (int row = 0; row < 3; ++row) {
        // Split into code points because symbols such as € and £ take several bytes in UTF-8;
        // cutting by bytes would break them and shift the index of what follows.
        const std::u32string normal = ToCodePoints(letters[row]);
        const std::u32string first = ToCodePoints(kFirstGroup[row]), second = ToCodePoints(kSecondGroup[row]);
        for (size_t i = 0; i < normal.size(); ++i) {
            const std::string letter = FromCodePoints(normal.substr(i, 1));
            // For German, row 0 and index 5 give KeyY the labels z, Z, 6 and %.
            keymap[kLetterCodes[row][i]] = List(
                {letter, ToUpper(letter), FromCodePoints(first.substr(i, 1)), FromCodePoints(second.substr(i, 1))});
        }
    }
    for (const Labels& key : text.keys) {
        // Unset special labels repeat the normal one, so these keys remain usable in the special
        // groups: German Digit2 becomes 2, ", 2 and 2.
        const std::string first = *key.first ? key.first : key.normal, second = *key.second ? key.second : key.normal;
        keymap[key.code] = List({key.normal, key.shifted, first, second});
    }
    // Keys that say what they do, in every group.
    const std::pair<const char*, const char*> named[] = {
        {"Space", " "},       {"Enter", "Enter"},     {"Backspace", "Delete"}, {"Tab", "Tab"},
        {"CapsLock", "Caps"}, {"ShiftLeft", "Shift"}, {"ShiftRight", "Shift"}, {"GoBack", "Back"},
        {"Input", "Address"}, {"ClearUrl", "Clear"},  {"Close", "Close"},
    };
    // The same caption in each group keeps these keys labelled, and so pressable, whichever group
    // is active. Space holds a real blank, since the keyboard controller types its label; the
    // other captions belong to codes that it handles before looking up a label.
    for (const auto& [code, label] : named) keymap[code] = List({label, label, label, label});
    // Each label announces where the next press leads: ?123 in the normal and shifted groups, #+=
    // in the first special group, abc in the second, from which ToggleGroup returns to letters. A
    // change in the number of labels here changes the number of groups that it steps through.
    keymap["Fn"] = List({"?123", "?123", "#+=", "abc"});

    Value::Map root;
    root["name"] = text.name;
    root["description"] = text.description;
    root["geometry"] = "ISO";
    // The keymap is moved into the root, so later entries have to be added before this line.
    root["keymap"] = Value(std::move(keymap));
    root["altgr"] = false;
    return WriteJson(Value(std::move(root)), JsonLayout::Indented);
}

std::vector<LayoutItemModel> BuiltInLayouts() {
    std::vector<LayoutItemModel> layouts;
    // The order is the one in which ToggleLanguageLayout steps, and the first is also the fallback
    // for an unknown language. The codes come from EnumName, as does the one that
    // KeyboardLayoutController::OnCreate asks for, so the two match.
    for (const LayoutEnum layout : {LayoutEnum::de, LayoutEnum::us, LayoutEnum::gb})
        layouts.push_back({std::string(EnumName(layout)), KeyboardLayoutJson(layout)});
    return layouts;
}

}  // namespace atrium::drawing
