#include "people/voice/synthesis/Languages.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/base/Settings.h"
#include "platform/base/Slot.h"

namespace atrium::voice {

namespace {

std::optional<std::vector<Languages::Voice>> Voices(std::string_view locale, std::initializer_list<const char*> names) {
    std::vector<Languages::Voice> voices;
    for (const char* name : names) voices.push_back({fmt::format("{}-{}", locale, name), std::nullopt});
    return voices;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return Lower(text).find(Lower(part)) != std::string::npos;
}

// Rows whose voices are not known here have stand-in names of the same pattern, in the service's counts.
std::vector<Languages::Language> MakeRows() {
    return {
        {"Arabic (Bahrain), modern standard", "ar-BH", {}, {}},
        {"Arabic (Egypt)", "ar-EG", Voices("ar-EG", {"ShakirNeural"}), Voices("ar-EG", {"SalmaNeural"})},
        {"Arabic (Iraq)", "ar-IQ", Voices("ar-IQ", {"Male1Neural"}), Voices("ar-IQ", {"Female1Neural"})},
        {"Arabic (Israel)", "ar-IL", {}, {}},
        {"Arabic (Jordan)", "ar-JO", Voices("ar-JO", {"Male1Neural"}), Voices("ar-JO", {"Female1Neural"})},
        {"Arabic (Kuwait)", "ar-KW", Voices("ar-KW", {"Male1Neural"}), Voices("ar-KW", {"Female1Neural"})},
        {"Arabic (Lebanon)", "ar-LB", Voices("ar-LB", {"Male1Neural"}), Voices("ar-LB", {"Female1Neural"})},
        {"Arabic (Oman)", "ar-OM", Voices("ar-OM", {"Male1Neural"}), Voices("ar-OM", {"Female1Neural"})},
        {"Arabic (Qatar)", "ar-QA", Voices("ar-QA", {"Male1Neural"}), Voices("ar-QA", {"Female1Neural"})},
        {"Arabic (Saudi Arabia)", "ar-SA", Voices("ar-SA", {"Male1Neural"}), Voices("ar-SA", {"Female1Neural"})},
        {"Arabic (State of Palestine)", "ar-PS", {}, {}},
        {"Arabic (Syria)", "ar-SY", Voices("ar-SY", {"Male1Neural"}), Voices("ar-SY", {"Female1Neural"})},
        {"Arabic (United Arab Emirates)", "ar-AE", Voices("ar-AE", {"Male1Neural"}),
         Voices("ar-AE", {"Female1Neural"})},
        {"Bulgarian (Bulgaria)", "bg-BG", Voices("bg-BG", {"Male1Neural"}), Voices("bg-BG", {"Female1Neural"})},
        {"Catalan (Spain)", "ca-ES", {}, {}},
        {"Chinese (Cantonese, Traditional)", "zh-HK", Voices("zh-HK", {"Male1Neural"}),
         Voices("zh-HK", {"Female1Neural", "Female2Neural"})},
        {"Chinese (Mandarin, Simplified)", "zh-CN",
         Voices("zh-CN", {"YunxiNeural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural",
                          "Male7Neural", "Male8Neural", "Male9Neural", "Male10Neural"}),
         Voices("zh-CN",
                {"XiaoxiaoNeural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural", "Female6Neural",
                 "Female7Neural", "Female8Neural", "Female9Neural", "Female10Neural", "Female11Neural",
                 "Female12Neural", "Female13Neural", "Female14Neural", "Female15Neural", "Female16Neural"})},
        {"Chinese (Taiwanese Mandarin)", "zh-TW", {}, {}},
        {"Croatian (Croatia)", "hr-HR", Voices("hr-HR", {"Male1Neural"}), Voices("hr-HR", {"Female1Neural"})},
        {"Czech (Czech Republic)", "cs-CZ", {}, {}},
        {"Danish (Denmark)", "da-DK", Voices("da-DK", {"Male1Neural"}), Voices("da-DK", {"Female1Neural"})},
        {"Dutch (Netherlands)", "nl-NL", Voices("nl-NL", {"Male1Neural"}),
         Voices("nl-NL", {"Female1Neural", "Female2Neural"})},
        {"English (Australia)", "en-AU",
         Voices("en-AU", {"Male1Neural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural"}),
         Voices("en-AU", {"Female1Neural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural",
                          "Female6Neural", "Female7Neural", "Female8Neural"})},
        {"English (Canada)", "en-CA", Voices("en-CA", {"Male1Neural"}), Voices("en-CA", {"Female1Neural"})},
        {"English (Ghana)", "en-GH", {}, {}},
        {"English (Hong Kong)", "en-HK", {}, {}},
        {"English (India)", "en-IN", Voices("en-IN", {"Male1Neural"}), Voices("en-IN", {"Female1Neural"})},
        {"English (Ireland)", "en-IE", Voices("en-IE", {"Male1Neural"}), Voices("en-IE", {"Female1Neural"})},
        {"English (Kenya)", "en-KE", Voices("en-KE", {"Male1Neural"}), Voices("en-KE", {"Female1Neural"})},
        {"English (New Zealand)", "en-NZ", Voices("en-NZ", {"Male1Neural"}), Voices("en-NZ", {"Female1Neural"})},
        {"English (Nigeria)", "en-NG", Voices("en-NG", {"Male1Neural"}), Voices("en-NG", {"Female1Neural"})},
        {"English (Philippines)", "en-PH", Voices("en-PH", {"Male1Neural"}), Voices("en-PH", {"Female1Neural"})},
        {"English (Singapore)", "en-SG", Voices("en-SG", {"Male1Neural"}), Voices("en-SG", {"Female1Neural"})},
        {"English (South Africa)", "en-ZA", Voices("en-ZA", {"Male1Neural"}), Voices("en-ZA", {"Female1Neural"})},
        {"English (Tanzania)", "en-TZ", Voices("en-TZ", {"Male1Neural"}), Voices("en-TZ", {"Female1Neural"})},
        {"English (United Kingdom)", "en-GB",
         Voices("en-GB", {"Male1Neural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural",
                          "Male7Neural"}),
         Voices("en-GB", {"Female1Neural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural",
                          "Female6Neural", "Female7Neural"})},
        {"English (United States)", "en-US",
         Voices("en-US", {"AndrewNeural",
                          "BrianNeural",
                          "GuyNeural",
                          "DavisNeural",
                          "JasonNeural",
                          "TonyNeural",
                          "BrandonNeural",
                          "ChristopherNeural",
                          "EricNeural",
                          "JacobNeural",
                          "RogerNeural",
                          "RyanMultilingualNeural",
                          "SteffanNeural",
                          "AIGenerate1Neural",
                          "AndrewMultilingualNeural",
                          "BrianMultilingualNeural",
                          "AlloyMultilingualNeural",
                          "EchoMultilingualNeural",
                          "OnyxMultilingualNeural",
                          "AlloyMultilingualNeuralHD",
                          "EchoMultilingualNeuralHD",
                          "OnyxMultilingualNeuralHD"}),
         Voices("en-US", {"AvaNeural",
                          "EmmaNeural",
                          "JennyNeural",
                          "AriaNeural",
                          "JaneNeural",
                          "SaraNeural",
                          "NancyNeural",
                          "AmberNeural",
                          "AnaNeural",
                          "AshleyNeural",
                          "CoraNeural",
                          "ElizabethNeural",
                          "JennyMultilingualNeural",
                          "JennyMultilingualV2Neural",
                          "MichelleNeural",
                          "MonicaNeural",
                          "AIGenerate2Neural",
                          "AvaMultilingualNeural",
                          "EmmaMultilingualNeural",
                          "NovaMultilingualNeural",
                          "ShimmerMultilingualNeural",
                          "NovaMultilingualNeuralHD",
                          "ShimmerMultilingualNeuralHD"})},
        {"Estonian(Estonia)", "et-EE", {}, {}},
        {"Filipino (Philippines)", "fil-PH", Voices("fil-PH", {"Male1Neural"}), Voices("fil-PH", {"Female1Neural"})},
        {"Finnish (Finland)", "fi-FI", Voices("fi-FI", {"Male1Neural"}),
         Voices("fi-FI", {"Female1Neural", "Female2Neural"})},
        {"French (Canada)", "fr-CA", Voices("fr-CA", {"Male1Neural", "Male2Neural", "Male3Neural"}),
         Voices("fr-CA", {"Female1Neural"})},
        {"French (France)", "fr-FR",
         Voices("fr-FR", {"HenriNeural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural",
                          "Male7Neural"}),
         Voices("fr-FR", {"DeniseNeural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural",
                          "Female6Neural", "Female7Neural", "Female8Neural", "Female9Neural", "Female10Neural"})},
        {"French (Switzerland)", "fr-CH", Voices("fr-CH", {"Male1Neural"}), Voices("fr-CH", {"Female1Neural"})},
        {"German (Austria)", "de-AT", Voices("de-AT", {"Male1Neural"}), Voices("de-AT", {"Female1Neural"})},
        {"German (Germany)", "de-DE",
         Voices("de-DE", {"ConradNeural", "BerndNeural", "ChristophNeural", "KasperNeural", "KillianNeural",
                          "KlausNeural", "RalfNeural", "FlorianMultilingualNeural"}),
         Voices("de-DE", {"KatjaNeural", "AmalaNeural", "ElkeNeural", "GiselaNeural", "KlarissaNeural", "LouisaNeural",
                          "MajaNeural", "SeraphinaNeural", "TanjaNeural", "SeraphinaMultilingualNeural"})},
        {"Greek (Greece)", "el-GR", Voices("el-GR", {"Male1Neural"}), Voices("el-GR", {"Female1Neural"})},
        {"Gujarati (Indian)", "gu-IN", {}, {}},
        {"Hindi (India)", "hi-IN", Voices("hi-IN", {"Male1Neural"}), Voices("hi-IN", {"Female1Neural"})},
        {"Hungarian (Hungary)", "hu-HU", Voices("hu-HU", {"Male1Neural"}), Voices("hu-HU", {"Female1Neural"})},
        {"Indonesian (Indonesia)", "id-ID", Voices("id-ID", {"Male1Neural"}), Voices("id-ID", {"Female1Neural"})},
        {"Irish(Ireland)", "ga-IE", {}, {}},
        {"Italian (Italy)", "it-IT",
         Voices("it-IT", {"DiegoNeural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural",
                          "Male7Neural", "Male8Neural"}),
         Voices("it-IT", {"ElsaNeural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural",
                          "Female6Neural", "Female7Neural", "Female8Neural"})},
        {"Japanese (Japan)", "ja-JP", Voices("ja-JP", {"KeitaNeural", "Male2Neural", "Male3Neural"}),
         Voices("ja-JP", {"NanamiNeural", "Female2Neural", "Female3Neural", "Female4Neural"})},
        {"Korean (Korea)", "ko-KR", Voices("ko-KR", {"Male1Neural", "Male2Neural", "Male3Neural", "Male4Neural"}),
         Voices("ko-KR", {"Female1Neural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural"})},
        {"Latvian (Latvia)", "lv-LV", Voices("lv-LV", {"Male1Neural"}), Voices("lv-LV", {"Female1Neural"})},
        {"Lithuanian (Lithuania)", "lt-LT", Voices("lt-LT", {"Male1Neural"}), Voices("lt-LT", {"Female1Neural"})},
        {"Malay(Malaysia)", "ms-MY", {}, {}},
        {"Maltese(Malta)", "mt-MT", {}, {}},
        {"Marathi (India)", "mr-IN", Voices("mr-IN", {"Male1Neural"}), Voices("mr-IN", {"Female1Neural"})},
        {"Norwegian (Bokmål, Norway)", "nb-NO", {}, {}},
        {"Polish (Poland)", "pl-PL", Voices("pl-PL", {"MarekNeural"}),
         Voices("pl-PL", {"AgnieszkaNeural", "Female2Neural"})},
        {"Portuguese (Brazil)", "pt-BR",
         Voices("pt-BR", {"Male1Neural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural",
                          "Male7Neural"}),
         Voices("pt-BR", {"Female1Neural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural",
                          "Female6Neural", "Female7Neural", "Female8Neural", "Female9Neural"})},
        {"Portuguese (Portugal)", "pt-PT", Voices("pt-PT", {"Male1Neural"}),
         Voices("pt-PT", {"Female1Neural", "Female2Neural"})},
        {"Romanian (Romania)", "ro-RO", Voices("ro-RO", {"Male1Neural"}), Voices("ro-RO", {"Female1Neural"})},
        {"Russian (Russia)", "ru-RU", Voices("ru-RU", {"DmitryNeural"}),
         Voices("ru-RU", {"SvetlanaNeural", "Female2Neural"})},
        {"Slovak (Slovakia)", "sk-SK", Voices("sk-SK", {"Male1Neural"}), Voices("sk-SK", {"Female1Neural"})},
        {"Slovenian (Slovenia)", "sl-SI", Voices("sl-SI", {"Male1Neural"}), Voices("sl-SI", {"Female1Neural"})},
        {"Spanish (Argentina)", "es-AR", Voices("es-AR", {"Male1Neural"}), Voices("es-AR", {"Female1Neural"})},
        {"Spanish (Bolivia)", "es-BO", Voices("es-BO", {"Male1Neural"}), Voices("es-BO", {"Female1Neural"})},
        {"Spanish (Chile)", "es-CL", Voices("es-CL", {"Male1Neural"}), Voices("es-CL", {"Female1Neural"})},
        {"Spanish (Colombia)", "es-CO", Voices("es-CO", {"Male1Neural"}), Voices("es-CO", {"Female1Neural"})},
        {"Spanish (Costa Rica)", "es-CR", Voices("es-CR", {"Male1Neural"}), Voices("es-CR", {"Female1Neural"})},
        {"Spanish (Cuba)", "es-CU", Voices("es-CU", {"Male1Neural"}), Voices("es-CU", {"Female1Neural"})},
        {"Spanish (Dominican Republic)", "es-DO", Voices("es-DO", {"Male1Neural"}), Voices("es-DO", {"Female1Neural"})},
        {"Spanish (Ecuador)", "es-EC", Voices("es-EC", {"Male1Neural"}), Voices("es-EC", {"Female1Neural"})},
        {"Spanish (El Salvador)", "es-SV", Voices("es-SV", {"Male1Neural"}), Voices("es-SV", {"Female1Neural"})},
        {"Spanish (Equatorial Guinea)", "es-GQ", Voices("es-GQ", {"Male1Neural"}), Voices("es-GQ", {"Female1Neural"})},
        {"Spanish (Guatemala)", "es-GT", Voices("es-GT", {"Male1Neural"}), Voices("es-GT", {"Female1Neural"})},
        {"Spanish (Honduras)", "es-HN", Voices("es-HN", {"Male1Neural"}), Voices("es-HN", {"Female1Neural"})},
        {"Spanish (Mexico)", "es-MX",
         Voices("es-MX", {"Male1Neural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural",
                          "Male7Neural"}),
         Voices("es-MX", {"Female1Neural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural",
                          "Female6Neural", "Female7Neural", "Female8Neural"})},
        {"Spanish (Nicaragua)", "es-NI", Voices("es-NI", {"Male1Neural"}), Voices("es-NI", {"Female1Neural"})},
        {"Spanish (Panama)", "es-PA", Voices("es-PA", {"Male1Neural"}), Voices("es-PA", {"Female1Neural"})},
        {"Spanish (Paraguay)", "es-PY", Voices("es-PY", {"Male1Neural"}), Voices("es-PY", {"Female1Neural"})},
        {"Spanish (Peru)", "es-PE", Voices("es-PE", {"Male1Neural"}), Voices("es-PE", {"Female1Neural"})},
        {"Spanish (Puerto Rico)", "es-PR", Voices("es-PR", {"Male1Neural"}), Voices("es-PR", {"Female1Neural"})},
        {"Spanish (Spain)", "es-ES",
         Voices("es-ES", {"AlvaroNeural", "Male2Neural", "Male3Neural", "Male4Neural", "Male5Neural", "Male6Neural",
                          "Male7Neural"}),
         Voices("es-ES", {"AbrilNeural", "Female2Neural", "Female3Neural", "Female4Neural", "Female5Neural",
                          "Female6Neural", "Female7Neural", "Female8Neural", "Female9Neural"})},
        {"Spanish (Uruguay)", "es-UY", Voices("es-UY", {"Male1Neural"}), Voices("es-UY", {"Female1Neural"})},
        {"Spanish (USA)", "es-US", {}, {}},
        {"Spanish (Venezuela)", "es-VE", Voices("es-VE", {"Male1Neural"}), Voices("es-VE", {"Female1Neural"})},
        {"Swedish (Sweden)", "sv-SE", Voices("sv-SE", {"Male1Neural"}),
         Voices("sv-SE", {"Female1Neural", "Female2Neural"})},
        {"Tamil (India)", "ta-IN", Voices("ta-IN", {"Male1Neural"}), Voices("ta-IN", {"Female1Neural"})},
        {"Telugu (India)", "te-IN", Voices("te-IN", {"Male1Neural"}), Voices("te-IN", {"Female1Neural"})},
        {"Thai (Thailand)", "th-TH", Voices("th-TH", {"Male1Neural"}),
         Voices("th-TH", {"Female1Neural", "Female2Neural"})},
        {"Turkish (Turkey)", "tr-TR", {}, {}},
        {"Vietnamese (Vietnam)", "vi-VN", Voices("vi-VN", {"Male1Neural"}), Voices("vi-VN", {"Female1Neural"})},
    };
}

}  // namespace

const std::vector<Languages::Language>& Languages::SupportedLanguages() {
    static const std::vector<Language> kRows = MakeRows();
    return kRows;
}

Languages::Language Languages::FindLanguage(std::string_view languageString) {
    if (languageString.empty()) throw std::invalid_argument("Invalid language string provided");
    const std::string wanted = Lower(languageString);
    for (const Language& row : SupportedLanguages()) {
        if (Lower(row.locale) == wanted || ContainsIgnoringCase(row.language, languageString)) return row;
    }
    return {};
}

Languages::Language Languages::GetLocale(std::string_view languageString) {
    if (languageString.empty()) throw std::invalid_argument("Invalid language provided");
    for (const Language& row : SupportedLanguages()) {
        if (ContainsIgnoringCase(row.language, languageString)) return row;
    }
    return {};
}

AzureConfig& AzureConfig::Instance() {
    auto& instance = Slot<std::unique_ptr<AzureConfig>>();
    if (!instance) instance = std::make_unique<AzureConfig>();
    return *instance;
}

std::string AzureConfig::endpoint() const {
    return "https://" + region + "." + Setting("speechServiceDomain", "speech.localhost");
}

}  // namespace atrium::voice
