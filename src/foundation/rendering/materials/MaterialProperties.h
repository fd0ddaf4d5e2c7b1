#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"

// Shader values for single renderers, which go on sharing their materials.
namespace atrium::rendering {

/// Gives the first material slot of every renderer at or below it the same values.
class MaterialPropertiesSetter : public scene::Component {
public:
    /// A value for the shader's property of this name.
    struct BaseItem {
        std::string parameterId;
    };
    struct MapItem : BaseItem {
        std::shared_ptr<graphics::Texture> texture;
        ATRIUM_RECORD(parameterId, texture)
    };
    struct Values : BaseItem {
        float value = 0;
        ATRIUM_RECORD(parameterId, value)
    };
    struct Bools : BaseItem {
        bool boolValue = false;
        ATRIUM_RECORD(parameterId, boolValue)
    };
    struct Colors : BaseItem {
        Color color;
        ATRIUM_RECORD(parameterId, color)
    };

    std::vector<MapItem> maps;
    std::vector<Values> floats;
    std::vector<Bools> bools;
    std::vector<Colors> colors;
    bool layerCustom = false;
    bool applyOnAwake = false;

    /// Without a block, the values are added to those that the first active renderer has.
    void ApplyMaps(std::optional<graphics::PropertyBlock> block = {});

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(maps, floats, bools, colors, layerCustom, applyOnAwake); }

private:
    void OnStart() override;
};

/// Spreads the first renderer's values to all at or below it, so that they can be drawn together.
class EnableGpuInstancing : public scene::Component {
public:
    /// Leaves a node with a `MaterialPropertiesSetter` to that.
    void ApplyMaps();

private:
    void OnStart() override { ApplyMaps(); }
};

/// Shorthands for one material slot's block.
struct MaterialPropertyBlockUtility {
    using Renderer = graphics::Renderer;
    using Name = std::string_view;

    static void SetFloat(Renderer& renderer, Name name, float value, int slot = 0) {
        SetProperties(renderer, slot, {{name, value}});
    }
    static void SetColor(Renderer& renderer, Name name, Color value, int slot = 0) {
        SetProperties(renderer, slot, {{name, value}});
    }
    static void SetVector(Renderer& renderer, Name name, Vec4 value, int slot = 0) {
        SetProperties(renderer, slot, {{name, value}});
    }
    static void SetMatrix(Renderer& renderer, Name name, const Mat4& value, int slot = 0) {
        SetProperties(renderer, slot, {{name, value}});
    }
    static void SetTexture(Renderer& renderer, Name name, std::shared_ptr<graphics::Texture> value, int slot = 0) {
        SetProperties(renderer, slot, {{name, value}});
    }
    static void SetProperties(Renderer& renderer, int slot, const graphics::PropertyBlock& values);
    static void SetMultipleProperties(Renderer& renderer, int slot,
                                      const std::function<void(graphics::PropertyBlock&)>& change) {
        change(renderer.EditPropertyBlock(slot));
    }

    static bool HasProperty(const Renderer& renderer, Name name, int slot = 0) {
        return renderer.GetPropertyBlock(slot).Has(name);
    }
    static float GetFloat(const Renderer& renderer, Name name, int slot = 0) {
        return renderer.GetPropertyBlock(slot).GetFloat(name);
    }
    static Color GetColor(const Renderer& renderer, Name name, int slot = 0) {
        return renderer.GetPropertyBlock(slot).GetColor(name);
    }
};

}  // namespace atrium::rendering
