/*
 * Makes three components known to the scene system, two of them from the harness, each under its
 * class name without the namespace.
 */
#include "foundation/api/Register.h"

#include "foundation/api/harness/APIV2Test.h"
#include "foundation/api/harness/PutJsonTest.h"
#include "foundation/api/pictures/MediaInformationManager.h"
#include "platform/scene/Resources.h"

namespace atrium::api {

void Register() {
    scene::RegisterComponent<MediaInformationManager>("MediaInformationManager");
    scene::RegisterComponent<harness::APIV2Test>("APIV2Test");
    scene::RegisterComponent<harness::PutJsonTest>("PutJsonTest");
}

}  // namespace atrium::api
