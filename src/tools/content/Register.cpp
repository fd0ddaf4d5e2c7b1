#include "tools/content/Register.h"

namespace atrium::content {

void Register() {}

}  // namespace atrium::content
