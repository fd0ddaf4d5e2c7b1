#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/model/user/AvatarLook.h"
#include "platform/base/EnumNames.h"

// The avatar goods: a wearable item (a model package), one variant of its look (a style object), and the virtual
// good by which the back end's catalogue sells it. The same records come from the back end, from the style lists
// built into the app, and from the editor's product files. Found items are shared, never copied.
namespace atrium::model {

/// Travels as its number; as text (a good's `category`) it is the name exactly as written here.
enum class StyleObjectCategory { Haircut, HeadWear, EyeWear, Cloth, Lipstick, HairColor, Nailpaint, MakeUp };
ATRIUM_ENUM_NAMES(StyleObjectCategory, Haircut, HeadWear, EyeWear, Cloth, Lipstick, HairColor, Nailpaint, MakeUp)

struct StyleObject {
    std::string uid, name;
    std::vector<std::string> tags;
    StyleObjectCategory category = StyleObjectCategory::Haircut;
    bool isAddable = false;
    std::string thumb;
    std::vector<Shape> shapeElements;
    std::optional<ShaderElements> shaderElements;
    std::string variantColor, variantTexture, motiveTexture, variantPaletteTexture, modelPath, textureName;
    void ListFields(Fields& fields);
};

struct ModelPackage {
    std::string uid, name, file, thumb;
    std::vector<std::string> tags;
    StyleObjectCategory category = StyleObjectCategory::Haircut;
    std::string defaultVariantUid;
    std::shared_ptr<StyleObject> defaultVariant;
    bool isAddable = false;
    void ListFields(Fields& fields);
};

/// One per category, among the app's resources.
struct StyleObjectList {
    std::vector<std::shared_ptr<StyleObject>> objectList;
    std::vector<std::shared_ptr<ModelPackage>> packageList;
    std::string outputDirectory;
    StyleObjectCategory defaultCategory = StyleObjectCategory::Haircut;
    std::shared_ptr<StyleObject> defaultVariant;
    void ListFields(Fields& fields);
};

struct EntityInformation {
    std::string uid, name;
    void ListFields(Fields& fields);
};
struct Author : EntityInformation {};
struct Seller : EntityInformation {};
struct Vendor : EntityInformation {};

struct PriceInformation {
    std::string uid;
    float price = 0;
    void ListFields(Fields& fields);
};

struct ProductInformation {
    std::string uid, name, model;
    void ListFields(Fields& fields);
};

/// The sellable good. The back end may send `variant` and `package` whole, in part, or not at all.
struct VirtualGood {
    std::string uid;
    /// Whole seconds since 1970.
    int32_t lastModified = 0;
    std::string name, description;
    std::vector<std::string> tags;
    std::string productInformationUid, vendorUid, authorUid;
    std::optional<ProductInformation> productInformation;
    std::optional<PriceInformation> priceInformation;
    std::optional<Author> author;
    std::optional<Vendor> vendor;
    /// A `StyleObjectCategory` name.
    std::string category;
    std::string packageUid, variantUid;
    bool customizable = false;
    std::shared_ptr<StyleObject> variant;
    std::shared_ptr<ModelPackage> package;
    void ListFields(Fields& fields);
};

struct ProductListItem {
    std::string uid;
    int32_t lastModified = 0;
    std::string name;
    /// Absent is not empty: a rack's tag filter passes a product that has no tags at all.
    std::optional<std::vector<std::string>> tags;
    void ListFields(Fields& fields);
};

struct ShopProduct : ProductListItem {
    std::string description;
    float price = 0;
    std::string sellerUid;
    std::optional<Seller> seller;
    std::string vendorUid;
    std::optional<Vendor> vendor;
    std::string virtualGoodUid;
    std::shared_ptr<VirtualGood> virtualGood;
    void ListFields(Fields& fields);
};

/// The asset "ShopDataList".
struct ShopDataList {
    std::vector<Vendor> vendors;
    std::vector<Seller> sellers;
    std::vector<Author> authors;
    void ListFields(Fields& fields);
};

/// As a request body it is the object with its one member.
struct UserListEntry {
    std::string uid;
    void ListFields(Fields& fields);
};

/// A user's list on the avatar back end; the inventory is the one of type "inventory", of product ids.
struct UserList {
    std::string uid, type;
    int32_t created = 0, lastModified = 0;
    std::vector<UserListEntry> entries;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
