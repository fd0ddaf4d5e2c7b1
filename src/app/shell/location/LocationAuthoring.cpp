/*
 * Lists the settings of the two authoring components by name, for whatever reads or writes their
 * fields.
 */
#include "app/shell/location/LocationAuthoring.h"

namespace atrium::shell {

void SetupLocation::ListFields(Fields& fields) {
    // Each member variable is listed, so a new one belongs here as well.
    ATRIUM_FIELDS(useSpawnerForTools, updateExisting, addButtons, archiv, archivDrawerCount, mediaSpawner,
                  basketballBasket, teleportClient, weatherStations, musicStations, musicSpeaker, teleportDestinations,
                  brandingLogo, woolKnots, garbageBins, ladders, chairs, loungeChairs, toolBoxes, workspacePoster,
                  workspacePosterWidthHeight, buildVersion, sessionController, locationController, plants, lamps,
                  lightoptionsFew, lightoptionsMany, EnvironmentLight, PlacedLocatorsGRP, searchTheWholeScene);
}

void SetupSimpleCustomLocation::ListFields(Fields& fields) {
    // The poster size defaults to 1500 here but to 1.5 in `SetupLocation`, so values cannot be
    // copied between them.
    ATRIUM_FIELDS(placeObjects, sourceObjectNames, workspacePosterWidthHeight, buildVersion, prefixFbxLocs, scenePath);
}

}  // namespace atrium::shell
