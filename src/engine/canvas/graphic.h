#pragma once

#include <memory>

#include "engine/canvas/ui_mesh.h"
#include "engine/core/colour.h"
#include "engine/core/ordered_map.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/data_asset.h"

namespace Engine {

class Canvas;
class RectTransform;
class Texture;

/// How a graphic is shaded: plain or greyscale, and for distance fields an outline and a soft edge.
class UiMaterial : public DataAsset {
public:
    static void Describe(TypeBuilder<UiMaterial>& type);

    /// Named values, for the fields below ("outlineWidth", "outlineColour", "softness", and "greyscale" as 0 or 1) and
    /// for whatever else a graphic reads of its material, such as a gradient's colours. A name it lacks reads as the
    /// fallback. Setting a value it already holds changes nothing.
    Colour GetColour(std::string_view name, Colour fallback = Colour::White()) const;
    void SetColour(std::string_view name, Colour value);
    float GetNumber(std::string_view name, float fallback = 0) const;
    void SetNumber(std::string_view name, float value);
    /// Bumped by every change through the setters above.
    std::uint32_t Version() const { return version; }

    bool greyscale = false;
    float outlineWidth = 0;  ///< In distance units: 0.5 reaches to the far end of the field.
    Colour outlineColour = Colour::Black();
    float softness = 0;
    OrderedMap<std::string, Colour> colours;
    OrderedMap<std::string, float> numbers;

private:
    std::uint32_t version = 1;
};

/// Components on a graphic's object that are told when its rectangle changes.
class IRectListener {
public:
    virtual ~IRectListener() = default;
    virtual void OnRectChanged(bool resized) = 0;
};

/// Components that change a graphic's mesh after it is built, in the order they sit on the object: outlines, shadows.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(UiMesh& mesh) = 0;
};

/// Components on a graphic's object or above it that can refuse a pointer: canvas groups, alpha tests.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

/// Base of everything a canvas draws. It builds its mesh in its own space when marked dirty, and only then; the
/// canvas system places it on the screen. Its rectangle is that of the `RectTransform` on its object, added if
/// missing. Setters ignore a value equal to the present one.
class Graphic : public Component, public IRectListener {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    virtual Colour GetColour() const { return colour; }
    virtual void SetColour(Colour value);
    /// Multiplies the colour when drawn, for transitions that must not change the colour itself.
    Colour Tint() const { return tint; }
    void SetTint(Colour value);
    /// The colour times the tint: what meshes use.
    Colour DrawnColour() const { return GetColour() * tint; }
    /// White when null.
    virtual const Texture* MainTexture() const { return nullptr; }
    virtual UiShading Shading() const;
    virtual const UiMaterial* GetMaterial() const { return material.get(); }
    void SetMaterial(std::shared_ptr<UiMaterial> value);
    /// The material it was given, null when it draws with its own default.
    const std::shared_ptr<UiMaterial>& GetMaterialAsset() const { return material; }

    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// Whether masks above it clip it.
    bool Maskable() const { return maskable; }
    /// Whether a screen point that lies inside the rectangle really hits it.
    virtual bool RaycastFilter(Vector2 /*screenPoint*/) const { return true; }

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;

    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetLayoutDirty();
    void SetAllDirty();

    /// The mesh in local space, built again first if it is dirty.
    const UiMesh& Mesh();
    /// Moves on each time the mesh is built.
    std::uint32_t MeshVersion() const { return meshVersion; }
    /// Its place among the graphics of its canvas, front ones higher; -1 when not drawn.
    int Depth() const;
    /// The sorting order of the canvas or sorting group it was last drawn in.
    int DrawnSortingOrder() const { return drawnSortingOrder; }

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFieldsChanged() override { SetAllDirty(); }
    void OnRectChanged(bool resized) override;

protected:
    /// Fills a cleared mesh: by default one quad over the rectangle in the colour.
    virtual void PopulateMesh(UiMesh& mesh);

    Colour colour = Colour::White();
    std::shared_ptr<UiMaterial> material;
    Colour tint = Colour::White();
    bool raycastTarget = true;
    bool maskable = true;

private:
    friend class CanvasSystem;

    UiMesh mesh;
    bool meshDirty = true;
    std::uint32_t meshVersion = 0;
    int depth = -1;
    std::uint32_t depthBuild = 0;
    int drawnSortingOrder = 0;
    /// The mesh on the screen, and what it was placed with.
    std::vector<UiVertex> placed;
    Rect placedBounds;
    std::uint32_t placedMesh = 0, placedPose = 0;
    /// The canvas system's number for the camera view it was seen through; 0 for none.
    std::uint32_t placedView = 0;
    float placedAlpha = -1;
    Rect placedClip{-1, -1, -1, -1};
};

}  // namespace Engine
