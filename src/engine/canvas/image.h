#pragma once

#include <memory>

#include "engine/canvas/graphic.h"
#include "engine/canvas/image_mesh.h"
#include "engine/canvas/layout.h"

namespace Engine {

class Sprite;

/// Draws a sprite, whole, nine-sliced, tiled or partly filled, in its colour; a plain quad without one. It answers
/// layout with the sprite's size, and can refuse pointers where the sprite is nearly transparent.
class Image : public Graphic, public ILayoutElement {
public:
    static void Describe(TypeBuilder<Image>& type);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);
    ImageType Type() const { return type; }
    void SetType(ImageType value);
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);
    bool FillCentre() const { return fillCentre; }
    void SetFillCentre(bool value);
    FillMethod GetFillMethod() const { return fillMethod; }
    /// Resets the origin, which means something else for each method.
    void SetFillMethod(FillMethod value);
    float FillAmount() const { return fillAmount; }
    /// Clamped to 0 to 1.
    void SetFillAmount(float value);
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value);
    /// Pointers hit only where the sprite's alpha reaches this; 0 takes every point of the rectangle.
    float alphaHitThreshold = 0;
    float pixelsPerUnitMultiplier = 1;

    /// Canvas units per sprite pixel: the sprite's density over the canvas's, times the multiplier.
    virtual float PixelsPerUnit() const;
    /// The sprite that is drawn, measured and hit: its own, unless a subclass puts another in its place.
    virtual const std::shared_ptr<Sprite>& ActiveSprite() const { return sprite; }
    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    const Texture* MainTexture() const override;
    bool RaycastFilter(Vector2 screenPoint) const override;

    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredWidth() const override { return PreferredSize(0); }
    float PreferredHeight() const override { return PreferredSize(1); }
    float FlexibleWidth() const override { return -1; }
    float FlexibleHeight() const override { return -1; }

    /// The sprite as the meshes read it.
    static ImageSprite Read(const Sprite& sprite);

protected:
    void PopulateMesh(UiMesh& mesh) override;
    /// The rectangle of the sprite that the simple mode shows: uMin, vMin, uMax, vMax.
    virtual Vector4 Uv() const;

private:
    float PreferredSize(int axis) const;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCentre = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
};

/// Draws a texture, or a part of it, stretched over its rectangle.
class RawImage final : public Graphic {
public:
    static void Describe(TypeBuilder<RawImage>& type);

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value);
    const Rect& UvRect() const { return uvRect; }
    void SetUvRect(Rect value);

    const Texture* MainTexture() const override { return texture.get(); }

protected:
    void PopulateMesh(UiMesh& mesh) override;

private:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

/// Repeats its graphic's mesh behind it, moved by `distance` and in its own colour: a drop shadow. An outline
/// repeats it four times, to the corners.
class Shadow : public Component, public IMeshModifier {
public:
    static void Describe(TypeBuilder<Shadow>& type);
    void ModifyMesh(UiMesh& mesh) override;

    void OnEnabled() override { Refresh(); }
    void OnDisabled() override { Refresh(); }
    void OnFieldsChanged() override { Refresh(); }

    Colour effectColour{0, 0, 0, 0.5f};
    Vector2 distance{1, -1};
    bool useGraphicAlpha = true;

protected:
    void Refresh();
    void AddCopy(UiMesh& mesh, std::size_t vertexCount, std::size_t indexCount, Vector2 offset) const;
};

class Outline final : public Shadow {
public:
    static void Describe(TypeBuilder<Outline>& type);
    void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace Engine
