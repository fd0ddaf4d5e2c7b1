#pragma once

namespace atrium::editor {

void Register();

}  // namespace atrium::editor
