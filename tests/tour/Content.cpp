/*
 * Walks one user through the studio's content tools and takes a picture after each stage. The
 * stages build on each other: the shelf's toggle brings out the symbol book, and the spawned model
 * is placed relative to the shelf. The user steps close to touch or poke something, then steps
 * back for the picture. Parts that depend on a book, an element or a model being found are skipped
 * when it is not, and so are their pictures.
 */
#include "tests/tour/Tour.h"
#include "tools/content/items/SpawnedItem.h"
#include "tools/content/list/CoverFlowList.h"
#include "tools/content/list/CoverFlowListElement.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/assets/AssetBase.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/tooling/ToolManager.h"

namespace atrium::tour {

void Content(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host", {}, {}, false, true);
    user.Use();
    scene::Node& shelf = user.At("CoverFlowShelf");
    user.StandBefore(shelf, 1.6f);
    user.LookAt(shelf.Position() + Vec3(0, 1.1f, 0));
    user.Wait(0.5f);
    user.Screenshot(album.Next("shelf"));

    scene::Node& toggle = user.At("CoverFlowShelf/Symbols");
    user.StandBefore(toggle, 0.5f);
    user.Touch(toggle);
    user.Wait(0.3f);
    // The hand is taken off the toggle before the wait, so that it does not stay in touch with it.
    user.RestHand(test::Side::Right);
    user.Wait(2);
    Ref<content::CoverFlowList> book;
    // Several lists can be in the room, so the one set up for symbols is looked for. Without one,
    // the reference stays empty and the steps with the book are left out.
    for (const Ref<content::CoverFlowList>& each : user.FindAll<content::CoverFlowList>())
        if (each->Config().type == model::MediaType::Symbol) book = each;
    if (book) {
        user.StandBefore(*book->GetNode().Find("Book/OpenClose"), 0.45f);
        user.Poke(*book->GetNode().Find("Book/OpenClose"));
        user.Wait(2);
    }
    user.StandBefore(toggle, 1.2f);
    user.LookAt(toggle.Position() + Vec3(0, 0.3f, 0));
    user.Screenshot(album.Next("symbol-book"));
    // Asked only now, after the book was opened; front() needs at least one element.
    if (book && !book->ElementList().empty()) {
        scene::Node& element = book->ElementList().front()->GetNode();
        user.StandBefore(element, 0.4f);
        user.Touch(element);
        // Steps back without resting the hand, so that this picture still shows the touched state;
        // the next one is taken after the hand has gone.
        user.StandBefore(element, 0.7f);
        user.LookAt(element.Position());
        user.Screenshot(album.Next("highlighted-element"));
        user.RestHand(test::Side::Right);
        // Let go, its frame stays on the element touched last.
        user.Wait(0.3f);
        user.Screenshot(album.Next("released-element"));
    }

    scene::Node& wall = user.At("SymbolWall");
    user.StandBefore(wall, 1.4f);
    user.LookAt(wall.Position() + Vec3(0, 1.1f, 0));
    user.Wait(1);
    user.Screenshot(album.Next("symbol-wall"));

    // The 3D menu at the shelf's other side, with the book of models that it opened above itself.
    scene::Node& menu = user.At("ModelMenu");
    scene::Node& models = *menu.Find("Face/Models");
    user.StandBefore(models, 0.45f);
    user.Poke(models);
    user.RestHand(test::Side::Right);
    user.Wait(3);
    user.StandBefore(menu, 1.5f);
    user.LookAt(menu.Position() + Vec3(0, 1.3f, 0));
    user.Screenshot(album.Next("model-menu"));

    std::string vase;
    // Entries can lack an asset, so that is tested before the address is read. If several match,
    // the last one wins.
    for (const auto& entry : assets::ModelAssetDatabase::Current().GetByType(model::MediaType::Model))
        if (entry->Asset && entry->Asset->assetUrl.url.ends_with("Vase.glb")) vase = entry->Uid;
    // A point 1.2 m to the shelf's right and 1 m above its base, used for the model and for the
    // user who looks at it.
    const Vec3 place = shelf.Position() + shelf.Right() * 1.2f + Vec3(0, 1, 0);
    tooling::ToolManager::ParseSpawnData({.tool = content::ModelSpawnedItem::kTemplate,
                                          .position = {place.x, place.y, place.z},
                                          .config = Value::Array{vase + "::", 1.0, Value(), 1}});
    user.Wait(2);
    // Takes the 1 m of height off again, so that the user stands level with the shelf's base, 1.3
    // m from the model.
    user.StandAt(place - shelf.Forward() * 1.3f - Vec3(0, 1, 0));
    user.LookAt(place - Vec3(0, 0.1f, 0));
    user.Screenshot(album.Next("coloured-model"));

    // Its scale button opens a row of the scales it takes.
    if (const Ref<content::ModelSpawnedItem> item = user.Find<content::ModelSpawnedItem>(); item && item->scaleButton) {
        // Only reached if the model was spawned and has a scale button; the button is poked from
        // 0.35 m and shown from 0.6 m.
        scene::Node& scale = item->scaleButton->GetNode();
        user.StandBefore(scale, 0.35f);
        user.Poke(scale);
        user.RestHand(test::Side::Right);
        user.Wait(1);
        user.StandBefore(scale, 0.6f);
        user.LookAt(scale.Position() + Vec3(0, 0.05f, 0));
        user.Screenshot(album.Next("scale-menu"));
    }
}

}  // namespace atrium::tour
