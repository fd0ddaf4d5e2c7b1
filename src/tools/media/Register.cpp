#include "tools/media/Register.h"

#include "platform/scene/Resources.h"

namespace atrium::media {

void Register() {}

}  // namespace atrium::media
