#include "tests/tour/Tour.h"
#include "tools/content/items/SpawnedItem.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/tooling/ToolManager.h"

namespace atrium::tour {

void Content(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host");
    user.Use();
    sim.Await(assets::ModelAssetDatabase::Current().LoadCatalog("studio"));
    scene::Node& shelf = user.At("CoverFlowShelf");
    user.StandBefore(shelf, 1.6f);
    user.LookAt(shelf.Position() + Vec3(0, 1.1f, 0));
    user.Wait(0.5f);
    user.Screenshot(album.Next("shelf"));

    scene::Node& toggle = user.At("CoverFlowShelf/Symbols");
    user.StandBefore(toggle, 0.5f);
    user.Touch(toggle);
    user.Wait(0.3f);
    user.RestHand(test::Side::Right);
    user.Wait(2);
    const Ref<content::CoverFlowList> book = user.Find<content::CoverFlowList>();
    if (book) {
        user.StandBefore(*book->GetNode().Find("Book/OpenClose"), 0.45f);
        user.Poke(*book->GetNode().Find("Book/OpenClose"));
        user.Wait(2);
    }
    user.StandBefore(toggle, 1.2f);
    user.LookAt(toggle.Position() + Vec3(0, 0.3f, 0));
    user.Screenshot(album.Next("symbol-book"));

    std::string vase;
    for (const auto& entry : assets::ModelAssetDatabase::Current().GetByType(model::MediaType::Model))
        if (entry->Asset && entry->Asset->assetUrl.url.ends_with("Vase.glb")) vase = entry->Uid;
    const Vec3 place = shelf.Position() + shelf.Right() * 1.2f + Vec3(0, 1, 0);
    tooling::ToolManager::ParseSpawnData({.tool = content::ModelSpawnedItem::kTemplate,
                                          .position = {place.x, place.y, place.z},
                                          .config = Value::Array{vase + "::", 1.0, Value(), 1}});
    user.Wait(2);
    user.StandAt(place - shelf.Forward() * 1.3f - Vec3(0, 1, 0));
    user.LookAt(place - Vec3(0, 0.1f, 0));
    user.Screenshot(album.Next("coloured-model"));
}

}  // namespace atrium::tour
