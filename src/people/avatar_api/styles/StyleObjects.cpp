/*
 * Gives the plain style and package records their behavior: it maps them to texture and model
 * paths loaded through AssetCache, merges a variant over a default, searches one list, and wraps a
 * variant and its package as a VirtualGood. The category decides the folder and whether a texture
 * exists at all. Merge and the searches leave their inputs as they are. GetMainTexture and
 * MakeVirtualGood may write to the records they are given, filling in an empty texture name or
 * missing ids, and other holders of the same object see that.
 */
#include "people/avatar_api/styles/StyleObjects.h"

#include "foundation/core/util/DateTimeUtil.h"
#include "foundation/core/util/StringUtil.h"
#include "foundation/model/avatar/AvatarCatalogue.h"
#include "people/avatar_api/assets/AssetCache.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Template.h"

namespace atrium::avatar_api {

using model::ModelPackage;
using model::StyleObject;
using model::StyleObjectCategory;
using Category = StyleObjectCategory;

namespace {

TexturePtr Texture(const std::string& path) {
    return AssetCache::LoadResource<graphics::Texture>(path);
}

/// A path that ends in its folder names no file.
TexturePtr TextureIn(const std::string& folder, const std::string& name) {
    return name.empty() ? nullptr : Texture(folder + name);
}

// For a hat, textureName is a folder that holds files with fixed names; for cloth it is the file
// itself, in one folder per kind of texture.
std::string HatTexture(const StyleObject& style, const char* file) {
    return "Hats/Textures/" + style.textureName + "/" + file;
}

template <class T>
T DeepCopy(const T& source) {
    return FromValue<T>(ToValue(source));
}

/// The default's elements with the override's values on equal names, and the override's other elements after.
template <class Element, class Value>
std::vector<Element> MergeElements(const std::vector<Element>& defaults, const std::vector<Element>& overrides,
                                   Value Element::* value) {
    std::vector<Element> merged = defaults;
    for (const Element& element : overrides) {
        // The search covers elements added in this loop as well, so if the overrides repeat a
        // name, the last value wins. With defaults a=1, b=2 and overrides b=5, c=3 the result is
        // a=1, b=5, c=3.
        const auto same = std::ranges::find(merged, element.n, &Element::n);
        if (same == merged.end()) {
            merged.push_back(element);
        } else {
            (*same).*value = element.*value;
        }
    }
    return merged;
}

void TakeText(std::string& into, const std::string& over) {
    // Empty means "not set", so an override can replace a default's text but cannot clear it.
    if (!over.empty()) into = over;
}

bool HasPrefixFolder(const ModelPackage& package, std::string_view folder) {
    return Contains(package.file, folder);
}

}  // namespace

TexturePtr GetMainTexture(StyleObject& style) {
    switch (style.category) {
        case Category::Cloth:
        case Category::HeadWear:
            // The normal and mask lookups use textureName as it stands, so they follow this choice
            // only when called after it.
            if (style.textureName.empty()) style.textureName = model::kDefaultHatTexture;
            return style.category == Category::Cloth ? Texture("Cloth/Textures/" + style.textureName)
                                                     : Texture(HatTexture(style, "ZA_Cloth_Hats_BaseColor_Smoothness"));
        case Category::MakeUp: return Texture("MakeUp/Textures/" + style.textureName);
        default: return nullptr;
    }
}

TexturePtr GetNormalTexture(const StyleObject& style) {
    if (style.category == Category::Cloth) return Texture("Cloth/Normals/" + style.textureName);
    if (style.category == Category::HeadWear) return Texture(HatTexture(style, "ZA_Cloth_Hats_Normal"));
    return nullptr;
}

TexturePtr GetMotiveTexture(const StyleObject& style) {
    if (style.category != Category::Cloth && style.category != Category::HeadWear) return nullptr;
    return TextureIn("Cloth/Motive/", style.motiveTexture);
}

TexturePtr GetMaskTexture(const StyleObject& style) {
    if (style.category == Category::Cloth) return TextureIn("Cloth/Masks/", style.textureName);
    if (style.category == Category::HeadWear && !style.textureName.empty())
        return Texture(HatTexture(style, "ZA_Cloth_Mask"));
    return nullptr;
}

TexturePtr GetThumbnail(const StyleObject& style) {
    switch (style.category) {
        case Category::Haircut: return Texture("Haircuts/" + style.thumb);
        case Category::HeadWear: return Texture("Hats/" + style.thumb);
        case Category::EyeWear: return Texture("Shades/" + style.thumb);
        case Category::Cloth:
        case Category::Lipstick:
        case Category::HairColor:
        case Category::Nailpaint:
        case Category::MakeUp: return nullptr;
    }
    // Reached only when the value is none of the enumerators above, as after a bad cast; the
    // categories without a picture return null instead.
    throw std::invalid_argument("category");
}

StylePtr Merge(const StyleObject* defaultVariant, const StyleObject* overrideVariant) {
    // Even with one side missing the result is a copy, which the caller may change; null comes
    // back only when both are missing.
    if (!defaultVariant) return overrideVariant ? std::make_shared<StyleObject>(DeepCopy(*overrideVariant)) : nullptr;
    auto merged = std::make_shared<StyleObject>(DeepCopy(*defaultVariant));
    if (!overrideVariant) return merged;
    const StyleObject& over = *overrideVariant;
    // The category is not among these fields, so the result keeps the default's.
    for (auto field : {&StyleObject::uid, &StyleObject::name, &StyleObject::thumb, &StyleObject::variantColor,
                       &StyleObject::variantTexture, &StyleObject::variantPaletteTexture, &StyleObject::modelPath,
                       &StyleObject::textureName, &StyleObject::motiveTexture})
        TakeText((*merged).*field, over.*field);
    // A bool has no empty state, so the override's value is taken even when it is false.
    merged->isAddable = over.isAddable;
    merged->shapeElements = MergeElements(merged->shapeElements, over.shapeElements, &model::Shape::v);
    if (!merged->shaderElements) {
        merged->shaderElements = over.shaderElements;
    } else {
        const model::ShaderElements none;
        // An override without elements is read as one with empty lists, so the merges below change
        // nothing. The local none has to outlive this reference.
        const model::ShaderElements& with = over.shaderElements ? *over.shaderElements : none;
        model::ShaderElements& into = *merged->shaderElements;
        into.shaderBoolElements =
            MergeElements(into.shaderBoolElements, with.shaderBoolElements, &model::ShaderFloatElement::f);
        into.shaderFloatElements =
            MergeElements(into.shaderFloatElements, with.shaderFloatElements, &model::ShaderFloatElement::f);
        into.shaderColorElements =
            MergeElements(into.shaderColorElements, with.shaderColorElements, &model::ShaderColorElement::c);
        into.shaderTextureElements =
            MergeElements(into.shaderTextureElements, with.shaderTextureElements, &model::ShaderTextureElement::f);
    }
    return merged;
}

PackagePtr FindPackage(const model::StyleObjectList& list, const std::string& searchUid, const std::string& searchFile,
                       const std::string& searchName) {
    // Each test runs over the whole list before the next begins, so an id match late in the list
    // beats a file match early in it. Null entries are skipped.
    const auto first = [&](auto test) -> PackagePtr {
        for (const PackagePtr& package : list.packageList) {
            if (package && test(*package)) return package;
        }
        return nullptr;
    };
    if (auto found = first([&](const ModelPackage& p) { return p.uid == searchUid; })) return found;
    if (!searchFile.empty()) {
        if (auto found = first([&](const ModelPackage& p) { return Contains(p.file, searchFile); })) return found;
    }
    if (!searchName.empty()) {
        if (auto found = first([&](const ModelPackage& p) { return Contains(p.name, searchName); })) return found;
    }
    return nullptr;
}

namespace {

StylePtr FindStyleOnly(const model::StyleObjectList& list, const std::string& searchUid, const std::string& searchFile,
                       const std::string& searchName) {
    const auto first = [&](auto test) -> StylePtr {
        for (const StylePtr& style : list.objectList) {
            if (style && test(*style)) return style;
        }
        return nullptr;
    };
    if (auto found = first([&](const StyleObject& s) { return s.uid == searchUid; })) return found;
    if (!searchFile.empty()) {
        if (auto found = first([&](const StyleObject& s) { return Contains(s.modelPath, searchFile); })) return found;
    }
    if (!searchName.empty()) {
        if (auto found = first([&](const StyleObject& s) { return Contains(s.name, searchName); })) return found;
    }
    return nullptr;
}

}  // namespace

StylePtr Find(const model::StyleObjectList& list, const std::string& searchUid, const std::string& searchFile,
              const std::string& searchName) {
    if (StylePtr found = FindStyleOnly(list, searchUid, searchFile, searchName)) return found;
    // Helps when the id belongs to a package and no style carries it: the package's file then
    // leads to a style whose modelPath contains it, as a built-in hat's variant does. The name is
    // left empty here, so a package is not picked by its name alone.
    const PackagePtr package = FindPackage(list, searchUid, searchFile, "");
    return package ? FindStyleOnly(list, package->uid, package->file, package->name) : nullptr;
}

std::string ModelPath(const ModelPackage& package) {
    const auto inFolder = [&](std::string_view folder) {
        // A file that already contains its folder, at any position, is left alone: for a hat,
        // "Hat_Cap" becomes "Hats/Hat_Cap", and "Hats/Hat_Cap" stays.
        return HasPrefixFolder(package, folder) ? package.file : std::string(folder) + package.file;
    };
    switch (package.category) {
        case Category::Haircut: return inFolder("Haircuts/");
        case Category::HeadWear: return inFolder("Hats/");
        case Category::EyeWear: return inFolder("Shades/");
        default: return package.file;
    }
}

std::shared_ptr<scene::Template> GetModel(const ModelPackage& package) {
    const std::string path = ModelPath(package);
    std::shared_ptr<scene::Template> model;
    if (!path.empty()) model = AssetCache::LoadResource<scene::Template>(path);
    // Second try without the ending: "Hats/Hat_Cap.fbx" is asked for again as "Hats/Hat_Cap". A
    // null result means that neither was found.
    if (!model) model = AssetCache::LoadResource<scene::Template>(Replace(Replace(path, ".fbx", ""), ".glb", ""));
    return model;
}

// Takes the package by value, so that the coroutine's frame owns a copy and the caller may drop
// its own while the load is suspended. The two tries are those of GetModel.
Task<std::shared_ptr<scene::Template>> GetModelAsync(ModelPackage package) {
    const std::string path = ModelPath(package);
    std::shared_ptr<scene::Template> model;
    if (!path.empty()) model = co_await AssetCache::LoadResourceAsync<scene::Template>(path);
    if (!model)
        model = co_await AssetCache::LoadResourceAsync<scene::Template>(Replace(Replace(path, ".fbx", ""), ".glb", ""));
    co_return model;
}

model::VirtualGood MakeVirtualGood(const StylePtr& style, const PackagePtr& modelPackage, bool includeData) {
    model::VirtualGood good;
    good.uid = core::UuidUtil::GetUuid();
    // The division comes before the cast, since a count of milliseconds outgrows 32 bits in under
    // 25 days. Part seconds are dropped: 1,999 gives 1.
    good.lastModified = int32_t(core::DateTimeUtil::GetUtcTotalMillisecondsFromUtcDateTime(Time::UtcNow()) / 1000);
    if (style) {
        // The new id is stored in the caller's style too, so the next good made from it refers to
        // the same variant.
        if (style->uid.empty()) style->uid = core::UuidUtil::GetUuid();
        good.variantUid = style->uid;
        if (includeData) good.variant = style;
        good.category = EnumName(style->category);
        if (!style->name.empty()) good.name = style->name;
    }
    if (modelPackage) {
        if (modelPackage->uid.empty()) modelPackage->uid = core::UuidUtil::GetUuid();
        good.packageUid = modelPackage->uid;
        // Without data the good holds ids but no records, and the package's name and its default's
        // category do not replace those taken from the style.
        if (includeData) {
            if (const StylePtr& variant = modelPackage->defaultVariant) {
                if (variant->uid.empty()) variant->uid = core::UuidUtil::GetUuid();
                modelPackage->defaultVariantUid = variant->uid;
                good.category = EnumName(variant->category);
            }
            if (!modelPackage->name.empty()) good.name = modelPackage->name;
            good.package = modelPackage;
        }
    }
    return good;
}

}  // namespace atrium::avatar_api
