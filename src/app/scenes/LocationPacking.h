#pragma once

#include "platform/base/Bytes.h"
#include "platform/bundles/Archive.h"
#include "platform/scene/Template.h"

namespace atrium::bundles {
class Packer;
}

namespace atrium::scenes {

/// A location's bundle: the interior, made solid, under daylight and with all that the app expects of a location.
/// People arrive at the origin.
Bytes PackLocation(const std::string& name, const scene::Builder& interior,
                   const bundles::Packer* dependency = nullptr);

/// A location of the one glTF model among an operator's files, which are named as in their folder: the model in
/// metres with the floor at the origin, and what it needs beside it. What was passed over goes to `warnings`.
/// Throws `std::invalid_argument` without exactly one glTF file, and `FormatError` for a faulty one.
Bytes PackModelLocation(const std::string& name, const bundles::Files& files, std::vector<std::string>& warnings);

}  // namespace atrium::scenes
