#include "app/shell/Register.h"

#include "app/shell/location/TimeItem.h"
#include "platform/scene/Resources.h"

namespace atrium::shell {

void Register() {
    using scene::RegisterComponent;
    RegisterComponent<TimeItem>("TimeItem");
}

}  // namespace atrium::shell
