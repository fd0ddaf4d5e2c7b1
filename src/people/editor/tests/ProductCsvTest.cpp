#include <gtest/gtest.h>

#include "people/editor/products/ProductImportObject.h"
#include "tests/stage/Stage.h"

namespace atrium::editor {
namespace {

std::vector<std::string> Columns(const std::string& row) {
    // Splits at the separators outside quotes, as the back end's import reads a row.
    std::vector<std::string> columns(1);
    bool quoted = false;
    for (char c : row) {
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) {
            columns.emplace_back();
        } else {
            columns.back() += c;
        }
    }
    return columns;
}

struct Sample {
    model::VirtualGood good{.uid = "good-1", .name = "Bob", .description = "A bob", .category = "Haircut"};
    model::StyleObject variant{.uid = "variant-1", .name = "Bob, dark"};
    model::ModelPackage package{.uid = "package-1", .name = "Bob", .file = "Haircuts/Haircut_Bob.fbx"};
};

TEST(ProductCsv, TheHeaderNamesTwentySixColumnsAndARowFillsThemInOrder) {
    test::Stage stage;
    const std::string header = ProductImportObjectUtil::ExportProductImportObjectAllVariablesAsString();
    EXPECT_TRUE(header.starts_with("ShopProductUid;ShopProductName;"));
    EXPECT_TRUE(header.ends_with("ModelPackageTags;"));
    EXPECT_EQ(std::ranges::count(header, ';'), 26);

    Sample sample;
    sample.good.customizable = true;
    const ProductImportObject record =
        ProductImportObjectUtil::ExportProductImportObject(sample.good, sample.variant, sample.package, "hair,short");
    const std::string row = ProductImportObjectUtil::ExportProductImportObjectAsString(record);
    EXPECT_EQ(std::ranges::count(row, ';'), 25);
    const std::vector<std::string> columns = Columns(row);
    ASSERT_EQ(columns.size(), 26u);
    EXPECT_EQ(columns[0].size(), 36u);  // a new uid
    EXPECT_EQ(columns[1], "Bob, dark");
    EXPECT_EQ(columns[2], "tempData");
    EXPECT_EQ(columns[3], "0");
    for (size_t tags : {4, 10, 17, 25}) EXPECT_EQ(columns[tags], "\"hair,short\"");
    EXPECT_EQ(columns[13], "Haircut");
    EXPECT_EQ(columns[14], "True");
    EXPECT_EQ(columns[18], "");  // a variant without colour
    EXPECT_EQ(columns[22], "False");
    EXPECT_EQ(columns[24], "Haircuts/Haircut_Bob.fbx");

    const ProductImportObject bare =
        ProductImportObjectUtil::ExportProductImportObject(sample.good, sample.variant, sample.package, "");
    EXPECT_EQ(Columns(ProductImportObjectUtil::ExportProductImportObjectAsString(bare))[4], "\"\"");
}

TEST(ProductCsv, AValueThatWouldSplitTheRowIsQuotedAndEveryOtherStaysAsItIs) {
    test::Stage stage;
    struct Case {
        std::string name, tags, nameColumn, tagsColumn;
    };
    const Case cases[] = {
        {"Plain", "a", "Plain", "\"a\""},
        {"Semi;colon", "a;b", "\"Semi;colon\"", "\"a;b\""},
        {"Two\nlines", "a", "\"Two\nlines\"", "\"a\""},
        {"Say \"hi\"", "say \"hi\"", "Say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"x\";y", "b", "\"\"\"x\"\";y\"", "\"b\""},
        // A reader takes a leading quote for a quoted value's.
        {"\"Bob\" dark", "a", "\"\"\"Bob\"\" dark\"", "\"a\""},
    };
    for (const Case& each : cases) {
        Sample sample;
        sample.variant.name = each.name;
        const auto record =
            ProductImportObjectUtil::ExportProductImportObject(sample.good, sample.variant, sample.package, each.tags);
        const std::string row = ProductImportObjectUtil::ExportProductImportObjectAsString(record);
        const std::vector<std::string> columns = Columns(row);
        ASSERT_EQ(columns.size(), 26u) << each.name;
        EXPECT_EQ(columns[1], each.nameColumn) << each.name;
        EXPECT_EQ(columns[4], each.tagsColumn) << each.name;
        EXPECT_EQ(columns[25], each.tagsColumn) << each.name;
    }
}

}  // namespace
}  // namespace atrium::editor
