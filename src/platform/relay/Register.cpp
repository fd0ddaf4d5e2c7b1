#include "platform/relay/Register.h"

#include "platform/relay/SupportLogger.h"
#include "platform/relay/Views.h"
#include "platform/scene/Resources.h"

namespace atrium::relay {

void Register() {
    scene::RegisterComponent<View>("View");
    scene::RegisterComponent<SupportLogger>("SupportLogger");
    Views::Current();  // from now on it hears of every scene that loads
}

}  // namespace atrium::relay
