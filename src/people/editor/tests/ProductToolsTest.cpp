#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/avatar_api/styles/StyleObjects.h"
#include "people/editor/capture/ScreenShotManager.h"
#include "people/editor/palette/ColorPaletteCreator.h"
#include "people/editor/products/ItemsScreenshotMakerTwoDManager.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/tests/EditorFixture.h"
#include "people/editor/ui/LogInCanvasVr.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Text.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor::test {
namespace {

using avatar_api::VirtualGoods;
using model::StyleObjectCategory;

class ProductTools : public EditorScene {
protected:
    static size_t Loaded(std::string_view name) {
        size_t count = 0;
        for (const Ref<scene::Scene>& scene : scene::LoadedScenes()) count += scene->Name() == name;
        return count;
    }
    /// "Bald" and two haircuts, as a content author would make a short list to try the run on.
    static std::shared_ptr<model::StyleObjectList> ShortHaircutList() {
        auto list = std::make_shared<model::StyleObjectList>(*StyleObjectListHandler::Instance()->haircutList);
        std::vector<std::shared_ptr<model::ModelPackage>> packages;
        for (const auto& package : list->packageList) {
            if (packages.size() < 2 && package->file.find("Bald") == std::string::npos)
                packages.push_back(std::make_shared<model::ModelPackage>(*package));
        }
        auto bald = std::make_shared<model::ModelPackage>(*packages.front());
        bald->name = "Bald";
        bald->file = "Haircuts/Haircut_Bald.fbx";
        bald->thumb = "kept";
        packages.insert(packages.begin(), bald);
        packages[1]->file = "Haircuts/" + packages[1]->file + ".fbx";
        list->packageList = std::move(packages);
        return list;
    }
};

TEST_F(ProductTools, ReturnOnTheHeadsetLoginSignsInOnceAndBringsTheFourScenesOnce) {
    Open("Loader");
    LogInCanvasVr& login = *LogInCanvasVr::Instance();
    // The account is the operator's setting.
    EXPECT_EQ(login.mail, "hana@atrium.example");
    const std::string password = login.password;
    ASSERT_FALSE(password.empty());
    login.password = "wrong";
    app->PressKey(xr::Key::Return);
    sim.Run(1s);
    EXPECT_FALSE(login.errorMessageText->text.empty());
    EXPECT_TRUE(login.loginCanvasObj->IsActiveSelf());

    login.password = password;
    app->PressKey(xr::Key::Return);
    app->PressKey(xr::Key::Return);
    sim.Run(3s);
    EXPECT_EQ(Count("POST /auth/login"), 2u);
    EXPECT_FALSE(login.loginCanvasObj->IsActiveSelf());
    for (const char* name : LogInCanvasVr::kScenes) EXPECT_EQ(Loaded(name), 1u) << name;
    // Once the editor is in, a login brings nothing more.
    app->PressKey(xr::Key::Return);
    sim.Run(2s);
    for (const char* name : LogInCanvasVr::kScenes) EXPECT_EQ(Loaded(name), 1u) << name;
    EXPECT_EQ(scene::FindAll<AppHandler>().size(), 1u);
}

TEST_F(ProductTools, SaveAllPhotographsEachHaircutAndWritesItsRowsAndAPicturesOnlyRunKeepsThem) {
    Open("Loader");
    app->PressKey(xr::Key::Return);
    ASSERT_TRUE(sim.RunUntil([] { return StyleObjectListHandler::Instance() && scene::FindScene("Wardrobe"); }, 10s));
    sim.Run(1s);
    auto& maker = *ItemsScreenshotMakerTwoDManager::Instance();
    StyleObjectListHandler::Instance()->haircutList = ShortHaircutList();
    ExporterPanel& exporter = *scene::FindFirst<ExporterPanel>();
    exporter.ToggleExporterPanel();
    exporter.dropdownCategory->SetValue(int(StyleObjectCategory::Cloth));
    EXPECT_TRUE(exporter.colorPaletteCreator->GetNode().IsActiveSelf());
    const std::filesystem::path data = App::Current().DataFolder();

    // The palette tool, by its own controls: a picture's file, a grid of one row of two, one lipstick per colour.
    exporter.dropdownCategory->SetValue(int(StyleObjectCategory::Lipstick));
    exporter.productNameInputField->SetText("Berry");
    auto lipstick = std::make_shared<model::ModelPackage>();
    lipstick->uid = "lipstick-model";
    lipstick->category = StyleObjectCategory::Lipstick;
    StyleObjectListHandler::Instance()->AddModelPackageToList(lipstick);
    graphics::Image swatches = graphics::Image::Filled(30, 20, kRed);
    swatches.Set(20, 10, kBlue);
    WriteFile(data / "berries.png", swatches.EncodePng());
    ColorPaletteCreator& palette = *exporter.colorPaletteCreator;
    palette.fileField->SetText((data / "berries.png").string());
    palette.selectColorPalettetButton->OnClick();
    ASSERT_TRUE(palette.rawImage->texture);
    EXPECT_EQ(palette.rawImage->texture->Width(), 30);
    palette.rowsField->SetText("1");
    palette.columnsField->SetText("2");
    palette.exportButton->OnClick();
    const std::vector<std::string> colours =
        Split(ReadTextFile(data / "StoreData" / "Lipstick" / "Lipstick_list.csv").value_or(""), "\n");
    ASSERT_GE(colours.size(), 3u);
    EXPECT_NE(colours[1].find("Berry"), std::string::npos);
    EXPECT_NE(colours[1].find("#FF0000FF"), std::string::npos);
    EXPECT_NE(colours[2].find("#0000FFFF"), std::string::npos);

    exporter.dropdownCategory->SetValue(int(StyleObjectCategory::Haircut));
    EXPECT_FALSE(exporter.colorPaletteCreator->GetNode().IsActiveSelf());
    const std::filesystem::path csv = data / "StoreData" / "Haircut_list.csv";

    exporter.saveAllProductButton->OnClick();
    ASSERT_TRUE(sim.RunUntil([&] { return maker.Running().IsDone(); }, 20s));
    const auto& packages = StyleObjectListHandler::Instance()->haircutList->packageList;
    for (const auto& package : packages) {
        const std::string name = std::filesystem::path(package->file).stem().string();
        const auto bytes = ReadFile(data / "Products" / "Haircut" / (name + ".png"));
        ASSERT_TRUE(bytes) << name;
        const graphics::Image picture = graphics::Image::Decode(*bytes);
        EXPECT_EQ(picture.width, 512);
        EXPECT_EQ(picture.height, 512);
    }
    EXPECT_EQ(packages[0]->thumb, "kept");
    EXPECT_EQ(packages[1]->thumb, packages[1]->file.substr(0, packages[1]->file.size() - 4) + ".png");
    EXPECT_FALSE(maker.tempObj);
    const std::string rows = *ReadTextFile(csv);
    const std::vector<std::string> lines = Split(rows, "\n");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::ranges::count(lines[0], ';'), 26);
    EXPECT_TRUE(lines[0].starts_with("ShopProductUid;"));
    for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(std::ranges::count(lines[i], ';'), 25) << i;

    maker.screenshotOnly = true;
    maker.DoAllScreenshots(StyleObjectCategory::Haircut);
    ASSERT_TRUE(sim.RunUntil([&] { return maker.Running().IsDone(); }, 20s));
    EXPECT_EQ(*ReadTextFile(csv), rows);

    // A picture that cannot be written ends the run at once, with its model gone.
    StyleObjectListHandler::Instance()->haircutList->outputDirectory = "../elsewhere";
    maker.DoAllScreenshots(StyleObjectCategory::Haircut);
    ASSERT_TRUE(sim.RunUntil([&] { return maker.Running().IsDone(); }, 5s));
    EXPECT_FALSE(maker.tempObj);
    EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "elsewhere"));
}

/// A rack as the manager sees it.
struct Settings : IVirtualGoodSpawner {
    ProductSource source = ProductSource::Store;
    StyleObjectCategory category = StyleObjectCategory::HeadWear;
    std::vector<std::string> tags, negative;
    FilterTypeEnum mode = FilterTypeEnum::And;
    std::vector<model::ProductListItem> list;
    ProductSource Source() const override { return source; }
    void SetSource(ProductSource value) override { source = value; }
    const std::vector<model::ProductListItem>& CustomProductList() const override { return list; }
    void SetCustomProductList(std::vector<model::ProductListItem> value) override { list = std::move(value); }
    StyleObjectCategory Category() const override { return category; }
    void SetCategory(StyleObjectCategory value) override { category = value; }
    const std::vector<std::string>& Tags() const override { return tags; }
    void SetTags(std::vector<std::string> value) override { tags = std::move(value); }
    const std::vector<std::string>& NegativeFilterTags() const override { return negative; }
    void SetNegativeFilterTags(std::vector<std::string> value) override { negative = std::move(value); }
    FilterTypeEnum TagFilterMode() const override { return mode; }
    void SetTagFilterMode(FilterTypeEnum value) override { mode = value; }
    bool IsActive() const override { return true; }
    void Dispose() override {}
    void Init(const std::vector<std::shared_ptr<model::ShopProduct>>*, bool) override {}
};

TEST_F(ProductTools, ARackTakesItsCategoryAndItsTagsFromTheCatalogue) {
    Open("AvatarEditor");
    LogIn();
    Settings rack;
    EXPECT_FALSE(VirtualGoodManager::ProductsFor(rack)) << "no catalogue yet";
    sim.Await(avatar_api::VirtualGoods::Init());
    const auto all = *VirtualGoodManager::ProductsFor(rack);
    ASSERT_GT(all.size(), 4u);
    for (const auto& product : all) EXPECT_EQ(product->virtualGood->category, "HeadWear");
    const auto count = [&](std::vector<std::string> tags, FilterTypeEnum mode, std::vector<std::string> negative) {
        rack.tags = std::move(tags);
        rack.mode = mode;
        rack.negative = std::move(negative);
        return VirtualGoodManager::ProductsFor(rack)->size();
    };
    const size_t fresh = count({"headwear", "new"}, FilterTypeEnum::And, {});
    EXPECT_GT(fresh, 0u);
    EXPECT_LT(fresh, all.size());
    EXPECT_EQ(count({"new", "classic"}, FilterTypeEnum::Or, {}), all.size());
    EXPECT_EQ(count({"new", "classic"}, FilterTypeEnum::And, {}), 0u);
    EXPECT_EQ(count({"headwear"}, FilterTypeEnum::And, {"classic"}), fresh);

    // A listed rack keeps the order of its list and skips what the catalogue does not know, of any category.
    rack.source = ProductSource::ManualList;
    rack.tags.clear();
    rack.negative.clear();
    const auto lipstick = VirtualGoods::GetProductsByCategory(std::make_unique<std::string>("Lipstick").get())->at(0);
    rack.list = {{.uid = lipstick->uid}, {.uid = "unknown"}, {.uid = all[1]->uid}};
    const auto listed = *VirtualGoodManager::ProductsFor(rack);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], lipstick);
    EXPECT_EQ(listed[1], all[1]);

    // A product without tags passes the filters; one with an empty list has none of the tags asked for.
    using Tags = std::optional<std::vector<std::string>>;
    const std::vector<Tags> kinds = {std::vector<std::string>{"a", "b", "c"}, std::vector<std::string>{"a"},
                                     std::nullopt, std::vector<std::string>{}};
    rack.list.clear();
    for (size_t i = 0; i < kinds.size(); ++i) {
        all[i]->tags = kinds[i];
        rack.list.push_back({.uid = all[i]->uid});
    }
    const auto kept = [&](std::vector<std::string> tags, FilterTypeEnum mode, std::vector<std::string> negative) {
        rack.tags = std::move(tags);
        rack.mode = mode;
        rack.negative = std::move(negative);
        std::vector<size_t> found;
        const auto products = *VirtualGoodManager::ProductsFor(rack);
        for (const auto& product : products) found.push_back(size_t(std::ranges::find(all, product) - all.begin()));
        return found;
    };
    EXPECT_EQ(kept({"a", "b"}, FilterTypeEnum::And, {}), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(kept({"a", "b"}, FilterTypeEnum::Or, {}), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(kept({"a", "b"}, FilterTypeEnum::Or, {"c"}), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(kept({}, FilterTypeEnum::And, {"c"}), (std::vector<size_t>{1, 2, 3}));
}

}  // namespace
}  // namespace atrium::editor::test
