#pragma once

#include <string>

#include "foundation/model/avatar/StyleObject.h"

namespace atrium::editor {

/// One row of the back end's product import: a shop product, its virtual good, the good's variant and its model
/// package. The fields are the columns, in this order.
struct ProductImportObject {
    std::string ShopProductUid, ShopProductName, ShopProductDescription;
    float ShopProductPrice = 0;
    std::string ShopProductTags, ShopProductVendorUid, ShopProductSellerUid;
    std::string VirtualGoodUid, VirtualGoodName, VirtualGoodDescription, VirtualGoodTags, VirtualGoodAuthorUid,
        VirtualGoodVendorUid, VirtualGoodCategory;
    bool VirtualGoodCustomizable = false;
    std::string VariantUid, VariantName, VariantTags, VariantColor, VariantTexture, VariantDisplayTexture;
    std::string ModelPackageUid;
    bool ModelPackageIsAddable = false;
    std::string ModelPackageName, ModelPackageFile, ModelPackageTags;
};

/// A catalogue good as the content tools hand it on; nothing writes it to a file.
struct VirtualGoodExportObject {
    std::string uid, name, description, vendorUid, authorUid;
    std::vector<std::string> tags;
    std::string category, packageUid, variantUid;
    bool customizable = false;

    static VirtualGoodExportObject From(const model::VirtualGood& good);
};

/// A shop product as the content tools hand it on; its seller stays empty.
struct ProductExportObject {
    std::string uid, name, description;
    float price = 0;
    std::vector<std::string> tags;
    std::string vendorUid, sellerUid, virtualGoodUid;
    VirtualGoodExportObject virtualGood;

    static ProductExportObject From(const model::ShopProduct& product);
};

/// A list of products kept with the content, and its JSON.
struct ProductList {
    std::vector<model::ShopProduct> productList;
    std::string productJson;
};

/// The import file's records: semicolon-separated, one header line and one line per product.
struct ProductImportObjectUtil {
    /// "tempData" stands where the import fills in its own ids; `tags` goes into all four tag columns, quoted.
    static ProductImportObject ExportProductImportObject(const model::VirtualGood& product,
                                                         const model::StyleObject& styleObject,
                                                         const model::ModelPackage& packageObject,
                                                         const std::string& tags);
    /// The 26 column names, each followed by ";".
    static std::string ExportProductImportObjectAllVariablesAsString();
    /// The 26 values joined by ";". A value that holds ";" or a line break or begins with a double quote, or tags that
    /// hold a double quote, is quoted with its inner quotes doubled, so that it stays one column of one line.
    static std::string ExportProductImportObjectAsString(const ProductImportObject& record);
};

}  // namespace atrium::editor
