#pragma once

#include <memory>
#include <utility>

#include "engine/canvas/image.h"
#include "engine/canvas/sprite.h"
#include "ui/widgets/images/kelvane_image.h"

namespace Kelvane::Ui {

/// A flip-book over a sheet of equal frames in the sprite's inner rectangle, `gridWidth` across and `gridHeight`
/// down, frame 0 at the top left, at `frameRate` frames a second. It always draws in the simple mode, the one that
/// reads its frame's coordinates. A rate of 0 or an empty grid shows the whole sprite.
///
///     KelvaneImageSheet: { sprite: ui/sprites#sheet, gridWidth: 4, gridHeight: 2, frameRate: 10 }
class KelvaneImageSheet final : public KelvaneImage {
public:
    static void Describe(TypeBuilder<KelvaneImageSheet>& type);

    Vector4 GetUv() const override;
    int CurrentFrame() const { return currentFrame; }
    /// Moves the sheet on by that many seconds.
    void Advance(float seconds);

    void OnEnabled() override;
    void EngineFrame() override;

    int gridWidth = 1, gridHeight = 1;
    float frameRate = 10;
    bool unscaledTime = true;

private:
    bool Animates() const;

    float timer = 0;
    int currentFrame = 0;
};

/// An image sheared along one axis: `Horizontal` moves x by height, `Vertical` y by width. At 45 degrees the far edge
/// moves by the whole size the rectangle had when it woke; `uniformSide` says which edge stays, or the centre.
class SkewImage final : public Image {
public:
    static constexpr float maxSkewAngle = 45;
    enum class SkewMode { Horizontal, Vertical };
    BOOST_DESCRIBE_NESTED_ENUM(SkewMode, Horizontal, Vertical)
    enum class UniformSide { Center, SideOne, SideTwo };
    BOOST_DESCRIBE_NESTED_ENUM(UniformSide, Center, SideOne, SideTwo)

    static void Describe(TypeBuilder<SkewImage>& type);

    /// Shears the mesh; nothing for an empty or flat one. Throws `NotImplementedError` for a mode or side outside
    /// the enumerations.
    static void Skew(UiMesh& mesh, float skewAngle, float axisSize, SkewMode mode, UniformSide side);
    static float CalculateDistance(std::pair<float, float> minMax, float position, UniformSide side);

    void OnWake() override;

    SkewMode skewingMode = SkewMode::Horizontal;
    UniformSide uniformSide = UniformSide::Center;
    float skewAngle = 0;

protected:
    void PopulateMesh(UiMesh& mesh) override;

private:
    Vector2 maxDimensions{0};
};

/// An image shaded from `primaryTint` at its top to `secondaryTint` at its bottom, through its own copy of the
/// material "material_ui_defaultgradient", whose "_Color" and "_SecondaryColor" it sets.
class GradientImage final : public Image {
public:
    static void Describe(TypeBuilder<GradientImage>& type);

    /// The image's own copy, made on first use and kept for its life.
    const UiMaterial* GetMaterial() const override;
    void SetTints(Colour primary, Colour secondary);
    /// The rectangle the gradient spans: x and y moved by the anchored position, and the size.
    Rect Rectangle() const;

    Colour primaryTint = Colour::White(), secondaryTint = Colour::White();

protected:
    void PopulateMesh(UiMesh& mesh) override;

private:
    mutable std::shared_ptr<UiMaterial> clonedMaterial;
};

/// An image drawn in shades of grey through the shared material "material_ui_defaultgreyscale".
class GreyscaleImage final : public Image {
public:
    static void Describe(TypeBuilder<GreyscaleImage>& type) { type.Base<Image>(); }
    const UiMaterial* GetMaterial() const override;

private:
    mutable std::shared_ptr<UiMaterial> sharedMaterial;
};

/// Catches pointers over its rectangle and draws nothing.
class NonDrawingGraphic final : public Graphic {
public:
    static void Describe(TypeBuilder<NonDrawingGraphic>& type) { type.Base<Graphic>(); }

protected:
    void PopulateMesh(UiMesh& /*mesh*/) override {}
};

/// Holds a sprite, so that an image reference can load it by the name of the object that carries it.
class SpriteReference final : public Component {
public:
    static void Describe(TypeBuilder<SpriteReference>& type) {
        type.Base<Component>().Field("sprite", &SpriteReference::sprite).Primary("sprite");
    }

    std::shared_ptr<Sprite> sprite;
};

void RegisterImageVariants();

}  // namespace Kelvane::Ui
