/*
 * Tests what is built on top of the avatar facade: the shipped style lists, the conversion of
 * older looks, the product catalogue, the inventory and the product export. The first tests work
 * on local data alone. The later ones log in, load VirtualGoods and then use Inventory, whose
 * entries are product ids that VirtualGoods resolves to a category. Several counts depend on the
 * steps before them, so moving a step changes the numbers after it.
 */
#include <gmock/gmock.h>

#include <set>

#include "foundation/core/signals/Signals.h"
#include "foundation/model/avatar/AvatarCatalogue.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "people/avatar_api/convert/AvatarConverter.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "people/avatar_api/styles/BuiltInStyles.h"
#include "people/avatar_api/tests/AvatarApiFixture.h"
#include "people/avatar_api/tools/CsvTool.h"
#include "platform/base/Files.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/scene/Resources.h"
#include "tests/stage/TemporaryFolder.h"

namespace atrium::avatar_api::test {
namespace {

using model::StyleObject;
using Category = model::StyleObjectCategory;

TEST_F(AvatarBackEnd, EveryCategoryShipsOneListOfUniqueIds) {
    // One set serves all the lists, so an id that appears in two categories fails as well as one
    // repeated within a list.
    std::set<std::string> ids;
    ASSERT_EQ(AssetHandler::StyleObjectLists().size(), 8u);
    for (const auto& list : AssetHandler::StyleObjectLists()) {
        EXPECT_FALSE(list->objectList.empty());
        for (const auto& style : list->objectList) {
            EXPECT_FALSE(style->uid.empty());
            EXPECT_TRUE(ids.insert(style->uid).second) << style->name;
        }
    }
    EXPECT_EQ(AssetHandler::FindModelPackage(model::CatalogueIdOf(model::CatalogueHats(), "hat_Cap"))->category,
              Category::HeadWear);
    EXPECT_TRUE(scene::LoadResource<model::ShopDataList>("ShopDataList"));
}

TEST_F(AvatarBackEnd, AVariantMergesOverItsItemsDefault) {
    StyleObject base{.name = "A", .isAddable = true, .shapeElements = {{"a", 1}, {"b", 2}}};
    StyleObject over{.isAddable = false, .shapeElements = {{"b", 5}, {"c", 7}}};
    // The variant wins where it says something: its empty name leaves "A" in place, while its
    // false replaces the true.
    const auto merged = Merge(&base, &over);
    EXPECT_EQ(std::tuple(merged->name, merged->isAddable), std::tuple("A", false));
    // Shape elements are matched by name: b goes from 2 to 5, a stays, and c is added at the end.
    EXPECT_EQ(ToJson(merged->shapeElements), R"([{"n":"a","v":1.0},{"n":"b","v":5.0},{"n":"c","v":7.0}])");
    // The base still has its 2, so merging makes a new object and many variants can share one
    // base.
    EXPECT_EQ(base.shapeElements[1].v, 2);
    EXPECT_EQ(Merge(nullptr, &over)->shapeElements.size(), 2u);
    EXPECT_FALSE(Merge(nullptr, nullptr));

    StyleObject cloth{.category = Category::Cloth};
    // The style names no texture, so the category's default is filled in on the object itself.
    GetMainTexture(cloth);
    EXPECT_EQ(cloth.textureName, "ZA_Cloth_Hats_Default");
    // The style says Cloth but the package is a hat. The good takes its category from the package.
    const auto good = MakeVirtualGood(std::make_shared<StyleObject>(cloth),
                                      AssetHandler::FindModelPackage(model::CatalogueHats().front().id));
    EXPECT_EQ(good.category, "HeadWear");
    // The ids that the app gives sort by when they were made.
    const std::string made = fmt::format("{:x}-", Time::UtcNow().UnixSeconds());
    for (const std::string& id : {good.uid, good.variantUid}) EXPECT_TRUE(id.starts_with(made)) << id;
}

TEST_F(AvatarBackEnd, AWornItemIsFoundByIdFileOrModel) {
    const model::CatalogueItem hat = model::CatalogueHats()[2];
    model::Accessory byModel{.modelName = "Hat_Fedora"};
    const auto style = AssetHandler::ParseAccessory(byModel);
    ASSERT_TRUE(style);
    EXPECT_EQ(std::tuple(style->uid, style->modelPath), std::tuple(std::string(hat.id), std::string("Hat_Fedora")));
    // Empty criteria match nothing; otherwise a style that leaves one of these fields empty would
    // be found by accident.
    EXPECT_FALSE(AssetHandler::FindStyle("", "", ""));
    // The path has the category's folder in front of the file name.
    EXPECT_EQ(ModelPath(*AssetHandler::FindModelPackage(hat.id)), "Hats/Hat_Fedora");

    // A list finds a variant through the package that its file names.
    const auto list = MakeStyleList(Category::HeadWear);
    // The id is unknown, so the file decides: it names the third package, and the answer is that
    // package's default variant.
    EXPECT_EQ(Find(*list, "unknown", "Hat_Fedora", "")->uid, list->packageList[2]->defaultVariantUid);
}

TEST_F(AvatarBackEnd, AnOlderLookIsConvertedOnceAndForAll) {
    model::AvatarPreset look;
    look.uid = "old";
    look.editorVersion = "0.90.1";
    // The blank after the last underscore is what marks an old shirt; a name without it is left
    // alone further down.
    look.body.cloth.emplace().n = "Za_Shirt_ Primary A";
    look.body.shapes = {{"clo_ex_00_breath_i", 30}, {"clo_00_hangin", 20}, {"clo_00_fa", 12}};
    look.head.shaderElements.shaderColorElements = {{"_ColorNails", "#11223344"}, {"_ColorSSS", "#000000FF"}};
    // A package's file holds the hat: it stays.
    look.head.accessoriesList = model::AccessoriesList{.hat = {{.n = "Hat_Cap"}}, .shade = {.n = "Shades_Pilot"}};
    look.head.hairElements.hairString = "Haircut_Bun";
    look.head.beardElements.beardBoolElements = {{"", true}, {"_BeardCheek", true}, {"_BeardChin", true}};

    AvatarConverter::ConvertAvatar(look);
    const std::string once = ToJson(look);
    // Converting again must give the same JSON, so a caller need not know whether a look has been
    // through it. The look is changed in place and also returned.
    EXPECT_EQ(ToJson(AvatarConverter::ConvertAvatar(look)), once);
    EXPECT_EQ(look.body.cloth.value().n, model::kDefaultShirt);
    EXPECT_EQ(look.body.cloth->shaderElements.shaderColorElements[0].c, "#CC213101");
    // All three shapes get new names, but only fat keeps its value: 30 and 20 become 0, and 12
    // stays 12.
    EXPECT_EQ(ToJson(look.body.shapes), R"([{"n":"breath_in","v":0.0},{"n":"hanging","v":0.0},{"n":"fat","v":12.0}])");
    // The nail colour was set by the user's look and stays, while the colour below it is replaced.
    EXPECT_EQ(look.head.shaderElements.shaderColorElements[0].c, "#11223344");
    EXPECT_EQ(look.head.shaderElements.shaderColorElements[1].c, "#781A1A00");
    EXPECT_EQ(look.head.accessoriesList.value().shade.n,
              model::CatalogueIdOf(model::CatalogueShades(), "Shades_Pilot"));
    EXPECT_EQ(look.head.accessoriesList->hat.n, "Hat_Cap");
    EXPECT_EQ(look.head.hairElements.hairString, model::CatalogueIdOf(model::CatalogueHaircuts(), "Haircut_Bun"));
    // Of three elements that were on, only the chin stays on; the one without a name and the cheek
    // are switched off but remain in the list.
    EXPECT_EQ(ToJson(look.head.beardElements.beardBoolElements),
              R"([{"n":"","b":false},{"n":"_BeardCheek","b":false},{"n":"_BeardChin","b":true}])");
    // The id is emptied and the time set to zero, so the result no longer passes for the stored
    // look it came from.
    EXPECT_EQ(std::tuple(look.uid, look.editorVersion, look.lastModified), std::tuple("", "0.98.5", 0));

    model::AvatarPreset blank;
    blank.body.cloth.emplace().n = "Za_Shirt_Primary A";  // no blank after the underscore: not an old shirt
    EXPECT_EQ(AvatarConverter::ConvertAvatar(blank).body.cloth.value().n, "Za_Shirt_Primary A");
    // What an identity leaves out is made, as an old look's empty parts are: the default shirt, and nothing worn.
    model::AvatarPreset identity;
    AvatarConverter::ConvertAvatar(identity);
    EXPECT_EQ(identity.body.cloth.value().n, model::kDefaultShirt);
    EXPECT_EQ(identity.head.accessoriesList.value().hat.n, "");
}

/// Counts the requests of one route.
int CallsTo(const std::vector<net::Request>& requests, std::string_view method, std::string_view route) {
    // The route is compared with the end of the address, so the host does not matter, and a longer
    // route below the same one is not counted.
    return int(std::ranges::count_if(requests, [&](const net::Request& request) {
        return request.method == method && request.url.ends_with(route);
    }));
}

TEST_F(AvatarBackEnd, TheCatalogueIsFetchedOnceAndCompletedFromTheStyleLists) {
    LogIn("user");
    // Both are started before either is awaited, so the second call comes while the first may
    // still be waiting for the back end. They have to share one fetch.
    Task<> first = VirtualGoods::Init(), second = VirtualGoods::Init();
    sim.RunUntil([&] { return first.IsDone() && second.IsDone(); });
    EXPECT_EQ(CallsTo(requests, "GET", "/lists/products"), 1);
    // The category is passed by pointer, and the temporary that owns the string lives until the
    // end of this full expression, long enough for the call. The lower case is deliberate input:
    // other tests ask for "Cloth" and find the same category.
    ASSERT_GE(VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("cloth").get())->size(), 7u);

    const auto hats = *VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("HeadWear").get());
    const std::string a = hats[0]->uid, b = hats[1]->uid;
    // The result follows the list of ids, in its order and with its repeats: b, a, b gives three
    // entries.
    const auto listed = VirtualGoods::GetProductsByIdList({b, a, b}, "");
    EXPECT_EQ(listed->size(), 3u);
    EXPECT_EQ((*listed)[0]->uid + (*listed)[1]->uid + (*listed)[2]->uid, b + a + b);
    // The id exists but is a hat, so the category filter drops it.
    EXPECT_TRUE(VirtualGoods::GetProductsByIdList({a}, "cloth")->empty());
    // The back end sent the package by id alone: the local one, with its file, takes its place.
    EXPECT_EQ(VirtualGoods::GetProductById(a)->virtualGood->package->file, "Hat_Beanie");

    // A product that knows only its variant is no match for a look that names only a package, and back.
    EXPECT_FALSE(VirtualGoods::GetProductByPackageVariantId("", ""));
    const auto shirt = VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("Lipstick").get())->at(0);
    EXPECT_EQ(VirtualGoods::GetProductByPackageVariantId("", shirt->virtualGood->variantUid), shirt);
    EXPECT_EQ(VirtualGoods::GetFinalProductVariant(*shirt->virtualGood)->category, Category::Lipstick);
}

// Gives the test an outer task that it can cancel while AddItem is under way. The id is taken by
// value, so it lives in the coroutine's frame for as long as that does.
Task<> AddAndForget(std::string uid) {
    co_await Inventory::AddItem(std::move(uid));
}

TEST_F(AvatarBackEnd, TheStoreKeepsEachCategoryWithinItsLimitAcrossARestart) {
    LogIn("user");
    sim.Await(VirtualGoods::Init());
    sim.Await(Inventory::Init());
    // This user has no inventory list yet, and Init does not make one, so there are no items to
    // point to.
    EXPECT_FALSE(Inventory::IsInitialized());
    EXPECT_EQ(Inventory::GetItems(), nullptr);
    std::vector<int> sounds;
    core::Signals::Add(model::PLAY_SYSTEM_SOUND, [&](const std::string&, const std::any& sound) {
        sounds.push_back(int(std::any_cast<model::SystemSoundsEnum>(sound)));
    });

    const auto shirts = *VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("Cloth").get());
    int accepted = 0;
    // The callback runs only for an item that was taken. Six shirts fill the category; the seventh
    // is refused and plays the sound.
    for (int i = 0; i < 7; ++i) sim.Await(Inventory::AddItem(shirts[size_t(i)]->uid, [&] { ++accepted; }));
    EXPECT_EQ(accepted, 6);
    EXPECT_EQ(sounds, std::vector{int(model::SystemSoundsEnum::StoreLimitReached)});
    EXPECT_EQ(CallsTo(requests, "PUT", "/lists/user/inventory"), 1);  // the list was made by the first
    // Six PUTs for seven attempts: the refused one is stopped before any write.
    EXPECT_EQ(std::ranges::count_if(requests, [](const net::Request& r) { return r.method == "PUT"; }), 6);

    const auto hat = VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("HeadWear").get())->at(0);
    // The limit counts per category, so a hat still fits beside six shirts.
    sim.Await(Inventory::AddItem(hat->uid, [&] { ++accepted; }));
    Inventory::RemoveItem(shirts[0]->uid);
    // RemoveItem is not awaited, so the simulation runs until the item is gone. Adding earlier
    // could still meet a full category.
    sim.RunUntil([&] { return !Inventory::Contains(shirts[0]->uid); });
    sim.Await(Inventory::AddItem(shirts[6]->uid, [&] { ++accepted; }));
    // Six shirts, the hat, and the shirt that took the freed place make eight.
    EXPECT_EQ(accepted, 8);

    // The one who asked stops waiting while the back end answers: the add goes on, and the list here has the hat.
    Inventory::RemoveItem(hat->uid);
    sim.RunUntil([&] { return !Inventory::Contains(hat->uid); });
    // Cancels only the outer task, before the back end has answered.
    AddAndForget(hat->uid).Cancel();
    EXPECT_TRUE(sim.RunUntil([&] { return Inventory::Contains(hat->uid); }, 5s));

    // A refused read of the lists makes no second list and tells nobody of a success.
    Answer("/lists/user/inventory", 500, R"({"statusCode":500})");
    sim.Await(Inventory::AddItem(hat->uid, [&] { ++accepted; }));
    EXPECT_EQ(accepted, 8);
    // Without this the scripted 500 would also meet the reads after the restart.
    scripted.clear();

    // A newly launched app has to get its inventory from the back end, so what is found below was
    // really saved there.
    Start();
    LogIn("user");
    sim.Await(VirtualGoods::Init());
    sim.Await(Inventory::Init());
    // Shirts 1 to 5 remain from the first six, shirt 6 came later, and the hat makes seven.
    EXPECT_EQ(Inventory::GetItems()->size(), 7u);
    EXPECT_TRUE(Inventory::Contains(shirts[6]->uid) && Inventory::Contains(hat->uid));
}

TEST_F(AvatarBackEnd, APresetBecomesTheInventoryAndLeavesOtherListsAlone) {
    LogIn("host");
    sim.Await(VirtualGoods::Init());
    sim.Await(AvatarApiFacade::UserListAddItemToNewList("wishlist", "someday"));
    // A preset that wears shades and a haircut, wherever the demo's presets put it.
    const std::vector<model::AvatarPreset> presets = sim.Await(AvatarApiFacade::GetPresetsAll()).value().presets;
    // The accessories are optional, so their presence is tested before the shade is read.
    const auto worn = std::ranges::find_if(presets, [](const model::AvatarPreset& each) {
        return each.head.accessoriesList && !each.head.accessoriesList->shade.n.empty() &&
               !each.head.hairElements.n.empty();
    });
    ASSERT_NE(worn, presets.end());
    // A copy, as the presets are const and the hat is about to be changed.
    model::AvatarPreset preset = *worn;
    preset.head.accessoriesList.value().hat = {{.n = model::CatalogueHats()[3].id}};
    int updates = 0;
    Inventory::OnUpdate().Add([&] { ++updates; });
    sim.Await(Inventory::ParsePresetAsync(preset));
    // One update for the whole preset, not one for each item put in.
    EXPECT_EQ(updates, 1);

    std::vector<std::string> categories;
    for (const auto& entry : *Inventory::GetItems())
        categories.push_back(VirtualGoods::GetProductById(entry.uid)->virtualGood->category);
    // The order counts here: hat, shades, haircut, and nothing else may be in the inventory.
    EXPECT_THAT(categories, testing::ElementsAre("HeadWear", "EyeWear", "Haircut"));
    const auto lists = sim.Await(AvatarApiFacade::GetUserListsAll()).value();
    EXPECT_EQ(std::ranges::count(lists, std::string("wishlist"), &model::UserList::type), 1);
}

TEST_F(AvatarBackEnd, TheProductExportIsAHeaderAndALinePerProduct) {
    LogIn("host");
    sim.Await(VirtualGoods::Init());
    TemporaryFolder folder;
    const std::string path = (folder / "products.csv").string();
    // No path has been set, so the text is dropped with a log entry and nothing is thrown.
    CsvTool::AppendText("lost");
    EXPECT_TRUE(app->log.Has("Current path is empty"));

    CsvTool::SetPath(path);
    CsvTool::AppendText("A");
    // The file did not exist, so an empty line was written first and then "A".
    EXPECT_EQ(ReadTextFile(path).value(), "\nA\n");
    // Replaces the two lines from above, which would otherwise spoil the count.
    CsvTool::CreateFile("uid;name;category");
    const auto haircuts = *VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("Haircut").get());
    for (const auto& product : haircuts)
        CsvTool::AppendText(product->uid + ";" + product->name + ";" + product->virtualGood->category);
    // Trim removes the newline after the last product, so Split leaves no empty piece behind it to
    // be counted as a line.
    const std::vector<std::string> lines = Split(Trim(ReadTextFile(path).value()), "\n");
    EXPECT_EQ(lines.size(), haircuts.size() + 1);
    EXPECT_EQ(lines[0], "uid;name;category");
}

}  // namespace
}  // namespace atrium::avatar_api::test
