#include "people/avatar/Register.h"

#include "people/avatar/art/HandPoses.h"

namespace atrium::avatar {

void Register() {
    RegisterHandPoses();
}

}  // namespace atrium::avatar
