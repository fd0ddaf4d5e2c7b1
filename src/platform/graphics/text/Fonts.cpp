/*
 * Chooses a font for each character, shapes runs with HarfBuzz and draws glyphs with FreeType into
 * one shared atlas of distance fields. FontFor yields an index into the file table, which Shape
 * and Rasterize take, and the glyph ids from Shape are what Rasterize expects. The single Library
 * instance keeps the opened fonts and drawn glyphs. Icons travel as ordinary characters, whose
 * range FontFor sends to the icon font.
 */
#include "platform/graphics/text/Fonts.h"

#include <ft2build.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/graphics/text/DistanceField.h"

namespace atrium::graphics::fonts {
namespace {

constexpr std::string_view kFontFolder = "/usr/share/fonts/";
/// Each weight upright and italic, then the icons, then the fallbacks in the order they are tried.
constexpr std::array kFontFiles = {
    "opentype/inter/Inter-Regular.otf",
    "opentype/inter/Inter-Italic.otf",
    "opentype/inter/Inter-Medium.otf",
    "opentype/inter/Inter-MediumItalic.otf",
    "opentype/inter/Inter-Bold.otf",
    "opentype/inter/Inter-BoldItalic.otf",
    "truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
    "truetype/noto/NotoSans-Regular.ttf",
    "truetype/noto/NotoSansArabic-Regular.ttf",
    "truetype/noto/NotoSansHebrew-Regular.ttf",
    "truetype/noto/NotoSansDevanagari-Regular.ttf",
    "truetype/noto/NotoSansBengali-Regular.ttf",
    "truetype/noto/NotoSansTamil-Regular.ttf",
    "truetype/noto/NotoSansThai-Regular.ttf",
    "truetype/noto/NotoSansArmenian-Regular.ttf",
    "truetype/noto/NotoSansGeorgian-Regular.ttf",
    "truetype/noto/NotoSansSymbols-Regular.ttf",
    "truetype/noto/NotoSansSymbols2-Regular.ttf",
    "truetype/noto/NotoSansMath-Regular.ttf",
    "opentype/noto/NotoSansCJK-Regular.ttc",
};
// An index into the table above: lower ones are main fonts, higher ones fallbacks. It must move if
// a weight is added.
constexpr uint16_t kIconFont = 6;
constexpr char32_t kFirstIcon = 0xF001, kLastIcon = 0xF8FF;

constexpr int kUnitsPerEm = 4096;
constexpr int kTexelsPerEm = 64, kSpread = 8, kOversampling = 3;
constexpr int kAtlasWidth = 2048, kFirstAtlasHeight = 512, kMaxAtlasHeight = 8192;

class Library {
public:
    /// Never freed: glyphs may be asked for until the process ends.
    static Library& Get() {
        static Library& library = *new Library;
        return library;
    }

    hb_font_t* Shaper(uint16_t font) {
        if (!_shapers[font]) {
            hb_blob_t* file = hb_blob_create_from_file(_path(font).c_str());
            // Only the main and icon fonts are reported. A missing fallback becomes an empty face
            // that has no characters, so FontFor passes over it.
            if (font <= kIconFont && hb_blob_get_length(file) == 0) Log::Error("The font {} is missing", _path(font));
            hb_face_t* face = hb_face_create(file, 0);
            _shapers[font] = hb_font_create(face);
            hb_font_set_scale(_shapers[font], kUnitsPerEm, kUnitsPerEm);
            hb_face_destroy(face);
            hb_blob_destroy(file);
        }
        return _shapers[font];
    }

    bool Has(uint16_t font, char32_t character) {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(Shaper(font), character, &glyph);
    }

    // The entry is made before the glyph is loaded, so one that draws nothing or fails stays empty
    // and isn't tried again. The references stay valid as the cache grows, since an unordered_map
    // doesn't move its elements.
    const AtlasGlyph& Glyph(uint16_t font, uint32_t glyph) {
        auto [entry, isNew] = _glyphs.try_emplace(uint64_t(font) << 32 | glyph);
        if (FT_Outline* outline = isNew ? _outline(font, glyph) : nullptr) entry->second = _pack(*outline);
        return entry->second;
    }

    // The pointer stays the same for good. Growth replaces the contents of the texture, so whoever
    // holds it sees the taller one.
    const std::shared_ptr<Texture> atlas = std::make_shared<Texture>(_atlasLayout(kFirstAtlasHeight));

private:
    static std::string _path(uint16_t font) { return std::string(kFontFolder) + kFontFiles[font]; }
    static TextureLayout _atlasLayout(int height) { return {kAtlasWidth, height, PixelFormat::Red}; }

    // Null when loading fails or the glyph has no points, as with a space. The outline lies in the
    // face's glyph slot and lasts only until the next load from that face.
    FT_Outline* _outline(uint16_t font, uint32_t glyph) {
        if (!_freeType && FT_Init_FreeType(&_freeType) != 0) return nullptr;
        FT_Face& face = _faces[font];
        if (!face) {
            if (FT_New_Face(_freeType, _path(font).c_str(), 0, &face) != 0) return nullptr;
            FT_Set_Pixel_Sizes(face, 0, kTexelsPerEm * kOversampling);
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
        return face->glyph->outline.n_points > 0 ? &face->glyph->outline : nullptr;
    }

    AtlasGlyph _pack(FT_Outline& outline) {
        constexpr int kTexel = 64 * kOversampling;  // in FreeType's 64ths of a pixel
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        auto texelAt = [](FT_Pos position) { return FloorToInt(float(position) / kTexel); };
        // Whole texels around the outline, plus the spread on each side for the field to fade out
        // in. With xMin 100 and xMax 5000, left is 0 - 8 = -8 and width is 26 + 1 + 8 + 8 = 43.
        int left = texelAt(box.xMin) - kSpread, bottom = texelAt(box.yMin) - kSpread;
        int width = texelAt(box.xMax) + 1 + kSpread - left, height = texelAt(box.yMax) + 1 + kSpread - bottom;
        if (!_makeRoom(width, height)) return {};

        Bytes coverage(size_t(width) * height * kOversampling * kOversampling);
        // The negative pitch puts the bottom row first, so rows rise with y as they do in the
        // outline and in the packed area.
        FT_Bitmap bitmap{.rows = unsigned(height * kOversampling),
                         .width = unsigned(width * kOversampling),
                         .pitch = -width * kOversampling,
                         .buffer = coverage.data(),
                         .num_grays = 256,
                         .pixel_mode = FT_PIXEL_MODE_GRAY};
        // Brings the lower left corner of the padded box to the origin, where the bitmap begins.
        // This changes the outline in the glyph slot itself.
        FT_Outline_Translate(&outline, -left * kTexel, -bottom * kTexel);
        FT_Outline_Get_Bitmap(_freeType, &outline, &bitmap);
        Bytes field = DistanceField(coverage, width, height, kOversampling, kSpread);

        // Taken only after _makeRoom, which may replace the texture's pixels.
        std::span<uint8_t> texels = atlas->EditPixels();
        for (int y = 0; y < height; ++y) {
            std::copy_n(&field[size_t(y) * width], width, &texels[size_t(_shelfY + y) * kAtlasWidth + _shelfX]);
        }
        auto ems = [](int count) { return float(count) / kTexelsPerEm; };
        // Neither ems nor texels depend on the atlas height, so glyphs packed earlier stay right
        // when it grows.
        AtlasGlyph packed{{ems(left), ems(bottom), ems(width), ems(height)},
                          {float(_shelfX), float(_shelfY), float(width), float(height)}};
        _shelfX += width;
        _shelfHeight = std::max(_shelfHeight, height);
        return packed;
    }

    // Glyphs fill shelves from left to right. At x 2030 a width of 43 would pass 2048, so a new
    // shelf starts beyond the tallest glyph of the last. On false, the glyph is cached as empty.
    bool _makeRoom(int width, int height) {
        if (_shelfX + width > kAtlasWidth) {
            _shelfY += std::exchange(_shelfHeight, 0);
            _shelfX = 0;
        }
        if (width > kAtlasWidth || _shelfY + height > kMaxAtlasHeight) return false;
        while (_shelfY + height > atlas->Height()) {
            Texture taller(_atlasLayout(atlas->Height() * 2));
            // Both textures are equally wide, so a plain copy keeps each packed glyph at its
            // place.
            std::ranges::copy(atlas->Pixels(), taller.EditPixels().begin());
            *atlas = std::move(taller);
        }
        return true;
    }

    std::array<hb_font_t*, kFontFiles.size()> _shapers = {};
    std::array<FT_Face, kFontFiles.size()> _faces = {};
    FT_Library _freeType = nullptr;
    std::unordered_map<uint64_t, AtlasGlyph> _glyphs;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

// Built once, from the glyph names in the icon font itself. If two characters share a name,
// emplace keeps the lower one. Without the font the map is empty.
const std::map<std::string, char32_t, std::less<>>& IconsByName() {
    static const auto icons = [] {
        std::map<std::string, char32_t, std::less<>> byName;
        hb_font_t* font = Library::Get().Shaper(kIconFont);
        for (char32_t character = kFirstIcon; character <= kLastIcon; ++character) {
            hb_codepoint_t glyph = 0;
            char name[64];
            if (hb_font_get_nominal_glyph(font, character, &glyph) &&
                hb_font_get_glyph_name(font, glyph, name, sizeof name)) {
                byName.emplace(name, character);
            }
        }
        return byName;
    }();
    return icons;
}

}  // namespace

uint16_t FontFor(char32_t character, FontWeight weight, bool italic) {
    Library& library = Library::Get();
    // Two fonts to a weight: weight 1 in italic gives 1 * 2 + 1 = 3, the fourth file.
    auto main = uint16_t(std::clamp(int(weight), 0, int(FontWeight::Bold)) * 2 + italic);
    if (character < 0x80) return main;
    // Decided before the main font is asked, which might have glyphs of its own in this range.
    if (character >= kFirstIcon && character <= kLastIcon) return kIconFont;
    if (library.Has(main, character)) return main;
    for (size_t font = kIconFont + 1; font < kFontFiles.size(); ++font) {
        if (library.Has(uint16_t(font), character)) return uint16_t(font);
    }
    return main;
}

// FontFor gives spaces to the main font, which would cut a run in a fallback font at each word.
// Next to the main and icon fonts the answer is false, and nothing is looked up.
bool FollowsItsNeighbour(char32_t character, uint16_t neighboursFont) {
    if (neighboursFont <= kIconFont) return false;
    bool isMark = hb_unicode_script(hb_unicode_funcs_get_default(), character) == HB_SCRIPT_INHERITED;
    return (character == ' ' || isMark) && Library::Get().Has(neighboursFont, character);
}

ShapedRun Shape(uint16_t font, std::u32string_view run) {
    std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> owner(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_t* buffer = owner.get();
    // Each cluster starts as an index into the run, which ShapedGlyph::character then holds.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.data()), int(run.size()), 0, -1);
    // Sets one direction and one script for the whole buffer, so a run shouldn't mix them.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(Library::Get().Shaper(font), buffer, nullptr, 0);

    ShapedRun shaped{.isRightToLeft = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL};
    // HarfBuzz leaves right-to-left glyphs in visual order, so the first one read comes last until
    // this.
    if (shaped.isRightToLeft) hb_buffer_reverse(buffer);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
    shaped.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds the glyph's id. An advance of 2048 becomes 0.5 em.
        shaped.glyphs.push_back({infos[i].codepoint, infos[i].cluster, float(places[i].x_advance) / kUnitsPerEm,
                                 Vec2(places[i].x_offset, places[i].y_offset) / float(kUnitsPerEm)});
    }
    return shaped;
}

const AtlasGlyph& Rasterize(uint16_t font, uint32_t glyph) {
    return Library::Get().Glyph(font, glyph);
}

const std::shared_ptr<Texture>& Atlas() {
    return Library::Get().atlas;
}

}  // namespace atrium::graphics::fonts

namespace atrium::graphics {

std::string Icon(std::string_view name) {
    auto found = fonts::IconsByName().find(name);
    if (found != fonts::IconsByName().end()) return FromCodePoints({&found->second, 1});
    Log::Warning("There is no icon named \"{}\"", name);
    return "?";
}

bool HasIcon(std::string_view name) {
    return fonts::IconsByName().contains(name);
}

}  // namespace atrium::graphics
