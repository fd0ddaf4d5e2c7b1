/*
 * Helps to try out a media list: a pad turns a fingertip's touch into an event, and a second
 * component joins a picture display to a list at its start, doing nothing if either is missing.
 */
#include "tools/media/list/MediaListTestComponents.h"

#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaList.h"
#include "tools/media/list/Touch.h"
#include "tools/media/pictures/TempMediaDisplay.h"

namespace atrium::media {

void MediaListTestUiButton::OnTriggerEnter(physics::Collider& other) {
    if (IsTouchedBy(other, triggerTag)) onClick();
}

void TempMediaListDisplayTest::OnStart() {
    if (!mediaList) mediaList = CoverflowSpawner::SharedList();
    if (mediaList && tempMediaDisplay) mediaList->AttachTempMediaDisplay(tempMediaDisplay);
}

void TempMediaListDisplayTest::ListFields(Fields& fields) {
    ATRIUM_FIELDS(tempMediaDisplay, mediaList);
}

}  // namespace atrium::media
