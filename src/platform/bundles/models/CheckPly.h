#pragma once

#include "platform/bundles/Archive.h"

namespace atrium::bundles {

/// Throws `FormatError` for a PLY file that the importer must not be given: one whose header has no end, or whose
/// header or lists declare more than the file can hold, which the importer would make room for before reading.
void CheckPly(ByteView file);

}  // namespace atrium::bundles
