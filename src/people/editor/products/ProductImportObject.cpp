/*
 * Turns a virtual good, its style object and its model package into one line of
 * semicolon-separated import text. ExportProductImportObject first gathers the values in a record,
 * then ExportProductImportObjectAsString escapes them and joins them in the order of the column
 * table that also gives the header. Tags get their outer quotes when the record is made, so the
 * row writer treats those columns apart from the plain ones. The two From functions stand beside
 * this path and copy catalogue objects into plain export structs. Nothing is kept between calls.
 */
#include "people/editor/products/ProductImportObject.h"

#include <fmt/format.h>

#include "foundation/core/util/StringUtil.h"
#include "platform/base/EnumNames.h"

namespace atrium::editor {

namespace {

constexpr const char* kTempData = "tempData";

// The header takes its order from here, while a row takes its order from the array in
// ExportProductImportObjectAsString. Only the number of entries is compared at compile time, so
// two names swapped here would still build and put values under the wrong headings.
constexpr const char* kColumns[] = {"ShopProductUid",
                                    "ShopProductName",
                                    "ShopProductDescription",
                                    "ShopProductPrice",
                                    "ShopProductTags",
                                    "ShopProductVendorUid",
                                    "ShopProductSellerUid",
                                    "VirtualGoodUid",
                                    "VirtualGoodName",
                                    "VirtualGoodDescription",
                                    "VirtualGoodTags",
                                    "VirtualGoodAuthorUid",
                                    "VirtualGoodVendorUid",
                                    "VirtualGoodCategory",
                                    "VirtualGoodCustomizable",
                                    "VariantUid",
                                    "VariantName",
                                    "VariantTags",
                                    "VariantColor",
                                    "VariantTexture",
                                    "VariantDisplayTexture",
                                    "ModelPackageUid",
                                    "ModelPackageIsAddable",
                                    "ModelPackageName",
                                    "ModelPackageFile",
                                    "ModelPackageTags"};

// Wraps the text in quotes and doubles each quote inside it: a"b becomes "a""b", and empty text
// becomes "". Line breaks and semicolons are copied unchanged, since the outer quotes are what
// protect them.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A comma does not count, as columns end at a semicolon: "red, blue" is left alone and "red;blue"
// is not. Searching byte by byte works for UTF-8 too, because these characters never occur inside
// a multi-byte sequence.
bool SplitsRow(std::string_view text) {
    return text.find_first_of(";\r\n") != std::string_view::npos;
}

/// A plain value: quoted only when it would end its column or its line, or begins with a quote, which a reader would
/// take for the opening of a quoted one.
std::string Value(const std::string& text) {
    // The || binds tighter than the ?:, so either condition leads to quoting. A quote further in
    // does not: 5" heel stays bare, while "Big" hat becomes """Big"" hat".
    return SplitsRow(text) || text.starts_with('"') ? Quoted(text) : text;
}

/// A tag column carries its own pair of quotes: what lies between is quoted once more only when it holds a quote or
/// would split the row, and then within the same pair.
std::string Tags(const std::string& text) {
    // The size test comes first because front() and back() need a non-empty string, and because a
    // lone quote would otherwise count as both ends of a pair. Such text is handled as a plain
    // value.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return Value(text);
    // The outer pair is taken off before escaping, so it is not doubled itself: "say "hi"" becomes
    // "say ""hi""". The inner text must still be raw, since quotes that are already doubled would
    // be doubled again.
    const std::string_view inner = std::string_view(text).substr(1, text.size() - 2);
    return inner.find('"') != std::string_view::npos || SplitsRow(inner) ? Quoted(inner) : text;
}

const char* Bool(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The braces fill the struct by position. Neighbouring fields are strings, so a changed order in
// the struct would still compile and mix them up; note that the vendor comes before the author
// here, the reverse of the import columns.
VirtualGoodExportObject VirtualGoodExportObject::From(const model::VirtualGood& good) {
    return {good.uid,  good.name,     good.description, good.vendorUid,  good.authorUid,
            good.tags, good.category, good.packageUid,  good.variantUid, good.customizable};
}

// Also filled by position. Absent tags become an empty list, so the result no longer tells the two
// apart.
ProductExportObject ProductExportObject::From(const model::ShopProduct& product) {
    ProductExportObject made{product.uid,
                             product.name,
                             product.description,
                             product.price,
                             product.tags.value_or(std::vector<std::string>{}),
                             product.vendorUid,
                             "",
                             product.virtualGoodUid,
                             {}};
    // Without a loaded good the nested object keeps its defaults, although virtualGoodUid above
    // may still name one.
    if (product.virtualGood) made.virtualGood = VirtualGoodExportObject::From(*product.virtualGood);
    return made;
}

ProductImportObject ProductImportObjectUtil::ExportProductImportObject(const model::VirtualGood& product,
                                                                       const model::StyleObject& styleObject,
                                                                       const model::ModelPackage& packageObject,
                                                                       const std::string& tags) {
    // Only the outer quotes are added here; quotes within the tags are escaped when the row is
    // written. Empty tags give "".
    const std::string quotedTags = "\"" + tags + "\"";
    ProductImportObject record;
    // Requested anew for each record, whereas the good, variant and package ids come from the
    // arguments.
    record.ShopProductUid = core::UuidUtil::GetUuid();
    // The shop product is named after the variant, not after the good.
    record.ShopProductName = styleObject.name;
    record.ShopProductDescription = kTempData;
    record.ShopProductPrice = 0;
    record.ShopProductTags = quotedTags;
    record.ShopProductVendorUid = kTempData;
    record.ShopProductSellerUid = kTempData;
    record.VirtualGoodUid = product.uid;
    record.VirtualGoodName = product.name;
    record.VirtualGoodDescription = product.description;
    record.VirtualGoodTags = quotedTags;
    record.VirtualGoodAuthorUid = kTempData;
    record.VirtualGoodVendorUid = kTempData;
    record.VirtualGoodCategory = product.category;
    record.VirtualGoodCustomizable = product.customizable;
    record.VariantUid = styleObject.uid;
    record.VariantName = styleObject.name;
    record.VariantTags = quotedTags;
    record.VariantColor = styleObject.variantColor;
    record.VariantTexture = styleObject.variantTexture;
    // The display texture comes from textureName, a different field from the variantTexture used
    // just above.
    record.VariantDisplayTexture = styleObject.textureName;
    record.ModelPackageUid = packageObject.uid;
    record.ModelPackageIsAddable = packageObject.isAddable;
    record.ModelPackageName = packageObject.name;
    record.ModelPackageFile = packageObject.file;
    record.ModelPackageTags = quotedTags;
    return record;
}

std::string ProductImportObjectUtil::ExportProductImportObjectAllVariablesAsString() {
    std::string header;
    // The trailing separator means that splitting the header at ";" gives 27 parts, the last one
    // empty, against 26 for a row. No line break is added to either.
    for (const char* column : kColumns) header += std::string(column) + ";";
    return header;
}

std::string ProductImportObjectUtil::ExportProductImportObjectAsString(const ProductImportObject& r) {
    // The price is formatted by fmt with a decimal point whatever the locale, so 1.5 gives "1.5"
    // and needs no quoting.
    const std::string values[] = {Value(r.ShopProductUid),
                                  Value(r.ShopProductName),
                                  Value(r.ShopProductDescription),
                                  fmt::format("{}", r.ShopProductPrice),
                                  Tags(r.ShopProductTags),
                                  Value(r.ShopProductVendorUid),
                                  Value(r.ShopProductSellerUid),
                                  Value(r.VirtualGoodUid),
                                  Value(r.VirtualGoodName),
                                  Value(r.VirtualGoodDescription),
                                  Tags(r.VirtualGoodTags),
                                  Value(r.VirtualGoodAuthorUid),
                                  Value(r.VirtualGoodVendorUid),
                                  Value(r.VirtualGoodCategory),
                                  Bool(r.VirtualGoodCustomizable),
                                  Value(r.VariantUid),
                                  Value(r.VariantName),
                                  Tags(r.VariantTags),
                                  Value(r.VariantColor),
                                  Value(r.VariantTexture),
                                  Value(r.VariantDisplayTexture),
                                  Value(r.ModelPackageUid),
                                  Bool(r.ModelPackageIsAddable),
                                  Value(r.ModelPackageName),
                                  Value(r.ModelPackageFile),
                                  Tags(r.ModelPackageTags)};
    // Stops the build when a column is added to only one of the two arrays.
    static_assert(std::size(values) == std::size(kColumns));
    std::string row;
    // The separator goes before each value but the first, so an empty value still holds its place:
    // a, empty, b gives a;;b.
    for (size_t i = 0; i < std::size(values); ++i) row += (i ? ";" : "") + values[i];
    return row;
}

}  // namespace atrium::editor
