#pragma once

// Records list their fields in their source files, so that these much-included headers stay light. In JSON a
// field's key is its name, and an absent text or list is an empty one unless the field is optional.
namespace atrium::inline base {

class Fields;

}  // namespace atrium::inline base
