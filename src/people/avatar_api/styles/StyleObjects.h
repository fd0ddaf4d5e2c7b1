#pragma once

#include <memory>

#include "foundation/model/avatar/StyleObject.h"
#include "platform/base/Task.h"

namespace atrium::graphics {
class Texture;
}
namespace atrium::scene {
struct Template;
}

// What the goods' records do: their textures and models through the asset cache, the merge of a variant over an
// item's default, and the search of a style list.
namespace atrium::avatar_api {

using TexturePtr = std::shared_ptr<graphics::Texture>;
using StylePtr = std::shared_ptr<model::StyleObject>;
using PackagePtr = std::shared_ptr<model::ModelPackage>;

/// A cloth or hat variant without a texture set gets the default one, and keeps it.
TexturePtr GetMainTexture(model::StyleObject& style);
TexturePtr GetNormalTexture(const model::StyleObject& style);
TexturePtr GetMotiveTexture(const model::StyleObject& style);
TexturePtr GetMaskTexture(const model::StyleObject& style);
/// The 512 × 512 picture of a haircut, hat or pair of glasses.
TexturePtr GetThumbnail(const model::StyleObject& style);

/// A new variant: the override's non-empty values over a copy of the default. Neither input changes.
StylePtr Merge(const model::StyleObject* defaultVariant, const model::StyleObject* overrideVariant);

/// By id, then by the model's file, then by name; else through a package that the id or file names.
StylePtr Find(const model::StyleObjectList& list, const std::string& searchUid, const std::string& searchFile,
              const std::string& searchName);
PackagePtr FindPackage(const model::StyleObjectList& list, const std::string& searchUid, const std::string& searchFile,
                       const std::string& searchName);

/// The package's resource path, in the folder of its kind.
std::string ModelPath(const model::ModelPackage& package);
/// The shared template, which callers build.
std::shared_ptr<scene::Template> GetModel(const model::ModelPackage& package);
Task<std::shared_ptr<scene::Template>> GetModelAsync(model::ModelPackage package);

/// A good for a variant and its item; ids are given to those that have none.
model::VirtualGood MakeVirtualGood(const StylePtr& style, const PackagePtr& modelPackage, bool includeData = true);

}  // namespace atrium::avatar_api
