#pragma once

#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"

// What the tools that build a location read from it. The running app does nothing with them.
namespace atrium::shell {

/// The fixtures that a location-building tool places or updates, each switched on unless the author turns it off.
class SetupLocation : public scene::Component {
public:
    enum class LightoptionsFew { Off, On };
    enum class LightoptionsMany { Off, Warm, Green, Lila };
    enum class EnvLighting { Day, Night, Off };

    /// Marks the locator objects that the tool places things at.
    static constexpr const char* kLocatorPrefix = "___DO_NOT_MOVE___LOC_";

    bool useSpawnerForTools = true, updateExisting = true, addButtons = true, archiv = true;
    int archivDrawerCount = 35;
    bool mediaSpawner = true, basketballBasket = true, teleportClient = true, weatherStations = true,
         musicStations = true, musicSpeaker = true, teleportDestinations = true, brandingLogo = true, woolKnots = true,
         garbageBins = true, ladders = true, chairs = true, loungeChairs = true, toolBoxes = true,
         workspacePoster = true;
    Vec2 workspacePosterWidthHeight{1.5f, 1.5f};
    bool buildVersion = true, sessionController = true, locationController = true, plants = true, lamps = true;
    LightoptionsFew lightoptionsFew = LightoptionsFew::On;
    LightoptionsMany lightoptionsMany = LightoptionsMany::Warm;
    EnvLighting EnvironmentLight = EnvLighting::Day;
    Ref<scene::Node> PlacedLocatorsGRP;
    bool searchTheWholeScene = true;

    void ListFields(Fields& fields) override;
};

ATRIUM_ENUM_NAMES(SetupLocation::LightoptionsFew, Off, On)
ATRIUM_ENUM_NAMES(SetupLocation::LightoptionsMany, Off, Warm, Green, Lila)
ATRIUM_ENUM_NAMES(SetupLocation::EnvLighting, Day, Night, Off)

/// For a location made of one imported model: which of its objects to place, and where the scene goes.
class SetupSimpleCustomLocation : public scene::Component {
public:
    bool placeObjects = true;
    std::vector<std::string> sourceObjectNames;
    Vec2 workspacePosterWidthHeight{1500, 1500};
    bool buildVersion = true;
    std::string prefixFbxLocs = "___DO_NOT_MOVE___", scenePath;

    void ListFields(Fields& fields) override;
};

}  // namespace atrium::shell
