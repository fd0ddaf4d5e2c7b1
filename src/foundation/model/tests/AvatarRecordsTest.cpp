/*
 * Checks that avatar records read the JSON shapes of the back end, and that the built-in catalogue
 * tables are consistent with each other.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/model/avatar/AvatarCatalogue.h"
#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/avatar/StyleObject.h"
#include "platform/base/Json.h"

namespace atrium::model {
namespace {

TEST(AvatarRecords, ReadTheBackEndsShapes) {
    // The two keys differ by more than case, and `_default` has to come from "_DEFAULT".
    const auto setup = FromJson<AvatarApiSetupResponseData>(R"({"_DEFAULT":{"name":"a"},"default":{"name":"b"}})");
    EXPECT_EQ(setup._default.value().name, "a");

    const auto product = FromJson<ShopProduct>(R"({"uid":"p","virtualGood":{"category":"Cloth","package":{}}})");
    EXPECT_EQ(product.virtualGood->category, "Cloth");
    // An empty object counts as present, a key that is not there as missing.
    EXPECT_TRUE(product.virtualGood->package && !product.virtualGood->variant);

    // 4294967296 is 2 to the 32nd, which must be refused and not wrap to 0.
    EXPECT_THROW(FromJson<UserList>(R"({"created":4294967296})"), ValueError);
    const auto preset = FromJson<AvatarPreset>(R"({"uid":"u","previewUrl":"/p.png","name":"n"})");
    EXPECT_EQ(std::tuple(preset.uid, preset.name), std::tuple("u", "n"));
}

TEST(AvatarCatalogue, IdsAreUniqueAndShapedAlike) {
    // One set for the three tables, so an id may not recur in another table either.
    std::set<std::string> ids;
    for (const auto* table : {&CatalogueHaircuts(), &CatalogueHats(), &CatalogueShades()}) {
        for (const CatalogueItem& item : *table) {
            const std::string id = item.id;
            // Stops the test on a wrong length, since the next line indexes up to 22.
            ASSERT_EQ(id.size(), 35u) << id;
            EXPECT_TRUE(id[8] == '-' && id[13] == '-' && id[22] == '-') << id;
            EXPECT_TRUE(ids.insert(id).second) << id;
        }
    }
    EXPECT_EQ(std::tuple(CatalogueHaircuts().size(), CatalogueHats().size(), CatalogueShades().size()),
              std::tuple(23u, 17u, 11u));
    EXPECT_EQ(CatalogueNames(CatalogueHats(), kRandomHats).size(), 6u);
}

}  // namespace
}  // namespace atrium::model
