#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atrium::voice {

/// The speech service's locales, with their neural voices by gender.
class Languages {
public:
    struct Voice {
        std::string name;
        std::optional<std::vector<std::string>> styles;
    };

    struct Language {
        /// "German (Germany)".
        std::string language;
        /// "de-DE".
        std::string locale;
        std::optional<std::vector<Voice>> male;
        std::optional<std::vector<Voice>> female;

        bool SupportsTextToSpeech() const { return male.has_value() || female.has_value(); }
    };

    enum class LanguageCode {
        ar,
        bg,
        ca,
        zh,
        hr,
        cs,
        da,
        nl,
        en,
        et,
        fil,
        fi,
        fr,
        de,
        el,
        gu,
        hi,
        hu,
        id,
        ga,
        it,
        ja,
        ko,
        lv,
        lt,
        ms,
        mt,
        mr,
        nb,
        pl,
        pt,
        ro,
        ru,
        sk,
        sl,
        es,
        sv,
        ta,
        te,
        th,
        tr,
        vi
    };

    /// The 95 rows, in the order of their English names.
    static const std::vector<Language>& SupportedLanguages();

    /// The first row whose locale is the argument in any case, or whose name contains it; an empty row when none.
    /// Throws `std::invalid_argument` for an empty argument.
    static Language FindLanguage(std::string_view languageString);
    /// The first row whose name contains the argument, in any case.
    static Language GetLocale(std::string_view languageString);
};

/// The service's key and region, one for the app.
class AzureConfig {
public:
    std::string subscriptionKey;
    std::string region;

    /// The stored one; a new empty one when there is none.
    static AzureConfig& Instance();
    /// "https://" and the region's host.
    std::string endpoint() const;
};

}  // namespace atrium::voice
