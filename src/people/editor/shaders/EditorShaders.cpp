// The editor's skin shader: the avatar's skin with every value that a look's head keeps, and the make-up zones and
// stubble regions that those values paint.
#include "people/avatar/art/AvatarMaterials.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/shaders/ShaderSwitcher.h"
#include "platform/graphics/Shader.h"

namespace atrium::editor {

namespace {

// In the skull's space: the eyes at y 0 and x ±0.039, the mouth at -0.062, the chin below -0.09. The first UV set
// says what a vertex is (1 skin, 2 lips, 3 iris, 4 lid, 5 nail) and its y weighs the cheek.
constexpr const char* kEditorSkinSurface = R"(
float Zone(vec2 at, vec2 centre, vec2 radius) {
    vec2 d = (at - centre) / radius;
    return 1.0 - smoothstep(0.6, 1.0, length(d));
}

float Box(vec2 at, vec2 low, vec2 high) {
    vec2 inside = step(low, at) * step(at, high);
    return inside.x * inside.y;
}

void Shade(inout Surface s) {
    int region = int(vUv.x + 0.5);
    float cheek = vUv.y;
    vec3 p = vLocalPosition;
    vec2 side = vec2(abs(p.x), p.y);
    vec3 skin = _ColorSkin.rgb;
    skin *= 1.0 - _IntensityHairShadow * 0.25 * smoothstep(0.05, 0.1, p.y);
    skin = mix(skin, _ColorSSS.rgb, 0.08 * clamp(_IntensitySSS, 0.0, 1.0));
    vec3 color = vec3(1.0);
    float smoothness = clamp(_IntensitySmoothness / 10.0, 0.0, 1.0) * 0.6;
    bool makeUp = _MakeUp > 0.5;
    if (region == 1) {
        color = mix(skin, skin * vec3(1.0, 0.62, 0.6), 0.28 * cheek);
        if (makeUp) {
            color = mix(color, _ColorMakeUpCheek.rgb, clamp(_IntensityMakeUpCheek, 0.0, 1.0) * cheek);
            color = mix(color, _ColorMakeUpCheekBone.rgb,
                        clamp(_IntensityMakeUpCheekBone, 0.0, 1.0) * Zone(side, vec2(0.064, -0.022), vec2(0.02, 0.012)));
            color = mix(color, _ColorMakeUpEyesInnerCrease.rgb,
                        clamp(_IntensityMakeUpEyesInnerCrease, 0.0, 1.0) * Zone(side, vec2(0.03, 0.017), vec2(0.011, 0.007)));
            color = mix(color, _ColorMakeUpEyesOutterCrease.rgb,
                        clamp(_IntensityMakeUpEyesOutterCrease, 0.0, 1.0) * Zone(side, vec2(0.052, 0.015), vec2(0.012, 0.008)));
            color = mix(color, _ColorMakeUpEyesLowerLid.rgb,
                        clamp(_IntensityMakeUpEyesLowerLid, 0.0, 1.0) * Zone(side, vec2(0.039, -0.019), vec2(0.016, 0.004)));
        }
        if (_Frackles > 0.5) {
            float spots = smoothstep(0.72, 0.8, Noise(p.xy * 420.0 + p.z * 90.0));
            float nose = Zone(side, vec2(0.0, -0.02), vec2(0.02, 0.02));
            color *= 1.0 - 0.3 * spots * clamp(max(_IntensityFracklesFace * smoothstep(0.05, 0.6, cheek),
                                                   _IntensityFracklesNose * nose), 0.0, 1.0);
        }
        // Stubble where a beard region is switched on, in front of the face.
        float stubble = 0.0;
        if (p.z > 0.0 || side.x > 0.07) {
            stubble += _BeardTopSideHair * Box(side, vec2(0.085, 0.02), vec2(0.11, 0.06));
            stubble += _BeardTopSideBurn * Box(side, vec2(0.08, -0.02), vec2(0.11, 0.02));
            stubble += _BeardSide * Box(side, vec2(0.07, -0.07), vec2(0.11, -0.02));
            stubble += _BeardCheek * Box(side, vec2(0.04, -0.075), vec2(0.07, -0.03));
            stubble += _BeardMoustacheFly * Box(side, vec2(0.0, -0.052), vec2(0.008, -0.042));
            stubble += _BeardTinyChin * Box(side, vec2(0.0, -0.095), vec2(0.01, -0.08));
            stubble += _BeardGoat * Box(side, vec2(0.0, -0.115), vec2(0.025, -0.08));
            stubble += _BeardChinWide * Box(side, vec2(0.0, -0.125), vec2(0.05, -0.085));
            stubble += _BeardMoustache * Box(side, vec2(0.0, -0.056), vec2(0.025, -0.044));
            stubble += _BeardMoustacheWide * Box(side, vec2(0.0, -0.058), vec2(0.036, -0.044));
            stubble += _BeardMoustacheExtend * Box(side, vec2(0.025, -0.072), vec2(0.04, -0.05));
            stubble += _BeardMoustachePipes * Box(side, vec2(0.022, -0.095), vec2(0.03, -0.06));
        }
        if (_FacialHair > 0.5 && stubble > 0.0) {
            float dots = smoothstep(0.45, 0.7, Noise(p.xy * 1400.0));
            color = mix(color, _ColorHairRoot.rgb, 0.55 * dots);
        }
        if (_TopHair > 0.5 || _TopsideHair > 0.5) {
            float top = _TopHair * smoothstep(0.07, 0.1, p.y) + _TopsideHair * smoothstep(0.03, 0.06, p.y) * step(0.08, side.x);
            color = mix(color, _ColorHairRoot.rgb, clamp(top, 0.0, 1.0) * (0.3 + 0.2 * _AoHaareChooser));
        }
    } else if (region == 2) {
        color = _ColorLips.rgb;
        if (makeUp) color = mix(color, _ColorLipstick.rgb, clamp(_IntensityMakeUpLipstick, 0.0, 1.0));
        smoothness = 0.5;
    } else if (region == 3) {
        color = _ColorEyes.rgb;
        smoothness = 0.8;
    } else if (region == 4) {
        color = skin * 0.97;
        if (makeUp) color = mix(color, _ColorMakeUpEyesLid.rgb, clamp(_IntensityMakeUpEyesLid, 0.0, 1.0));
    } else if (region == 5) {
        color = mix(skin, vec3(1.0, 0.85, 0.82), 0.35);
        if (_NailLack > 0.5) color = _ColorNails.rgb;
        smoothness = 0.6;
    } else {
        // The whites of the eyes: the waterline takes its kohl at the inner corners.
        color = vColor.rgb;
        if (makeUp)
            color = mix(color, _ColorMakeUpEyesConjunctiva.rgb,
                        clamp(_IntensityMakeUpEyesConjunctiva, 0.0, 1.0) * Zone(side, vec2(0.026, 0.0), vec2(0.006, 0.006)));
        s.albedo = color;
        s.smoothness = 0.7;
        return;
    }
    s.albedo = color * vColor.rgb;
    s.smoothness = max(smoothness, clamp(_IntensityReflection, 0.0, 1.0) * 0.5);
}
)";

}  // namespace

/// The editor's skin under both paths' names: the avatar's own skin, with every head value of a look and its zones.
void RegisterEditorSkinShader(std::string_view name) {
    // The lookup below goes by name, so the avatar's shaders are registered first; without this
    // step the result would depend on whether other code had already done it.
    avatar::RegisterAvatarShaders();
    const auto original = graphics::FindShader(avatar::kSkinShader);
    // With no avatar skin to build on, nothing is registered under the requested name, and the
    // caller gets no sign of it.
    if (!original) return;
    // A copy, so the new name, defaults and surface below leave the avatar's own skin shader as it
    // was. Each call starts again from that shader, which lets the function be used once for each
    // name.
    graphics::Shader shader = *original;
    shader.name = std::string(name);
    // A reference into the copy, not a second block: what is set through it travels with the
    // shader when that is moved at the end. Nothing may be written through it after that move.
    graphics::PropertyBlock& values = shader.properties;
    // Paired by position with JsonHandler::headColorElements: the first colour belongs to the
    // first name, and so on. There are 14 colours, so that table must not grow past 14 names
    // without a new entry here, and reordering it means reordering these.
    const Color kDefaults[] = {Color::Rgb(0xE8B896), Color::Rgb(0xC26F6A), Color::Rgb(0x5A3A22), Color::Rgb(0xC03048),
                               Color::Rgb(0x8A6A9A), Color::Rgb(0x3A2A2A), Color::Rgb(0x7A5A6A), Color::Rgb(0x5A4A6A),
                               Color::Rgb(0x6A5A7A), Color::Rgb(0xD88A7A), Color::Rgb(0xE07A7A), Color::Rgb(0xB0303A),
                               Color::Rgb(0x4A3426), Color::Rgb(0xD9605A)};
    for (size_t i = 0; i < JsonHandler::headColorElements.size(); ++i) {
        // A value the avatar's skin already declares wins over the table. The index moves on even
        // when a name is skipped, so the later names keep their own colours.
        if (!values.Has(JsonHandler::headColorElements[i]))
            values.SetColor(JsonHandler::headColorElements[i], kDefaults[i]);
    }
    // Switches are stored as floats just like the intensities, so one loop serves both tables; the
    // shader reads a switch such as _MakeUp as on when it is above 0.5.
    for (Names table : {JsonHandler::headFloatElements, JsonHandler::headBoolElements}) {
        for (const char* property : table) {
            // The prefix decides the default: intensities start halfway and everything else at 0.
            // Make-up strengths at 0.5 therefore stay invisible while _MakeUp is 0, and show at
            // half strength once it is switched on. Not every intensity runs from 0 to 1:
            // _IntensitySmoothness is divided by 10 in the surface, so 0.5 gives only 0.05 * 0.6 =
            // 0.03, and a reflection of 0.5 then lifts the skin's smoothness to 0.25.
            if (!values.Has(property))
                values.SetFloat(property, std::string_view(property).starts_with("_Intensity") ? 0.5f : 0.f);
        }
    }
    // Only the surface code is replaced; whatever else the copied shader holds stays. The surface
    // reads its values by property name, so a name used there has to match the ones declared above
    // or by the avatar's skin. Its make-up zones are full within 0.6 of their radius and gone at
    // the edge: the cheekbone zone, centred at x 0.064 with radius 0.02, is full up to 0.012 away,
    // half at 0.016 and zero at 0.02. It takes the absolute x, so one zone paints both sides of
    // the face.
    shader.surface = kEditorSkinSurface;
    // Comes last, since the shader is given away here and must be complete by then.
    graphics::RegisterShader(std::move(shader));
}

}  // namespace atrium::editor
