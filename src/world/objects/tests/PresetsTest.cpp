/*
 * Checks how physics presets and materials are found by id, and how an object's name is split into
 * parts that yield a preset and a snap axis. The Presets fixture registers the shipped resources
 * on a fresh Stage for each test. Tests count lines in the stage's log to see which look-ups and
 * parses really ran, and advance its clock to age the parse cache or let a manager take effect.
 * PresetTables registers its own two resources instead, so that nothing shipped is in the table.
 */
#include <gtest/gtest.h>

#include "platform/scene/Resources.h"
#include "tests/stage/Stage.h"
#include "world/objects/Register.h"
#include "world/objects/presets/PhysicManager.h"
#include "world/objects/presets/PhysicPresets.h"
#include "world/objects/presets/PhysicSuffixes.h"
#include "world/objects/presets/SuffixNameParser.h"

namespace atrium::objects {
namespace {

using namespace test;
using model::AxisEnum;

struct Presets : ::testing::Test {
    // The stage member is constructed before this body runs, so the registration happens with the
    // stage already in place.
    Presets() { Register(); }
    Stage stage;
};

TEST_F(Presets, ShippedPresetsCarryTheirBehaviours) {
    for (const char* id : preset::kAll) {
        EXPECT_TRUE(PhysicSuffixes::PresetIDs().contains(id)) << id;
        // Name parsing splits at underscores and cuts at a dot or an opening bracket, so an id
        // that held one of these could not be carried whole by an object's name.
        EXPECT_EQ(std::string_view(id).find_first_of("_.("), std::string_view::npos);
    }
    const auto bouncy = PhysicSuffixes::ParsePhysicsPreset(preset::kBouncy);
    // ASSERT stops the test here, because the lines below dereference both the preset and its
    // material settings.
    ASSERT_TRUE(bouncy && bouncy->physicMaterialSettings);
    EXPECT_GT(bouncy->physicMaterialSettings->bounciness, 0.5f);
    EXPECT_FALSE(bouncy->physicInteraction->isKinematic);
    EXPECT_TRUE(PhysicSuffixes::ParsePhysicsPreset(preset::kKinematicConvex)->physicInteraction->isKinematic);
    EXPECT_TRUE(PhysicSuffixes::ParsePhysicsPreset(preset::kKinematicConvex)->physicMaterialSettings->isConvex);
    EXPECT_TRUE(PhysicSuffixes::ParsePhysicsPreset(preset::kSticky)->additionalSettings->isSticky);
    EXPECT_GT(PhysicSuffixes::ParsePhysicsPreset(preset::kFloating)->additionalSettings->floating, 0);
    EXPECT_TRUE(PhysicSuffixes::ParsePhysicsPreset(preset::kContainer)->additionalSettings->isContainer);
    EXPECT_GT(PhysicSuffixes::ParsePhysicsPreset(preset::kHeavy)->physicMaterialSettings->density,
              bouncy->physicMaterialSettings->density * 10);
    EXPECT_TRUE(stage.log.Errors().empty());
}

TEST_F(Presets, LookUpsWarnOnlyOfWhatLooksLikeAnId) {
    // A failed look-up warns only for "PHYS99", which has the upper-case prefix. "Cube", "phys99"
    // and the empty id fail silently, so ordinary name parts do not fill the log.
    const struct {
        const char* id;
        int warnings;
    } cases[] = {{"Cube", 0}, {"PHYS99", 1}, {"phys99", 0}, {"", 0}};
    for (const auto& [id, warnings] : cases) {
        // The log keeps growing through the loop, so each case compares the count before and after
        // its own look-up.
        const int before = stage.log.Count("Found no physics preset");
        EXPECT_FALSE(PhysicSuffixes::ParsePhysicsPreset(id));
        EXPECT_EQ(stage.log.Count("Found no physics preset") - before, warnings) << id;
    }
    EXPECT_TRUE(stage.log.Has("Found no physics preset with ID 'PHYS99'."));
    // Material look-ups are stricter than preset look-ups: even an empty id is reported.
    EXPECT_FALSE(PhysicSuffixes::ParsePhysicMaterial(""));
    EXPECT_TRUE(stage.log.Has("Found no physics material with ID ''."));
    EXPECT_TRUE(PhysicSuffixes::ParsePhysicMaterial("PHYSMAT01"));
    EXPECT_FALSE(PhysicSuffixes::ParseRigidbodySettings("x"));
    EXPECT_FALSE(PhysicSuffixes::ParseAdditionalPhysics("x"));
    EXPECT_TRUE(stage.log.Has("Found no rigidbody setting with ID 'x'."));
    EXPECT_TRUE(stage.log.Has("Found no additional physic setting with ID 'x'."));

    const auto first = PhysicSuffixes::CreateDefaultPhysicMaterial();
    EXPECT_EQ(first->name, "DefaultMaterial");
    EXPECT_EQ(first->bounciness, 0.5f);
    // Compares pointers: each of the two calls makes a material of its own, so changing one leaves
    // the other as it was.
    EXPECT_NE(first, PhysicSuffixes::CreateDefaultPhysicMaterial());
}

TEST(PresetTables, TheFirstOfAnIdKeepsItAndAMissingFolderIsEmpty) {
    // This is a plain TEST without the fixture, so Register is not called and the folder for
    // materials stays empty, as the last check needs.
    Stage stage;
    scene::RegisterResource<PhysicPreset>("Physic Presets/A", [] {
        return std::make_shared<PhysicPreset>(PhysicPreset{.id = "PHYSX", .name = "first"});
    });
    scene::RegisterResource<PhysicPreset>("Physic Presets/B", [] {
        return std::make_shared<PhysicPreset>(PhysicPreset{.id = "PHYSX", .name = "second"});
    });
    EXPECT_EQ(PhysicSuffixes::ParsePhysicsPreset("PHYSX")->name, "first");
    EXPECT_EQ(PhysicSuffixes::PresetIDs().size(), 1u);
    // The duplicate is reported once although the table was asked twice, by the look-up and by
    // PresetIDs.
    EXPECT_EQ(stage.log.Count("Duplicate physics preset ID detected: PHYSX"), 1);
    EXPECT_FALSE(PhysicSuffixes::ParsePhysicMaterial("PHYSMAT01"));
}

TEST_F(Presets, TheLastManagerDecidesHowObjectsStart) {
    EXPECT_FALSE(PhysicManager::AutoEnablePhysics());
    // The manager's field reaches the shared setting on a step, in both directions: true after the
    // first step, false after the next.
    auto& manager = scene::Node::Create("Manager").Add<PhysicManager>([](auto& m) { m.enablePhysicsAtStart = true; });
    stage.Step();
    EXPECT_TRUE(PhysicManager::AutoEnablePhysics());
    manager.enablePhysicsAtStart = false;
    stage.Step();
    EXPECT_FALSE(PhysicManager::AutoEnablePhysics());
    manager.GetNode().DestroyNow();
    // AutoEnablePhysics returns a reference, so it can be assigned. The destroyed manager last
    // held false; if it still wrote its field, the two steps would undo this true.
    PhysicManager::AutoEnablePhysics() = true;
    stage.Step(2);
    EXPECT_TRUE(PhysicManager::AutoEnablePhysics());
}

TEST_F(Presets, NamesCarryPresetsAndAxes) {
    const auto bouncy = PhysicSuffixes::ParsePhysicsPreset(preset::kBouncy);
    // Two rules decide most rows. Everything from the first dot or bracket is dropped, so
    // "Cube.001_PHYS01" loses its preset, while "Crate_PHYS01 (1)" keeps "PHYS01 " with a trailing
    // space, which matches no id. Of several parts of one kind the last wins:
    // "Box_SNAP+Y_PHYS01_SNAP-X" gives Left, not Up. A tail such as " || 12" does not disturb the
    // part before it, and case matters.
    const struct {
        const char* name;
        std::shared_ptr<const PhysicPreset> preset;
        AxisEnum axis;
    } cases[] = {
        {"Crate", nullptr, AxisEnum::None},
        {"Crate_PHYS01", bouncy, AxisEnum::None},
        {"Crate_PHYS01(Clone)", bouncy, AxisEnum::None},
        {"Crate_PHYS01 (1)", nullptr, AxisEnum::None},
        {"Crate_PHYS01.glb", bouncy, AxisEnum::None},
        {"Cube.001_PHYS01", nullptr, AxisEnum::None},
        {"Lamp.low(Clone)", nullptr, AxisEnum::None},
        {"Box_SNAP+Y_PHYS01_SNAP-X", bouncy, AxisEnum::Left},
        {"Box__SNAP+Y", nullptr, AxisEnum::Up},
        {"Box_snap+y", nullptr, AxisEnum::None},
        {"PHYS01", bouncy, AxisEnum::None},
        {"Vase_SNAP-Y", nullptr, AxisEnum::Down},
        {"Vase_SNAP-Y || 12", nullptr, AxisEnum::Down},
        {"Ball_PHYS01.glb || 3", bouncy, AxisEnum::None},
    };
    for (const auto& [name, preset, axis] : cases) {
        const auto results = SuffixNameParser::Instance().ParseFromName(name);
        EXPECT_EQ(results->GetResult<PhysicsPresetHandler::Result>(PhysicsPresetHandler::kId), preset) << name;
        EXPECT_EQ(results->GetResult<AxisEnum>(), axis) << name;
    }
    EXPECT_TRUE(stage.log.Has("Found no physics preset with ID 'PHYS01 '."));
    // Asked by the wrong handler's name, a result of another type is nothing.
    const auto axisOnly = SuffixNameParser::Instance().ParseFromName("Box_SNAP+Y");
    EXPECT_FALSE(axisOnly->GetResult<PhysicsPresetHandler::Result>(SnapAxisHandler::kId));
}

TEST_F(Presets, ANameIsParsedOncePerFiveSeconds) {
    // PHYS77 does not exist, so every real parse of the name logs one more warning, and a cached
    // answer logs none.
    const auto warnings = [&] { return stage.log.Count("Found no physics preset with ID 'PHYS77'."); };
    const auto first = SuffixNameParser::ParseFromNameCached("Crate_PHYS77");
    EXPECT_EQ(warnings(), 1);
    stage.Run(4s);
    EXPECT_EQ(SuffixNameParser::ParseFromNameCached("Crate_PHYS77"), first);
    EXPECT_EQ(warnings(), 1);
    // Now 5.5 seconds have passed since the parse. The hit at 4 seconds did not extend the entry's
    // life, or the old result would still be returned here.
    stage.Run(1500ms);
    EXPECT_NE(SuffixNameParser::ParseFromNameCached("Crate_PHYS77"), first);
    EXPECT_EQ(warnings(), 2);

    EXPECT_EQ(PresetOfName("Ball_PHYS01"), PhysicSuffixes::ParsePhysicsPreset(preset::kBouncy));
    EXPECT_EQ(SnapAxisOfName("Vase_SNAP-Y"), AxisEnum::Down);
    // An empty name adds no entry to the cache.
    const size_t kept = ParseResultCache::Count();
    SuffixNameParser::ParseFromNameCached("");
    EXPECT_EQ(ParseResultCache::Count(), kept);
    // After 6 seconds all earlier entries are too old, and parsing "Other" clears them out, which
    // leaves only its own.
    stage.Run(6s);
    SuffixNameParser::ParseFromNameCached("Other");
    EXPECT_EQ(ParseResultCache::Count(), 1u);
}

TEST_F(Presets, AFailingHandlerCostsOnlyItsPart) {
    // Accepts every part and throws on each, so it meets the same parts as the working handlers.
    struct Failing : ISuffixHandler {
        std::string HandlerId() const override { return "Failing"; }
        bool CanHandle(const std::string&) const override { return true; }
        std::any Handle(const std::string&) const override { throw std::runtime_error("broken"); }
    };
    auto failing = std::make_shared<Failing>();
    SuffixNameParser::Instance().RegisterHandler(failing);
    // Registering the same handler again has no effect. The name has three parts, "Ball", "PHYS01"
    // and "SNAP+Z", so the failure is logged 3 times below; a second registration that counted
    // would make it 6.
    SuffixNameParser::Instance().RegisterHandler(failing);
    const auto results = SuffixNameParser::Instance().ParseFromName("Ball_PHYS01_SNAP+Z");
    EXPECT_EQ(results->GetResult<AxisEnum>(), AxisEnum::Forward);
    EXPECT_TRUE(results->GetResult<PhysicsPresetHandler::Result>(PhysicsPresetHandler::kId));
    EXPECT_EQ(stage.log.Count("Handler Failing failed to process suffix"), 3);
    EXPECT_TRUE(stage.log.Has("Handler Failing failed to process suffix 'SNAP+Z': broken"));
    SuffixNameParser::Instance().UnregisterHandler(failing);
}

}  // namespace
}  // namespace atrium::objects
