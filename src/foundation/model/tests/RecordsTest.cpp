/*
 * Checks the records that are saved with a room or exchanged with the back end: that stored JSON
 * survives unchanged, that short spawn requests are filled up and malformed ones refused, and that
 * roles, workspace entries and session settings are derived by the right precedence.
 */
#include <gtest/gtest.h>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/saved/ToolConfig.h"
#include "foundation/model/user/UserObject.h"
#include "foundation/model/workspace/Listing.h"
#include "foundation/model/workspace/SessionConfig.h"
#include "foundation/model/workspace/WorkspaceResponseObject.h"
#include "platform/base/Json.h"
#include "tests/stage/Stage.h"

namespace atrium::model {
namespace {

using namespace test;

template <class T>
void ExpectRoundTrip(const std::string& json) {
    // Compares the text itself, so the order of keys, the nulls and the form of numbers, such as
    // 1.0, count as well.
    EXPECT_EQ(ToJson(FromJson<T>(json)), json);
}

TEST(Records, SavedRoomsKeepTheirStoredForm) {
    ExpectRoundTrip<ToolConfig>(
        R"({"toolLocations":[{"id":"s1","toolIndex":4,"config":[1,"a",null],"mediaList":null,"media":null,)"
        R"("mediaContainerId":null,"instanceConfig":"","spaceGridConfig":"g"}],)"
        R"("browserConfig":{"browserSlideshowEnabled":false,"browserSlideshowUrl":null},)"
        R"("alignmentConfigs":[{"providerId":1,"providerJson":"{}"}],"musicStationConfig":[3,true],)"
        R"("placedToolConfigs":[{"toolInstanceId":910002,"config":{"mode":1}}]})");
    ExpectRoundTrip<SpawnInfo>(
        R"({"tool":"IconBase","position":[1.0,2.0,3.5],"rotation":[0.0,1.0,0.0,0.0],"senderId":0,"autoGrab":false,)"
        R"("isLeft":false,"config":null,"instanceConfig":"i","sourceView":0,"sourceViewId":-1,"parentInfo":null,)"
        R"("saveItemsData":null})");
    ExpectRoundTrip<WormholePortalConfig>(
        R"({"visibility":false,"portLock":1,"area":{"showArea":false,"areaSize":3},)"
        R"("travelModes":{"isPortable":true,"passengers":1,"attendedTravel":2},)"
        R"("geoLocation":{"position":{"x":1.0,"y":0.0,"z":2.0},"rotation":{"x":0.0,"y":90.0,"z":0.0},"scale":1.0}})");
}

TEST(Records, SpawnRequestsMayBeShortButNotMalformed) {
    // Five of the ten elements, with an x that is not a number.
    const Value::Array shortForm{"IconBase", Vec3(NAN, 2, 3), Euler(0, 90, 0), uint8_t(7), true};
    // Goes through the full event form once more, so that both the short and the long array are
    // read.
    const SpawnInfo info = SpawnInfo::FromData(SpawnInfo::FromData(shortForm).GetData());
    EXPECT_EQ(info.GetPose().position, Vec3(0, 2, 3));
    EXPECT_EQ(info.GetPose().rotation, Euler(0, 90, 0));
    // What the request left out has its default: not left, and -1 as the source view.
    EXPECT_TRUE(info.senderId == 7 && info.autoGrab && !info.isLeft && info.sourceViewId == -1);
    // Two elements are fewer than the four required.
    EXPECT_THROW(SpawnInfo::FromData({"IconBase", Vec3()}), ValueError);
    // Long enough, but a text stands where the position belongs.
    EXPECT_THROW(SpawnInfo::FromData({"IconBase", "here", Quat(), uint8_t(1)}), ValueError);
}

TEST(Records, RoleNamesResolveInAnyCaseAndFallBackToGuest) {
    const auto luts = FromJson<Luts>(R"({"userRoles":{"admin":{"name":"Super Admin"},"guest":{"name":"Visitor"}},
                                         "slotLicences":{"try":"Trial","int":"Internal"}})");
    // "Admin" finds the key "admin"; the enum value then fits the entry's name, "Super Admin".
    EXPECT_EQ(luts.userRoles.GetRole("Admin").GetRole(), UserRoleEnum::superadmin);
    for (const char* unknown : {"", "all", "king"}) EXPECT_EQ(luts.userRoles.GetRole(unknown).name, "Visitor");
    // "Visitor" is not the name of a known role, so the guest entry has no enum value.
    EXPECT_EQ(luts.userRoles.guest.GetRole(), UserRoleEnum::none);
    // The JSON keys are C++ keywords, so the members carry an underscore that the keys lack.
    EXPECT_EQ(luts.slotLicences.try_ + luts.slotLicences.int_, "TrialInternal");
}

TEST(Records, AWorkspaceBecomesAnEntryOfTheListing) {
    auto response = FromJson<WorkspaceResponseObject>(R"({"id":"w","quality":{"clientLimit":12},
        "config":{"title":"Studio","numMaxUsers":5,"_updated":99},"images":{"tile":{"path":"/t"},"poster":{}}})");
    // A null user is allowed and enters the listing as a guest.
    const Workspace entry = response.GetWorkspaceObject(nullptr);
    // The quality's limit of 12 goes before the 5 of the configuration.
    EXPECT_EQ(std::tuple(entry.config.numMaxUsers, entry.config.LastModified(), entry.userEntry->role),
              std::tuple(12, 99, "guest"));

    const UserObject ada{.name = "Ada", .role = {"host"}};
    // With this flag the configuration's own limit of 5 applies instead.
    response.config->restrictToMaxUsers = true;
    EXPECT_EQ(response.GetWorkspaceObject(&ada).config.numMaxUsers, 5);
    EXPECT_EQ(response.GetWorkspaceObject(&ada).userEntry->role, "host");
    // The poster was an empty object until now, which was enough; without one the entry cannot be
    // made.
    response.images.poster.reset();
    EXPECT_THROW(response.GetWorkspaceObject(&ada), ValueError);
}

TEST(Records, DemoContentOverridesTheStandardShowpieces) {
    Stage stage;
    const WorkspaceConfigObject config{.games = true, .demoContent = true};
    // Without picked content the standard set is on, and the archive is not part of it.
    const SessionConfig standard = SessionConfig::GetSessionConfig(config);
    EXPECT_TRUE(standard.TaskDesks.Enabled && standard.Games.GameC.Enabled && standard.DemoContents.Persona.Enabled);
    EXPECT_FALSE(standard.DemoContents.Archive.Enabled);
    EXPECT_TRUE(standard.browserStartUrl.ends_with("/startscreen.html"));

    const DemoContentObject demo{.archive = true};
    // Picked content replaces the standard set and does not add to it: the archive comes on,
    // desks, GameC and persona go off. Basketball stays on although it was not picked.
    const SessionConfig picked = SessionConfig::GetSessionConfig(config, &demo);
    EXPECT_FALSE(picked.TaskDesks.Enabled || picked.Games.GameC.Enabled || picked.DemoContents.Persona.Enabled);
    EXPECT_TRUE(picked.DemoContents.Archive.Enabled && picked.Games.Basketball.Enabled);
}

}  // namespace
}  // namespace atrium::model
