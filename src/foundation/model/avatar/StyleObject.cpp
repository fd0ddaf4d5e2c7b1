#include "foundation/model/avatar/StyleObject.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void StyleObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, name, tags, category, isAddable, thumb, shapeElements, shaderElements, variantColor,
                  variantTexture, motiveTexture, variantPaletteTexture, modelPath, textureName);
}

void ModelPackage::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, name, file, thumb, tags, category, defaultVariantUid, defaultVariant, isAddable);
}

void StyleObjectList::ListFields(Fields& fields) {
    ATRIUM_FIELDS(objectList, packageList, outputDirectory, defaultCategory, defaultVariant);
}

void EntityInformation::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, name);
}

void PriceInformation::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, price);
}

void ProductInformation::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, name, model);
}

void VirtualGood::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, lastModified, name, description, tags, productInformationUid, vendorUid, authorUid,
                  productInformation, priceInformation, author, vendor, category, packageUid, variantUid, customizable,
                  variant, package);
}

void ProductListItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, lastModified, name, tags);
}

void ShopProduct::ListFields(Fields& fields) {
    ProductListItem::ListFields(fields);
    ATRIUM_FIELDS(description, price, sellerUid, seller, vendorUid, vendor, virtualGoodUid, virtualGood);
}

void ShopDataList::ListFields(Fields& fields) {
    ATRIUM_FIELDS(vendors, sellers, authors);
}

void UserListEntry::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid);
}

void UserList::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, type, created, lastModified, entries);
}

}  // namespace atrium::model
