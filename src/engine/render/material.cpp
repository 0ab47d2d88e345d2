/*
 * Keeps a material's named colours and numbers in two maps, where a missing name yields the
 * caller's fallback. The setters raise `version`, which tells holders of merged geometry that
 * their copy is stale.
 */
#include "engine/render/material.h"

#include "engine/render/texture.h"

namespace Engine {

void Material::Describe(TypeBuilder<Material>& type) {
    type.Base<DataAsset>()
        .Field("blend", &Material::blend)
        .Field("unlit", &Material::unlit)
        .Field("texture", &Material::texture)
        .Field("colours", &Material::colours)
        .Field("numbers", &Material::numbers);
}

Colour Material::GetColour(std::string_view name, Colour fallback) const {
    const Colour* found = colours.Find(name);
    return found ? *found : fallback;
}

void Material::SetColour(std::string_view name, Colour value) {
    colours.Set(std::string(name), value);
    // Raised even when the value is the same as before.
    ++version;
}

float Material::GetNumber(std::string_view name, float fallback) const {
    const float* found = numbers.Find(name);
    return found ? *found : fallback;
}

void Material::SetNumber(std::string_view name, float value) {
    numbers.Set(std::string(name), value);
    ++version;
}

bool Material::HasProperty(std::string_view name) const {
    return colours.Find(name) || numbers.Find(name);
}

Vector4 Material::Tint() const {
    const Colour colour = GetColour("colour");
    // An alpha of 0.5 with an opacity of 0.5 gives 0.25; with neither set the tint is plain white.
    return {colour.r, colour.g, colour.b, colour.a * GetNumber("opacity", 1)};
}

}  // namespace Engine
