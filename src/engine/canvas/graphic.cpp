/*
 * Holds what drawn interface elements share: colour, tint, material, a cached mesh and a draw
 * depth, plus access by name to a material's values. Setters compare first, then mark what changed
 * and notify the canvas system. The mesh is built later, when `Mesh` is next called:
 * `PopulateMesh` fills it, then the enabled mesh modifiers on the object alter it. A depth counts
 * only while its build number matches the canvas system's.
 */
#include "engine/canvas/graphic.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/rect_transform.h"

namespace Engine {

void UiMaterial::Describe(TypeBuilder<UiMaterial>& type) {
    type.Base<DataAsset>()
        .Field("greyscale", &UiMaterial::greyscale)
        .Field("outlineWidth", &UiMaterial::outlineWidth)
        .Field("outlineColour", &UiMaterial::outlineColour)
        .Field("softness", &UiMaterial::softness)
        .Field("colours", &UiMaterial::colours)
        .Field("numbers", &UiMaterial::numbers);
}

Colour UiMaterial::GetColour(std::string_view name, Colour fallback) const {
    if (name == "outlineColour") return outlineColour;
    const Colour* found = colours.Find(name);
    return found ? *found : fallback;
}

void UiMaterial::SetColour(std::string_view name, Colour value) {
    // Null when the name is not held yet. The first set then adds it and counts as a change, even
    // if the value equals the fallback a reader passes.
    Colour* field = name == "outlineColour" ? &outlineColour : colours.Find(name);
    if (field && *field == value) return;
    if (field) {
        *field = value;
    } else {
        colours.Set(std::string(name), value);
    }
    ++version;
}

float UiMaterial::GetNumber(std::string_view name, float fallback) const {
    if (name == "outlineWidth") return outlineWidth;
    if (name == "softness") return softness;
    if (name == "greyscale") return greyscale ? 1 : 0;
    const float* found = numbers.Find(name);
    return found ? *found : fallback;
}

void UiMaterial::SetNumber(std::string_view name, float value) {
    if (name == "greyscale") {
        if (greyscale == (value != 0)) return;
        greyscale = value != 0;
        ++version;
        return;
    }
    float* field = name == "outlineWidth" ? &outlineWidth : name == "softness" ? &softness : numbers.Find(name);
    // NaN differs from itself, so without the second test setting NaN over NaN would bump the
    // version on every call.
    if (field && (*field == value || (*field != *field && value != value))) return;
    if (field) {
        *field = value;
    } else {
        numbers.Set(std::string(name), value);
    }
    ++version;
}

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Base<Component>()
        .Field("colour", &Graphic::colour)
        .Field("material", &Graphic::material)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("maskable", &Graphic::maskable);
}

void Graphic::SetColour(Colour value) {
    if (value == colour) return;
    colour = value;
    SetVerticesDirty();
}

void Graphic::SetTint(Colour value) {
    if (value == tint) return;
    tint = value;
    SetVerticesDirty();
}

UiShading Graphic::Shading() const {
    const UiMaterial* shown = GetMaterial();
    return shown && shown->greyscale ? UiShading::Greyscale : UiShading::Plain;
}

void Graphic::SetMaterial(std::shared_ptr<UiMaterial> value) {
    if (value == material) return;
    material = std::move(value);
    SetMaterialDirty();
}

RectTransform& Graphic::GetRectTransform() const {
    return GetObject().GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

void Graphic::SetVerticesDirty() {
    meshDirty = true;
    CanvasSystem::NotifyChanged();
}

// Leaves `meshDirty` alone, so a graphic whose vertices depend on its material must also call
// `SetVerticesDirty`.
void Graphic::SetMaterialDirty() {
    CanvasSystem::NotifyChanged();
}

void Graphic::SetLayoutDirty() {
    // Skipped before the graphic wakes; `OnEnabled` marks the layout later.
    if (IsAwake()) LayoutRebuilder::MarkForRebuild(GetRectTransform());
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

const UiMesh& Graphic::Mesh() {
    if (!meshDirty) return mesh;
    // Cleared before the build, so that a `SetVerticesDirty` raised while populating or modifying
    // is kept and causes another build on the next call.
    meshDirty = false;
    mesh.Clear();
    PopulateMesh(mesh);
    for (IMeshModifier* modifier : GetObject().GetComponents<IMeshModifier>()) {
        if (auto* component = dynamic_cast<Component*>(modifier); component && component->Enabled()) {
            modifier->ModifyMesh(mesh);
        }
    }
    ++meshVersion;
    CanvasSystem::Of().CountMeshBuild();
    return mesh;
}

void Graphic::PopulateMesh(UiMesh& target) {
    const Rect& rect = GetRectTransform().LocalRect();
    target.AddQuad(rect.Min(), rect.Max(), Vector2(0), Vector2(1), DrawnColour().Packed());
}

int Graphic::Depth() const {
    auto* system = App().FindService<CanvasSystem>();
    // A depth stamped by an earlier build reads as -1, so old numbers need no resetting.
    return system && depthBuild == system->BuildId() ? depth : -1;
}

void Graphic::OnWake() {
    GetRectTransform();
}

void Graphic::OnEnabled() {
    SetAllDirty();
}

void Graphic::OnDisabled() {
    // Makes `Depth` answer -1 at once, without waiting for the next build.
    depth = -1;
    CanvasSystem::NotifyChanged();
    SetLayoutDirty();
}

// Rebuilds after a mere move too, since the vertices hold the rectangle's own corners.
void Graphic::OnRectChanged(bool /*resized*/) {
    SetVerticesDirty();
}

}  // namespace Engine
