// The product files that the content tools write from the catalogue's goods: whatever names, descriptions, files and
// tags the goods have, a row reads back, as a reader of semicolon-separated files takes it, into its 26 columns
// with each value as it was.
//
// The input is blocks: the good's uid, name, description and category, the variant's uid, name, colour, texture and
// picture, the package's uid, name and file, and the tags.

#include "people/editor/products/ProductImportObject.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

/// Splits a row as such files are read: a field that begins with a quote runs to the quote that is not doubled, and
/// a quote elsewhere is only a quote. Nothing for a row that does not read.
std::optional<std::vector<std::string>> Columns(std::string_view row) {
    std::vector<std::string> columns(1);
    size_t at = 0;
    while (true) {
        if (at < row.size() && row[at] == '"') {
            for (++at;; ++at) {
                if (at >= row.size()) return std::nullopt;
                if (row[at] != '"') {
                    columns.back() += row[at];
                } else if (at + 1 < row.size() && row[at + 1] == '"') {
                    columns.back() += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            if (at < row.size() && row[at] != ';') return std::nullopt;
        } else {
            while (at < row.size() && row[at] != ';') {
                if (row[at] == '\n' || row[at] == '\r') return std::nullopt;
                columns.back() += row[at++];
            }
        }
        if (at >= row.size()) return columns;
        ++at;
        columns.emplace_back();
    }
}

[[noreturn]] void Fail(std::string_view what, std::string_view row) {
    fmt::print(stderr, "{}:\n  {}\n", what, row);
    std::abort();
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    static test::Stage stage;
    fuzz::WriteSeeds([](auto write) {
        Bytes input;
        for (std::string_view field :
             {"good-1", "Bob", "A bob; short", "Haircut", "variant-1", "Bob, \"dark\"", "#332211", "bob.png",
              "bob_display.png", "package-1", "Bob", "Haircuts/Haircut_Bob.fbx", "hair,\"short\""}) {
            input.push_back(uint8_t(field.size()));
            input.insert(input.end(), field.begin(), field.end());
        }
        write("haircut", input);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    using editor::ProductImportObjectUtil;
    fuzz::Input input(data, size);
    const auto text = [&] { return std::string(AsText(input.Block())); };
    model::VirtualGood good{.uid = text(), .name = text(), .description = text(), .category = text()};
    model::StyleObject variant{.uid = text(), .name = text()};
    variant.variantColor = text();
    variant.variantTexture = text();
    variant.textureName = text();
    model::ModelPackage package{.uid = text(), .name = text(), .file = text()};
    const std::string tags = text();

    const editor::ProductImportObject record =
        ProductImportObjectUtil::ExportProductImportObject(good, variant, package, tags);
    const std::string row = ProductImportObjectUtil::ExportProductImportObjectAsString(record);
    const std::optional<std::vector<std::string>> columns = Columns(row);
    if (!columns) Fail("A product's row does not read", row);
    if (columns->size() != 26) Fail("A product's row does not read as 26 columns", row);
    const std::string_view expected[] = {record.ShopProductUid,
                                         record.ShopProductName,
                                         record.ShopProductDescription,
                                         "0",
                                         tags,
                                         record.ShopProductVendorUid,
                                         record.ShopProductSellerUid,
                                         good.uid,
                                         good.name,
                                         good.description,
                                         tags,
                                         record.VirtualGoodAuthorUid,
                                         record.VirtualGoodVendorUid,
                                         good.category,
                                         "False",
                                         variant.uid,
                                         variant.name,
                                         tags,
                                         variant.variantColor,
                                         variant.variantTexture,
                                         variant.textureName,
                                         package.uid,
                                         "False",
                                         package.name,
                                         package.file,
                                         tags};
    for (size_t i = 0; i < 26; ++i) {
        if ((*columns)[i] != expected[i]) Fail(fmt::format("Column {} of a product's row changed", i), row);
    }
    return 0;
}
