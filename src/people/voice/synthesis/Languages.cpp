/*
 * Holds a fixed table of speech languages with their locale codes and voice names, looks rows up
 * by text, and hands out one shared speech service configuration. The table is built on the first
 * request and then kept for the rest of the program, and both lookups walk it from the top and
 * return a copy of the first row that fits, so the order of the rows decides the answer to a vague
 * search. Matching ignores case through two small helpers, which treat an empty search as a match,
 * so the lookups refuse empty text before they start. The configuration part is independent of the
 * table: it creates its object on demand in a slot and derives the service address from the region
 * and a setting.
 */
#include "people/voice/synthesis/Languages.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/base/Settings.h"
#include "platform/base/Slot.h"

namespace atrium::voice {

namespace {

// Turns a row's literal names into the optional list that the table stores. The result has a value
// even for an empty list of names, whereas a row that writes plain {} gets an optional without
// one. Code that reads a row therefore has to test the optional before it touches the vector:
// ar-EG has a list with one name, ar-BH has no list at all.
std::optional<std::vector<Languages::Voice>> Voices(std::initializer_list<const char*> names) {
    std::vector<Languages::Voice> voices;
    // The names keep the order in which the row gives them, so the first literal becomes element
    // 0. The second member of the voice starts without a value, because the table knows nothing
    // but names.
    for (const char* name : names) voices.push_back({name, std::nullopt});
    // The vector converts to an optional that holds it, which is what marks the row as having
    // voices.
    return voices;
}

// Gives a lower-case copy and leaves the argument alone. It works byte by byte with the C
// library's current locale, so in the default "C" locale just A to Z change. The bytes of a UTF-8
// letter such as the one in "Bokmål" then pass through as they are, and a capital form of that
// letter would not match it.
std::string Lower(std::string_view text) {
    // A view cannot be written through and may point into the table, so the change is made on an
    // owned copy.
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a plain char holding a UTF-8 byte can be negative. Its int result is narrowed
    // back to char for storing.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// Tells whether part occurs anywhere in text, not just at the start or as a whole word: "us" is
// found inside "English (Australia)". Spaces and brackets count as they stand. An empty part is
// found at position 0 and gives true, which is why both lookups reject empty text before they call
// this.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // Both sides are lowered on each call, so callers can pass text in its original case. This
    // makes two temporary strings per test, a small cost for a table of this size.
    return Lower(text).find(Lower(part)) != std::string::npos;
}

// The speech service's published voices of each locale, in its counts. The tenth female voice of fr-FR is not known
// here: a stand-in of the same pattern holds its place.
std::vector<Languages::Language> MakeRows() {
    // Members are filled by position: display name, locale code, then two voice lists, the second
    // of which is the female one. Swapping the lists would still compile. Order matters as well,
    // since a search stops at the first fitting row: "Spanish" gives es-AR because Argentina
    // stands before Spain, and "French" gives fr-CA. A new row placed higher up can thus change
    // what an existing vague search returns. The names contain no hyphen, which keeps a full code
    // such as "es-ES" from matching a name by accident.
    return {
        {"Arabic (Bahrain), modern standard", "ar-BH", {}, {}},
        {"Arabic (Egypt)", "ar-EG", Voices({"ar-EG-ShakirNeural"}), Voices({"ar-EG-SalmaNeural"})},
        {"Arabic (Iraq)", "ar-IQ", Voices({"ar-IQ-BasselNeural"}), Voices({"ar-IQ-RanaNeural"})},
        {"Arabic (Israel)", "ar-IL", {}, {}},
        {"Arabic (Jordan)", "ar-JO", Voices({"ar-JO-TaimNeural"}), Voices({"ar-JO-SanaNeural"})},
        {"Arabic (Kuwait)", "ar-KW", Voices({"ar-KW-FahedNeural"}), Voices({"ar-KW-NouraNeural"})},
        {"Arabic (Lebanon)", "ar-LB", Voices({"ar-LB-RamiNeural"}), Voices({"ar-LB-LaylaNeural"})},
        {"Arabic (Oman)", "ar-OM", Voices({"ar-OM-AbdullahNeural"}), Voices({"ar-OM-AyshaNeural"})},
        {"Arabic (Qatar)", "ar-QA", Voices({"ar-QA-MoazNeural"}), Voices({"ar-QA-AmalNeural"})},
        {"Arabic (Saudi Arabia)", "ar-SA", Voices({"ar-SA-HamedNeural"}), Voices({"ar-SA-ZariyahNeural"})},
        {"Arabic (State of Palestine)", "ar-PS", {}, {}},
        {"Arabic (Syria)", "ar-SY", Voices({"ar-SY-LaithNeural"}), Voices({"ar-SY-AmanyNeural"})},
        {"Arabic (United Arab Emirates)", "ar-AE", Voices({"ar-AE-HamdanNeural"}), Voices({"ar-AE-FatimaNeural"})},
        {"Bulgarian (Bulgaria)", "bg-BG", Voices({"bg-BG-BorislavNeural"}), Voices({"bg-BG-KalinaNeural"})},
        {"Catalan (Spain)", "ca-ES", {}, {}},
        {"Chinese (Cantonese, Traditional)", "zh-HK", Voices({"zh-HK-WanLungNeural"}),
         Voices({"zh-HK-HiuGaaiNeural", "zh-HK-HiuMaanNeural"})},
        {"Chinese (Mandarin, Simplified)", "zh-CN",
         Voices({"zh-CN-YunxiNeural", "zh-CN-YunjianNeural", "zh-CN-YunyangNeural", "zh-CN-YunfengNeural",
                 "zh-CN-YunhaoNeural", "zh-CN-YunjieNeural", "zh-CN-YunxiaNeural", "zh-CN-YunyeNeural",
                 "zh-CN-YunzeNeural", "zh-CN-YunyiMultilingualNeural"}),
         Voices({"zh-CN-XiaoxiaoNeural", "zh-CN-XiaoyiNeural", "zh-CN-XiaochenNeural", "zh-CN-XiaohanNeural",
                 "zh-CN-XiaomengNeural", "zh-CN-XiaomoNeural", "zh-CN-XiaoqiuNeural", "zh-CN-XiaoruiNeural",
                 "zh-CN-XiaoshuangNeural", "zh-CN-XiaoxuanNeural", "zh-CN-XiaoyanNeural", "zh-CN-XiaoyouNeural",
                 "zh-CN-XiaozhenNeural", "zh-CN-XiaorouNeural", "zh-CN-XiaoxiaoDialectsNeural",
                 "zh-CN-XiaoxiaoMultilingualNeural"})},
        {"Chinese (Taiwanese Mandarin)", "zh-TW", {}, {}},
        {"Croatian (Croatia)", "hr-HR", Voices({"hr-HR-SreckoNeural"}), Voices({"hr-HR-GabrijelaNeural"})},
        {"Czech (Czech Republic)", "cs-CZ", {}, {}},
        {"Danish (Denmark)", "da-DK", Voices({"da-DK-JeppeNeural"}), Voices({"da-DK-ChristelNeural"})},
        {"Dutch (Netherlands)", "nl-NL", Voices({"nl-NL-MaartenNeural"}),
         Voices({"nl-NL-ColetteNeural", "nl-NL-FennaNeural"})},
        {"English (Australia)", "en-AU",
         Voices({"en-AU-WilliamNeural", "en-AU-DarrenNeural", "en-AU-DuncanNeural", "en-AU-KenNeural",
                 "en-AU-NeilNeural", "en-AU-TimNeural"}),
         Voices({"en-AU-NatashaNeural", "en-AU-AnnetteNeural", "en-AU-CarlyNeural", "en-AU-ElsieNeural",
                 "en-AU-FreyaNeural", "en-AU-JoanneNeural", "en-AU-KimNeural", "en-AU-TinaNeural"})},
        {"English (Canada)", "en-CA", Voices({"en-CA-LiamNeural"}), Voices({"en-CA-ClaraNeural"})},
        {"English (Ghana)", "en-GH", {}, {}},
        {"English (Hong Kong)", "en-HK", {}, {}},
        {"English (India)", "en-IN", Voices({"en-IN-PrabhatNeural"}), Voices({"en-IN-NeerjaNeural"})},
        {"English (Ireland)", "en-IE", Voices({"en-IE-ConnorNeural"}), Voices({"en-IE-EmilyNeural"})},
        {"English (Kenya)", "en-KE", Voices({"en-KE-ChilembaNeural"}), Voices({"en-KE-AsiliaNeural"})},
        {"English (New Zealand)", "en-NZ", Voices({"en-NZ-MitchellNeural"}), Voices({"en-NZ-MollyNeural"})},
        {"English (Nigeria)", "en-NG", Voices({"en-NG-AbeoNeural"}), Voices({"en-NG-EzinneNeural"})},
        {"English (Philippines)", "en-PH", Voices({"en-PH-JamesNeural"}), Voices({"en-PH-RosaNeural"})},
        {"English (Singapore)", "en-SG", Voices({"en-SG-WayneNeural"}), Voices({"en-SG-LunaNeural"})},
        {"English (South Africa)", "en-ZA", Voices({"en-ZA-LukeNeural"}), Voices({"en-ZA-LeahNeural"})},
        {"English (Tanzania)", "en-TZ", Voices({"en-TZ-ElimuNeural"}), Voices({"en-TZ-ImaniNeural"})},
        {"English (United Kingdom)", "en-GB",
         Voices({"en-GB-RyanNeural", "en-GB-AlfieNeural", "en-GB-ElliotNeural", "en-GB-EthanNeural", "en-GB-NoahNeural",
                 "en-GB-OliverNeural", "en-GB-ThomasNeural"}),
         Voices({"en-GB-SoniaNeural", "en-GB-LibbyNeural", "en-GB-AbbiNeural", "en-GB-BellaNeural",
                 "en-GB-HollieNeural", "en-GB-MaisieNeural", "en-GB-OliviaNeural"})},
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
        {"Filipino (Philippines)", "fil-PH", Voices({"fil-PH-AngeloNeural"}), Voices({"fil-PH-BlessicaNeural"})},
        {"Finnish (Finland)", "fi-FI", Voices({"fi-FI-HarriNeural"}),
         Voices({"fi-FI-NooraNeural", "fi-FI-SelmaNeural"})},
        {"French (Canada)", "fr-CA", Voices({"fr-CA-JeanNeural", "fr-CA-AntoineNeural", "fr-CA-ThierryNeural"}),
         Voices({"fr-CA-SylvieNeural"})},
        {"French (France)", "fr-FR",
         Voices({"fr-FR-HenriNeural", "fr-FR-AlainNeural", "fr-FR-ClaudeNeural", "fr-FR-JeromeNeural",
                 "fr-FR-MauriceNeural", "fr-FR-YvesNeural", "fr-FR-RemyMultilingualNeural"}),
         Voices({"fr-FR-DeniseNeural", "fr-FR-BrigitteNeural", "fr-FR-CelesteNeural", "fr-FR-CoralieNeural",
                 "fr-FR-EloiseNeural", "fr-FR-JacquelineNeural", "fr-FR-JosephineNeural", "fr-FR-YvetteNeural",
                 "fr-FR-VivienneMultilingualNeural", "fr-FR-Female10Neural"})},
        {"French (Switzerland)", "fr-CH", Voices({"fr-CH-FabriceNeural"}), Voices({"fr-CH-ArianeNeural"})},
        {"German (Austria)", "de-AT", Voices({"de-AT-JonasNeural"}), Voices({"de-AT-IngridNeural"})},
        {"German (Germany)", "de-DE",
         Voices({"de-DE-ConradNeural", "de-DE-BerndNeural", "de-DE-ChristophNeural", "de-DE-KasperNeural",
                 "de-DE-KillianNeural", "de-DE-KlausNeural", "de-DE-RalfNeural", "de-DE-FlorianMultilingualNeural"}),
         Voices({"de-DE-KatjaNeural", "de-DE-AmalaNeural", "de-DE-ElkeNeural", "de-DE-GiselaNeural",
                 "de-DE-KlarissaNeural", "de-DE-LouisaNeural", "de-DE-MajaNeural", "de-DE-SeraphinaNeural",
                 "de-DE-TanjaNeural", "de-DE-SeraphinaMultilingualNeural"})},
        {"Greek (Greece)", "el-GR", Voices({"el-GR-NestorasNeural"}), Voices({"el-GR-AthinaNeural"})},
        {"Gujarati (Indian)", "gu-IN", {}, {}},
        {"Hindi (India)", "hi-IN", Voices({"hi-IN-MadhurNeural"}), Voices({"hi-IN-SwaraNeural"})},
        {"Hungarian (Hungary)", "hu-HU", Voices({"hu-HU-TamasNeural"}), Voices({"hu-HU-NoemiNeural"})},
        {"Indonesian (Indonesia)", "id-ID", Voices({"id-ID-ArdiNeural"}), Voices({"id-ID-GadisNeural"})},
        {"Irish(Ireland)", "ga-IE", {}, {}},
        {"Italian (Italy)", "it-IT",
         Voices({"it-IT-DiegoNeural", "it-IT-BenignoNeural", "it-IT-CalimeroNeural", "it-IT-CataldoNeural",
                 "it-IT-GianniNeural", "it-IT-GiuseppeNeural", "it-IT-LisandroNeural", "it-IT-RinaldoNeural"}),
         Voices({"it-IT-ElsaNeural", "it-IT-IsabellaNeural", "it-IT-FabiolaNeural", "it-IT-FiammaNeural",
                 "it-IT-ImeldaNeural", "it-IT-IrmaNeural", "it-IT-PalmiraNeural", "it-IT-PierinaNeural"})},
        {"Japanese (Japan)", "ja-JP", Voices({"ja-JP-KeitaNeural", "ja-JP-DaichiNeural", "ja-JP-NaokiNeural"}),
         Voices({"ja-JP-NanamiNeural", "ja-JP-AoiNeural", "ja-JP-MayuNeural", "ja-JP-ShioriNeural"})},
        {"Korean (Korea)", "ko-KR",
         Voices({"ko-KR-InJoonNeural", "ko-KR-BongJinNeural", "ko-KR-GookMinNeural", "ko-KR-HyunsuNeural"}),
         Voices({"ko-KR-SunHiNeural", "ko-KR-JiMinNeural", "ko-KR-SeoHyeonNeural", "ko-KR-SoonBokNeural",
                 "ko-KR-YuJinNeural"})},
        {"Latvian (Latvia)", "lv-LV", Voices({"lv-LV-NilsNeural"}), Voices({"lv-LV-EveritaNeural"})},
        {"Lithuanian (Lithuania)", "lt-LT", Voices({"lt-LT-LeonasNeural"}), Voices({"lt-LT-OnaNeural"})},
        {"Malay(Malaysia)", "ms-MY", {}, {}},
        {"Maltese(Malta)", "mt-MT", {}, {}},
        {"Marathi (India)", "mr-IN", Voices({"mr-IN-ManoharNeural"}), Voices({"mr-IN-AarohiNeural"})},
        {"Norwegian (Bokmål, Norway)", "nb-NO", {}, {}},
        {"Polish (Poland)", "pl-PL", Voices({"pl-PL-MarekNeural"}),
         Voices({"pl-PL-AgnieszkaNeural", "pl-PL-ZofiaNeural"})},
        {"Portuguese (Brazil)", "pt-BR",
         Voices({"pt-BR-AntonioNeural", "pt-BR-DonatoNeural", "pt-BR-FabioNeural", "pt-BR-HumbertoNeural",
                 "pt-BR-JulioNeural", "pt-BR-NicolauNeural", "pt-BR-ValerioNeural"}),
         Voices({"pt-BR-FranciscaNeural", "pt-BR-BrendaNeural", "pt-BR-ElzaNeural", "pt-BR-GiovannaNeural",
                 "pt-BR-LeilaNeural", "pt-BR-LeticiaNeural", "pt-BR-ManuelaNeural", "pt-BR-ThalitaNeural",
                 "pt-BR-YaraNeural"})},
        {"Portuguese (Portugal)", "pt-PT", Voices({"pt-PT-DuarteNeural"}),
         Voices({"pt-PT-FernandaNeural", "pt-PT-RaquelNeural"})},
        {"Romanian (Romania)", "ro-RO", Voices({"ro-RO-EmilNeural"}), Voices({"ro-RO-AlinaNeural"})},
        {"Russian (Russia)", "ru-RU", Voices({"ru-RU-DmitryNeural"}),
         Voices({"ru-RU-SvetlanaNeural", "ru-RU-DariyaNeural"})},
        {"Slovak (Slovakia)", "sk-SK", Voices({"sk-SK-LukasNeural"}), Voices({"sk-SK-ViktoriaNeural"})},
        {"Slovenian (Slovenia)", "sl-SI", Voices({"sl-SI-RokNeural"}), Voices({"sl-SI-PetraNeural"})},
        {"Spanish (Argentina)", "es-AR", Voices({"es-AR-TomasNeural"}), Voices({"es-AR-ElenaNeural"})},
        {"Spanish (Bolivia)", "es-BO", Voices({"es-BO-MarceloNeural"}), Voices({"es-BO-SofiaNeural"})},
        {"Spanish (Chile)", "es-CL", Voices({"es-CL-LorenzoNeural"}), Voices({"es-CL-CatalinaNeural"})},
        {"Spanish (Colombia)", "es-CO", Voices({"es-CO-GonzaloNeural"}), Voices({"es-CO-SalomeNeural"})},
        {"Spanish (Costa Rica)", "es-CR", Voices({"es-CR-JuanNeural"}), Voices({"es-CR-MariaNeural"})},
        {"Spanish (Cuba)", "es-CU", Voices({"es-CU-ManuelNeural"}), Voices({"es-CU-BelkysNeural"})},
        {"Spanish (Dominican Republic)", "es-DO", Voices({"es-DO-EmilioNeural"}), Voices({"es-DO-RamonaNeural"})},
        {"Spanish (Ecuador)", "es-EC", Voices({"es-EC-LuisNeural"}), Voices({"es-EC-AndreaNeural"})},
        {"Spanish (El Salvador)", "es-SV", Voices({"es-SV-RodrigoNeural"}), Voices({"es-SV-LorenaNeural"})},
        {"Spanish (Equatorial Guinea)", "es-GQ", Voices({"es-GQ-JavierNeural"}), Voices({"es-GQ-TeresaNeural"})},
        {"Spanish (Guatemala)", "es-GT", Voices({"es-GT-AndresNeural"}), Voices({"es-GT-MartaNeural"})},
        {"Spanish (Honduras)", "es-HN", Voices({"es-HN-CarlosNeural"}), Voices({"es-HN-KarlaNeural"})},
        {"Spanish (Mexico)", "es-MX",
         Voices({"es-MX-JorgeNeural", "es-MX-CecilioNeural", "es-MX-GerardoNeural", "es-MX-LibertoNeural",
                 "es-MX-LucianoNeural", "es-MX-PelayoNeural", "es-MX-YagoNeural"}),
         Voices({"es-MX-DaliaNeural", "es-MX-BeatrizNeural", "es-MX-CandelaNeural", "es-MX-CarlotaNeural",
                 "es-MX-LarissaNeural", "es-MX-MarinaNeural", "es-MX-NuriaNeural", "es-MX-RenataNeural"})},
        {"Spanish (Nicaragua)", "es-NI", Voices({"es-NI-FedericoNeural"}), Voices({"es-NI-YolandaNeural"})},
        {"Spanish (Panama)", "es-PA", Voices({"es-PA-RobertoNeural"}), Voices({"es-PA-MargaritaNeural"})},
        {"Spanish (Paraguay)", "es-PY", Voices({"es-PY-MarioNeural"}), Voices({"es-PY-TaniaNeural"})},
        {"Spanish (Peru)", "es-PE", Voices({"es-PE-AlexNeural"}), Voices({"es-PE-CamilaNeural"})},
        {"Spanish (Puerto Rico)", "es-PR", Voices({"es-PR-VictorNeural"}), Voices({"es-PR-KarinaNeural"})},
        {"Spanish (Spain)", "es-ES",
         Voices({"es-ES-AlvaroNeural", "es-ES-ArnauNeural", "es-ES-DarioNeural", "es-ES-EliasNeural", "es-ES-NilNeural",
                 "es-ES-SaulNeural", "es-ES-TeoNeural"}),
         Voices({"es-ES-ElviraNeural", "es-ES-AbrilNeural", "es-ES-EstrellaNeural", "es-ES-IreneNeural",
                 "es-ES-LaiaNeural", "es-ES-LiaNeural", "es-ES-TrianaNeural", "es-ES-VeraNeural",
                 "es-ES-XimenaNeural"})},
        {"Spanish (Uruguay)", "es-UY", Voices({"es-UY-MateoNeural"}), Voices({"es-UY-ValentinaNeural"})},
        {"Spanish (USA)", "es-US", {}, {}},
        {"Spanish (Venezuela)", "es-VE", Voices({"es-VE-SebastianNeural"}), Voices({"es-VE-PaolaNeural"})},
        {"Swedish (Sweden)", "sv-SE", Voices({"sv-SE-MattiasNeural"}),
         Voices({"sv-SE-SofieNeural", "sv-SE-HilleviNeural"})},
        {"Tamil (India)", "ta-IN", Voices({"ta-IN-ValluvarNeural"}), Voices({"ta-IN-PallaviNeural"})},
        {"Telugu (India)", "te-IN", Voices({"te-IN-MohanNeural"}), Voices({"te-IN-ShrutiNeural"})},
        {"Thai (Thailand)", "th-TH", Voices({"th-TH-NiwatNeural"}),
         Voices({"th-TH-PremwadeeNeural", "th-TH-AcharaNeural"})},
        {"Turkish (Turkey)", "tr-TR", {}, {}},
        {"Vietnamese (Vietnam)", "vi-VN", Voices({"vi-VN-NamMinhNeural"}), Voices({"vi-VN-HoaiMyNeural"})},
    };
}

}  // namespace

// Gives the whole table by reference, without copying it. The reference stays valid until the
// program's static objects are destroyed, and being const it keeps callers from changing rows that
// the lookups rely on.
const std::vector<Languages::Language>& Languages::SupportedLanguages() {
    // A local static is initialised when control first reaches it, and the language guarantees
    // that concurrent first calls wait for that one initialisation. MakeRows therefore runs once,
    // and later calls just return the finished rows.
    static const std::vector<Language> kRows = MakeRows();
    return kRows;
}

// Finds a row by its exact locale code or by a part of its display name, ignoring case. "EN-us"
// equals the code en-US after lowering and gives the United States row, while "japan" gives ja-JP
// through the name. The row comes back as a copy, voice lists included, so changing it does not
// affect the table.
Languages::Language Languages::FindLanguage(std::string_view languageString) {
    // Without this check an empty search would match the first row by name and come back as ar-BH.
    // A caller has to be ready for the exception, as it differs from the result for an unknown
    // language.
    if (languageString.empty()) throw std::invalid_argument("Invalid language string provided");
    // Lowered once before the loop, since the code comparison needs the same text for each row.
    const std::string wanted = Lower(languageString);
    for (const Language& row : SupportedLanguages()) {
        // The code must match in full, but the name may match in part. A bare "de" equals no code
        // and is found inside "modern" in the first row, so it gives ar-BH; "de-DE" gives the
        // German row. Both tests are made on one row before the next is tried, so an earlier name
        // match wins over a later code match.
        if (Lower(row.locale) == wanted || ContainsIgnoringCase(row.language, languageString)) return row;
    }
    // An unknown language is no error here: the caller gets a row made from empty braces, with
    // nothing from the table in it, and has to check for that before using it.
    return {};
}

// Searches by display name alone and returns the complete row, from which the caller takes the
// locale. Unlike FindLanguage it does not compare codes, so "fr-FR" finds nothing here, whereas
// "French (France)" gives the fr-FR row.
Languages::Language Languages::GetLocale(std::string_view languageString) {
    // Needed for the same reason as in FindLanguage: empty text would otherwise select the first
    // row.
    if (languageString.empty()) throw std::invalid_argument("Invalid language provided");
    for (const Language& row : SupportedLanguages()) {
        // The first name that contains the text wins, so a short text may stop early: "united"
        // gives ar-AE for the United Arab Emirates, while "united states" goes on to en-US.
        if (ContainsIgnoringCase(row.language, languageString)) return row;
    }
    // No name contained the text; as in FindLanguage, this is reported by a blank row and not by
    // an exception.
    return {};
}

// Gives the shared configuration and creates it on first use, so callers need no separate set-up
// call. The slot owns the object through a unique_ptr; callers get a plain reference, must not
// delete it, and must not keep it beyond the life of the object in the slot.
AzureConfig& AzureConfig::Instance() {
    // Bound by reference so that the assignment below fills the slot itself. A unique_ptr could
    // not be copied out of it anyway.
    auto& instance = Slot<std::unique_ptr<AzureConfig>>();
    // Tests the pointer on each call instead of using a one-time flag, so if the slot is found
    // empty again, a new default-made configuration takes its place, without values set on an
    // earlier one.
    if (!instance) instance = std::make_unique<AzureConfig>();
    return *instance;
}

// Puts the address together on each call instead of storing it, so a later change of region shows
// up in the next result.
std::string AzureConfig::endpoint() const {
    // The region becomes the first label of the host, joined by a dot to the configured domain.
    // The region must be filled in beforehand, as an empty one would leave a host that begins with
    // the dot. The result has no path and no closing slash, so whoever sends a request adds its
    // own path, starting with a slash.
    return "https://" + region + "." + Setting("speechServiceDomain", "speech.localhost");
}

}  // namespace atrium::voice
