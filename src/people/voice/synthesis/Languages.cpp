#include "people/voice/synthesis/Languages.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/base/Settings.h"
#include "platform/base/Slot.h"

namespace atrium::voice {

namespace {

std::optional<std::vector<Languages::Voice>> Voices(std::initializer_list<const char*> names) {
    std::vector<Languages::Voice> voices;
    for (const char* name : names) voices.push_back({name, std::nullopt});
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
        {"Arabic (Egypt)", "ar-EG", Voices({"ar-EG-ShakirNeural"}), Voices({"ar-EG-SalmaNeural"})},
        {"Arabic (Iraq)", "ar-IQ", Voices({"ar-IQ-Male1Neural"}), Voices({"ar-IQ-Female1Neural"})},
        {"Arabic (Israel)", "ar-IL", {}, {}},
        {"Arabic (Jordan)", "ar-JO", Voices({"ar-JO-Male1Neural"}), Voices({"ar-JO-Female1Neural"})},
        {"Arabic (Kuwait)", "ar-KW", Voices({"ar-KW-Male1Neural"}), Voices({"ar-KW-Female1Neural"})},
        {"Arabic (Lebanon)", "ar-LB", Voices({"ar-LB-Male1Neural"}), Voices({"ar-LB-Female1Neural"})},
        {"Arabic (Oman)", "ar-OM", Voices({"ar-OM-Male1Neural"}), Voices({"ar-OM-Female1Neural"})},
        {"Arabic (Qatar)", "ar-QA", Voices({"ar-QA-Male1Neural"}), Voices({"ar-QA-Female1Neural"})},
        {"Arabic (Saudi Arabia)", "ar-SA", Voices({"ar-SA-Male1Neural"}), Voices({"ar-SA-Female1Neural"})},
        {"Arabic (State of Palestine)", "ar-PS", {}, {}},
        {"Arabic (Syria)", "ar-SY", Voices({"ar-SY-Male1Neural"}), Voices({"ar-SY-Female1Neural"})},
        {"Arabic (United Arab Emirates)", "ar-AE", Voices({"ar-AE-Male1Neural"}), Voices({"ar-AE-Female1Neural"})},
        {"Bulgarian (Bulgaria)", "bg-BG", Voices({"bg-BG-Male1Neural"}), Voices({"bg-BG-Female1Neural"})},
        {"Catalan (Spain)", "ca-ES", {}, {}},
        {"Chinese (Cantonese, Traditional)", "zh-HK", Voices({"zh-HK-Male1Neural"}),
         Voices({"zh-HK-Female1Neural", "zh-HK-Female2Neural"})},
        {"Chinese (Mandarin, Simplified)", "zh-CN",
         Voices({"zh-CN-YunxiNeural", "zh-CN-Male2Neural", "zh-CN-Male3Neural", "zh-CN-Male4Neural",
                 "zh-CN-Male5Neural", "zh-CN-Male6Neural", "zh-CN-Male7Neural", "zh-CN-Male8Neural",
                 "zh-CN-Male9Neural", "zh-CN-Male10Neural"}),
         Voices({"zh-CN-XiaoxiaoNeural", "zh-CN-Female2Neural", "zh-CN-Female3Neural", "zh-CN-Female4Neural",
                 "zh-CN-Female5Neural", "zh-CN-Female6Neural", "zh-CN-Female7Neural", "zh-CN-Female8Neural",
                 "zh-CN-Female9Neural", "zh-CN-Female10Neural", "zh-CN-Female11Neural", "zh-CN-Female12Neural",
                 "zh-CN-Female13Neural", "zh-CN-Female14Neural", "zh-CN-Female15Neural", "zh-CN-Female16Neural"})},
        {"Chinese (Taiwanese Mandarin)", "zh-TW", {}, {}},
        {"Croatian (Croatia)", "hr-HR", Voices({"hr-HR-Male1Neural"}), Voices({"hr-HR-Female1Neural"})},
        {"Czech (Czech Republic)", "cs-CZ", {}, {}},
        {"Danish (Denmark)", "da-DK", Voices({"da-DK-Male1Neural"}), Voices({"da-DK-Female1Neural"})},
        {"Dutch (Netherlands)", "nl-NL", Voices({"nl-NL-Male1Neural"}),
         Voices({"nl-NL-Female1Neural", "nl-NL-Female2Neural"})},
        {"English (Australia)", "en-AU",
         Voices({"en-AU-Male1Neural", "en-AU-Male2Neural", "en-AU-Male3Neural", "en-AU-Male4Neural",
                 "en-AU-Male5Neural", "en-AU-Male6Neural"}),
         Voices({"en-AU-Female1Neural", "en-AU-Female2Neural", "en-AU-Female3Neural", "en-AU-Female4Neural",
                 "en-AU-Female5Neural", "en-AU-Female6Neural", "en-AU-Female7Neural", "en-AU-Female8Neural"})},
        {"English (Canada)", "en-CA", Voices({"en-CA-Male1Neural"}), Voices({"en-CA-Female1Neural"})},
        {"English (Ghana)", "en-GH", {}, {}},
        {"English (Hong Kong)", "en-HK", {}, {}},
        {"English (India)", "en-IN", Voices({"en-IN-Male1Neural"}), Voices({"en-IN-Female1Neural"})},
        {"English (Ireland)", "en-IE", Voices({"en-IE-Male1Neural"}), Voices({"en-IE-Female1Neural"})},
        {"English (Kenya)", "en-KE", Voices({"en-KE-Male1Neural"}), Voices({"en-KE-Female1Neural"})},
        {"English (New Zealand)", "en-NZ", Voices({"en-NZ-Male1Neural"}), Voices({"en-NZ-Female1Neural"})},
        {"English (Nigeria)", "en-NG", Voices({"en-NG-Male1Neural"}), Voices({"en-NG-Female1Neural"})},
        {"English (Philippines)", "en-PH", Voices({"en-PH-Male1Neural"}), Voices({"en-PH-Female1Neural"})},
        {"English (Singapore)", "en-SG", Voices({"en-SG-Male1Neural"}), Voices({"en-SG-Female1Neural"})},
        {"English (South Africa)", "en-ZA", Voices({"en-ZA-Male1Neural"}), Voices({"en-ZA-Female1Neural"})},
        {"English (Tanzania)", "en-TZ", Voices({"en-TZ-Male1Neural"}), Voices({"en-TZ-Female1Neural"})},
        {"English (United Kingdom)", "en-GB",
         Voices({"en-GB-Male1Neural", "en-GB-Male2Neural", "en-GB-Male3Neural", "en-GB-Male4Neural",
                 "en-GB-Male5Neural", "en-GB-Male6Neural", "en-GB-Male7Neural"}),
         Voices({"en-GB-Female1Neural", "en-GB-Female2Neural", "en-GB-Female3Neural", "en-GB-Female4Neural",
                 "en-GB-Female5Neural", "en-GB-Female6Neural", "en-GB-Female7Neural"})},
        {"English (United States)", "en-US",
         Voices({"en-US-AndrewNeural",
                 "en-US-BrianNeural",
                 "en-US-GuyNeural",
                 "en-US-DavisNeural",
                 "en-US-JasonNeural",
                 "en-US-TonyNeural",
                 "en-US-BrandonNeural",
                 "en-US-ChristopherNeural",
                 "en-US-EricNeural",
                 "en-US-JacobNeural",
                 "en-US-RogerNeural",
                 "en-US-RyanMultilingualNeural",
                 "en-US-SteffanNeural",
                 "en-US-AIGenerate1Neural",
                 "en-US-AndrewMultilingualNeural",
                 "en-US-BrianMultilingualNeural",
                 "en-US-AlloyMultilingualNeural",
                 "en-US-EchoMultilingualNeural",
                 "en-US-OnyxMultilingualNeural",
                 "en-US-AlloyMultilingualNeuralHD",
                 "en-US-EchoMultilingualNeuralHD",
                 "en-US-OnyxMultilingualNeuralHD"}),
         Voices({"en-US-AvaNeural",
                 "en-US-EmmaNeural",
                 "en-US-JennyNeural",
                 "en-US-AriaNeural",
                 "en-US-JaneNeural",
                 "en-US-SaraNeural",
                 "en-US-NancyNeural",
                 "en-US-AmberNeural",
                 "en-US-AnaNeural",
                 "en-US-AshleyNeural",
                 "en-US-CoraNeural",
                 "en-US-ElizabethNeural",
                 "en-US-JennyMultilingualNeural",
                 "en-US-JennyMultilingualV2Neural",
                 "en-US-MichelleNeural",
                 "en-US-MonicaNeural",
                 "en-US-AIGenerate2Neural",
                 "en-US-AvaMultilingualNeural",
                 "en-US-EmmaMultilingualNeural",
                 "en-US-NovaMultilingualNeural",
                 "en-US-ShimmerMultilingualNeural",
                 "en-US-NovaMultilingualNeuralHD",
                 "en-US-ShimmerMultilingualNeuralHD"})},
        {"Estonian(Estonia)", "et-EE", {}, {}},
        {"Filipino (Philippines)", "fil-PH", Voices({"fil-PH-Male1Neural"}), Voices({"fil-PH-Female1Neural"})},
        {"Finnish (Finland)", "fi-FI", Voices({"fi-FI-Male1Neural"}),
         Voices({"fi-FI-Female1Neural", "fi-FI-Female2Neural"})},
        {"French (Canada)", "fr-CA", Voices({"fr-CA-Male1Neural", "fr-CA-Male2Neural", "fr-CA-Male3Neural"}),
         Voices({"fr-CA-Female1Neural"})},
        {"French (France)", "fr-FR",
         Voices({"fr-FR-HenriNeural", "fr-FR-Male2Neural", "fr-FR-Male3Neural", "fr-FR-Male4Neural",
                 "fr-FR-Male5Neural", "fr-FR-Male6Neural", "fr-FR-Male7Neural"}),
         Voices({"fr-FR-DeniseNeural", "fr-FR-Female2Neural", "fr-FR-Female3Neural", "fr-FR-Female4Neural",
                 "fr-FR-Female5Neural", "fr-FR-Female6Neural", "fr-FR-Female7Neural", "fr-FR-Female8Neural",
                 "fr-FR-Female9Neural", "fr-FR-Female10Neural"})},
        {"French (Switzerland)", "fr-CH", Voices({"fr-CH-Male1Neural"}), Voices({"fr-CH-Female1Neural"})},
        {"German (Austria)", "de-AT", Voices({"de-AT-Male1Neural"}), Voices({"de-AT-Female1Neural"})},
        {"German (Germany)", "de-DE",
         Voices({"de-DE-ConradNeural", "de-DE-BerndNeural", "de-DE-ChristophNeural", "de-DE-KasperNeural",
                 "de-DE-KillianNeural", "de-DE-KlausNeural", "de-DE-RalfNeural", "de-DE-FlorianMultilingualNeural"}),
         Voices({"de-DE-KatjaNeural", "de-DE-AmalaNeural", "de-DE-ElkeNeural", "de-DE-GiselaNeural",
                 "de-DE-KlarissaNeural", "de-DE-LouisaNeural", "de-DE-MajaNeural", "de-DE-SeraphinaNeural",
                 "de-DE-TanjaNeural", "de-DE-SeraphinaMultilingualNeural"})},
        {"Greek (Greece)", "el-GR", Voices({"el-GR-Male1Neural"}), Voices({"el-GR-Female1Neural"})},
        {"Gujarati (Indian)", "gu-IN", {}, {}},
        {"Hindi (India)", "hi-IN", Voices({"hi-IN-Male1Neural"}), Voices({"hi-IN-Female1Neural"})},
        {"Hungarian (Hungary)", "hu-HU", Voices({"hu-HU-Male1Neural"}), Voices({"hu-HU-Female1Neural"})},
        {"Indonesian (Indonesia)", "id-ID", Voices({"id-ID-Male1Neural"}), Voices({"id-ID-Female1Neural"})},
        {"Irish(Ireland)", "ga-IE", {}, {}},
        {"Italian (Italy)", "it-IT",
         Voices({"it-IT-DiegoNeural", "it-IT-Male2Neural", "it-IT-Male3Neural", "it-IT-Male4Neural",
                 "it-IT-Male5Neural", "it-IT-Male6Neural", "it-IT-Male7Neural", "it-IT-Male8Neural"}),
         Voices({"it-IT-ElsaNeural", "it-IT-Female2Neural", "it-IT-Female3Neural", "it-IT-Female4Neural",
                 "it-IT-Female5Neural", "it-IT-Female6Neural", "it-IT-Female7Neural", "it-IT-Female8Neural"})},
        {"Japanese (Japan)", "ja-JP", Voices({"ja-JP-KeitaNeural", "ja-JP-Male2Neural", "ja-JP-Male3Neural"}),
         Voices({"ja-JP-NanamiNeural", "ja-JP-Female2Neural", "ja-JP-Female3Neural", "ja-JP-Female4Neural"})},
        {"Korean (Korea)", "ko-KR",
         Voices({"ko-KR-Male1Neural", "ko-KR-Male2Neural", "ko-KR-Male3Neural", "ko-KR-Male4Neural"}),
         Voices({"ko-KR-Female1Neural", "ko-KR-Female2Neural", "ko-KR-Female3Neural", "ko-KR-Female4Neural",
                 "ko-KR-Female5Neural"})},
        {"Latvian (Latvia)", "lv-LV", Voices({"lv-LV-Male1Neural"}), Voices({"lv-LV-Female1Neural"})},
        {"Lithuanian (Lithuania)", "lt-LT", Voices({"lt-LT-Male1Neural"}), Voices({"lt-LT-Female1Neural"})},
        {"Malay(Malaysia)", "ms-MY", {}, {}},
        {"Maltese(Malta)", "mt-MT", {}, {}},
        {"Marathi (India)", "mr-IN", Voices({"mr-IN-Male1Neural"}), Voices({"mr-IN-Female1Neural"})},
        {"Norwegian (Bokmål, Norway)", "nb-NO", {}, {}},
        {"Polish (Poland)", "pl-PL", Voices({"pl-PL-MarekNeural"}),
         Voices({"pl-PL-AgnieszkaNeural", "pl-PL-Female2Neural"})},
        {"Portuguese (Brazil)", "pt-BR",
         Voices({"pt-BR-Male1Neural", "pt-BR-Male2Neural", "pt-BR-Male3Neural", "pt-BR-Male4Neural",
                 "pt-BR-Male5Neural", "pt-BR-Male6Neural", "pt-BR-Male7Neural"}),
         Voices({"pt-BR-Female1Neural", "pt-BR-Female2Neural", "pt-BR-Female3Neural", "pt-BR-Female4Neural",
                 "pt-BR-Female5Neural", "pt-BR-Female6Neural", "pt-BR-Female7Neural", "pt-BR-Female8Neural",
                 "pt-BR-Female9Neural"})},
        {"Portuguese (Portugal)", "pt-PT", Voices({"pt-PT-Male1Neural"}),
         Voices({"pt-PT-Female1Neural", "pt-PT-Female2Neural"})},
        {"Romanian (Romania)", "ro-RO", Voices({"ro-RO-Male1Neural"}), Voices({"ro-RO-Female1Neural"})},
        {"Russian (Russia)", "ru-RU", Voices({"ru-RU-DmitryNeural"}),
         Voices({"ru-RU-SvetlanaNeural", "ru-RU-Female2Neural"})},
        {"Slovak (Slovakia)", "sk-SK", Voices({"sk-SK-Male1Neural"}), Voices({"sk-SK-Female1Neural"})},
        {"Slovenian (Slovenia)", "sl-SI", Voices({"sl-SI-Male1Neural"}), Voices({"sl-SI-Female1Neural"})},
        {"Spanish (Argentina)", "es-AR", Voices({"es-AR-Male1Neural"}), Voices({"es-AR-Female1Neural"})},
        {"Spanish (Bolivia)", "es-BO", Voices({"es-BO-Male1Neural"}), Voices({"es-BO-Female1Neural"})},
        {"Spanish (Chile)", "es-CL", Voices({"es-CL-Male1Neural"}), Voices({"es-CL-Female1Neural"})},
        {"Spanish (Colombia)", "es-CO", Voices({"es-CO-Male1Neural"}), Voices({"es-CO-Female1Neural"})},
        {"Spanish (Costa Rica)", "es-CR", Voices({"es-CR-Male1Neural"}), Voices({"es-CR-Female1Neural"})},
        {"Spanish (Cuba)", "es-CU", Voices({"es-CU-Male1Neural"}), Voices({"es-CU-Female1Neural"})},
        {"Spanish (Dominican Republic)", "es-DO", Voices({"es-DO-Male1Neural"}), Voices({"es-DO-Female1Neural"})},
        {"Spanish (Ecuador)", "es-EC", Voices({"es-EC-Male1Neural"}), Voices({"es-EC-Female1Neural"})},
        {"Spanish (El Salvador)", "es-SV", Voices({"es-SV-Male1Neural"}), Voices({"es-SV-Female1Neural"})},
        {"Spanish (Equatorial Guinea)", "es-GQ", Voices({"es-GQ-Male1Neural"}), Voices({"es-GQ-Female1Neural"})},
        {"Spanish (Guatemala)", "es-GT", Voices({"es-GT-Male1Neural"}), Voices({"es-GT-Female1Neural"})},
        {"Spanish (Honduras)", "es-HN", Voices({"es-HN-Male1Neural"}), Voices({"es-HN-Female1Neural"})},
        {"Spanish (Mexico)", "es-MX",
         Voices({"es-MX-Male1Neural", "es-MX-Male2Neural", "es-MX-Male3Neural", "es-MX-Male4Neural",
                 "es-MX-Male5Neural", "es-MX-Male6Neural", "es-MX-Male7Neural"}),
         Voices({"es-MX-Female1Neural", "es-MX-Female2Neural", "es-MX-Female3Neural", "es-MX-Female4Neural",
                 "es-MX-Female5Neural", "es-MX-Female6Neural", "es-MX-Female7Neural", "es-MX-Female8Neural"})},
        {"Spanish (Nicaragua)", "es-NI", Voices({"es-NI-Male1Neural"}), Voices({"es-NI-Female1Neural"})},
        {"Spanish (Panama)", "es-PA", Voices({"es-PA-Male1Neural"}), Voices({"es-PA-Female1Neural"})},
        {"Spanish (Paraguay)", "es-PY", Voices({"es-PY-Male1Neural"}), Voices({"es-PY-Female1Neural"})},
        {"Spanish (Peru)", "es-PE", Voices({"es-PE-Male1Neural"}), Voices({"es-PE-Female1Neural"})},
        {"Spanish (Puerto Rico)", "es-PR", Voices({"es-PR-Male1Neural"}), Voices({"es-PR-Female1Neural"})},
        {"Spanish (Spain)", "es-ES",
         Voices({"es-ES-AlvaroNeural", "es-ES-Male2Neural", "es-ES-Male3Neural", "es-ES-Male4Neural",
                 "es-ES-Male5Neural", "es-ES-Male6Neural", "es-ES-Male7Neural"}),
         Voices({"es-ES-AbrilNeural", "es-ES-Female2Neural", "es-ES-Female3Neural", "es-ES-Female4Neural",
                 "es-ES-Female5Neural", "es-ES-Female6Neural", "es-ES-Female7Neural", "es-ES-Female8Neural",
                 "es-ES-Female9Neural"})},
        {"Spanish (Uruguay)", "es-UY", Voices({"es-UY-Male1Neural"}), Voices({"es-UY-Female1Neural"})},
        {"Spanish (USA)", "es-US", {}, {}},
        {"Spanish (Venezuela)", "es-VE", Voices({"es-VE-Male1Neural"}), Voices({"es-VE-Female1Neural"})},
        {"Swedish (Sweden)", "sv-SE", Voices({"sv-SE-Male1Neural"}),
         Voices({"sv-SE-Female1Neural", "sv-SE-Female2Neural"})},
        {"Tamil (India)", "ta-IN", Voices({"ta-IN-Male1Neural"}), Voices({"ta-IN-Female1Neural"})},
        {"Telugu (India)", "te-IN", Voices({"te-IN-Male1Neural"}), Voices({"te-IN-Female1Neural"})},
        {"Thai (Thailand)", "th-TH", Voices({"th-TH-Male1Neural"}),
         Voices({"th-TH-Female1Neural", "th-TH-Female2Neural"})},
        {"Turkish (Turkey)", "tr-TR", {}, {}},
        {"Vietnamese (Vietnam)", "vi-VN", Voices({"vi-VN-Male1Neural"}), Voices({"vi-VN-Female1Neural"})},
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
