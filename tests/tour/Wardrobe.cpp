// The store and the wardrobe beside the avatar editor: their racks as the user walks in, a label that took its
// product in, and the stand-alone editor's loader.

#include "people/editor/ui/LogInCanvasVr.h"
#include "people/editor/wardrobe/VirtualGoodInfo.h"
#include "people/editor/wardrobe/VirtualGoodSpawner.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowSync.h"

using namespace std::chrono_literals;

namespace atrium::tour {

void Wardrobe(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.LogIn("host");
    sim.RunUntil([&] { return host.Ask([] { return bool(scene::FindScene("Store")); }); }, 30s);
    host.Wait(4);
    const auto rack = [&](std::string_view path) { return host.At(path).Position(); };
    host.StandAt(host.At("StoreZone").Position());
    host.Wait(8);
    host.StandAt(rack("Store/HeadWearRack") + host.At("Store/HeadWearRack").Forward() * -1.6f);
    host.LookAt(rack("Store/HeadWearRack") + Vec3(-0.2f, 0.7f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("store-hats"));
    // A hat's label with its product's panel, as a hand near the hat shows it.
    if (const Ref<editor::VirtualGoodInfo> label = host.Ask([&] {
            const auto goods = host.At("Store/HeadWearRack").Get<editor::VirtualGoodSpawner>()->SpawnedGoods();
            // The middle of the rack's second row, at about eye height.
            return goods.size() < 5 ? Ref<editor::VirtualGoodInfo>()
                                    : goods[4]->GetNode().GetInChildren<editor::VirtualGoodInfo>();
        })) {
        host.Ask([&] { return label->Show(), 0; });
        const Vec3 panel = host.Ask([&] { return label->infoPanel->Position(); });
        const Vec3 facing = host.At("Store/HeadWearRack").Forward();
        host.StandAt(Vec3(panel.x, 0, panel.z) - facing * 0.9f);
        host.LookAt(panel);
        host.Wait(1);
        host.Screenshot(album.Next("store-hat-label"));
        host.Ask([&] { return label->Hide(), 0; });
    }
    host.StandAt(rack("Store/HairColorRack") + host.At("Store/HairColorRack").Forward() * -1.4f);
    host.LookAt(rack("Store/HairColorRack") + host.At("Store/HairColorRack").Right() * -0.2f + Vec3(0, 0.3f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("store-colours"));
    // The side wall, two boards at a time from between it and the mirror: lipsticks and hair colours, then nail
    // paint and make-up, each board under its title.
    for (const auto& [first, second] : {std::pair{"Store/LipstickRack", "Store/HairColorRack"},
                                        std::pair{"Store/NailpaintRack", "Store/MakeUpRack"}}) {
        const Vec3 facing = host.At(first).Forward(), side = host.At(first).Right() * -0.2f;
        const Vec3 middle = (rack(first) + rack(second)) * 0.5f + side;
        host.StandAt(middle - facing * 1.2f);
        host.LookAt(middle + Vec3(0, 0.35f, 0));
        host.Wait(1);
        host.Screenshot(album.Next("store-side-wall"));
    }
    // The book of the store's haircuts, opened.
    if (const Ref<content::CoverFlowList> book = host.Find<content::CoverFlowList>()) {
        host.Ask([&] { return book->Sync()->SendOpenState(true), 0; });
        scene::Node& place = host.At("Store/GoodsBook");
        host.StandAt(place.Position() - place.Forward() * 1.1f);
        host.LookAt(place.Position());
        host.Wait(2);
        host.Screenshot(album.Next("store-goods-book"));
    }

    host.StandAt(host.At("WardrobeZone").Position());
    host.Wait(6);
    host.StandAt(rack("Wardrobe/HeadWearRack") + host.At("Wardrobe/HeadWearRack").Forward() * -1.3f);
    host.LookAt(rack("Wardrobe/HeadWearRack") + Vec3(0, 0.3f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("wardrobe"));
    host.StandAt(rack("Wardrobe/ClothRack") + host.At("Wardrobe/ClothRack").Forward() * -1.4f);
    host.LookAt(rack("Wardrobe/ClothRack") + host.At("Wardrobe/ClothRack").Right() * -0.2f + Vec3(0, 0.2f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("wardrobe-shirts"));

    test::Client& loader = sim.Launch("loader", {.scene = "Loader"});
    loader.Wait(2);
    loader.LookAt(loader.At("Loader/LoginCanvasVr").Position());
    loader.Screenshot(album.Next("loader"));
    // The product exporter with its palette tool, for a colour category.
    loader.Ask([&] {
        const Ref<editor::ExporterPanel> exporter = scene::FindFirst<editor::ExporterPanel>();
        exporter->ToggleExporterPanel();
        exporter->dropdownCategory->SetValue(int(model::StyleObjectCategory::Lipstick));
        return 0;
    });
    loader.Wait(1);
    loader.LookAt(loader.At("Loader/ExporterCanvas").Position());
    loader.Screenshot(album.Next("loader-exporter"));
}

}  // namespace atrium::tour
