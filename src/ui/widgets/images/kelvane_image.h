#pragma once

#include <memory>
#include <optional>

#include "engine/canvas/image.h"
#include "foundation/engine_names.h"

namespace Kelvane::Ui {

/// The game's own image: the engine's image with layers laid over what it was authored with. An override sprite wins
/// over the sprite; `useEmptySprite` draws a plain quad with no sprite at all; an override colour replaces the colour;
/// an override material replaces every other. `alpha` multiplies the drawn alpha, and `pixelScale` the density, which
/// `autoPixelsPerUnit` can also fit to the rectangle. Every setter marks it dirty only on a real change.
///
///     KelvaneImage: { sprite: ui/sprites#star, overrideColour: coin, alpha: 0.5, autoPixelsPerUnit: true }
class KelvaneImage : public Image {
public:
    /// What `FillOrigin` means for each fill method: where the fill starts.
    using FillMethod = Engine::FillMethod;
    enum class OriginHorizontal { Left, Right };
    BOOST_DESCRIBE_NESTED_ENUM(OriginHorizontal, Left, Right)
    enum class OriginVertical { Bottom, Top };
    BOOST_DESCRIBE_NESTED_ENUM(OriginVertical, Bottom, Top)
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    BOOST_DESCRIBE_NESTED_ENUM(Origin90, BottomLeft, TopLeft, TopRight, BottomRight)
    enum class Origin180 { Bottom, Left, Top, Right };
    BOOST_DESCRIBE_NESTED_ENUM(Origin180, Bottom, Left, Top, Right)
    enum class Origin360 { Bottom, Right, Top, Left };
    BOOST_DESCRIBE_NESTED_ENUM(Origin360, Bottom, Right, Top, Left)

    static void Describe(TypeBuilder<KelvaneImage>& type);

    /// The effective sprite: none while `useEmptySprite` is set, else the override, else the sprite.
    const std::shared_ptr<Sprite>& ActiveSprite() const override;
    /// The effective sprite too, not the override field.
    const std::shared_ptr<Sprite>& OverrideSprite() const { return ActiveSprite(); }
    void SetOverrideSprite(std::shared_ptr<Sprite> value);
    bool OverrideEmptySprite() const { return useEmptySprite; }
    void SetOverrideEmptySprite(bool value);
    /// The drawn colour, always present: reading it back and writing it again makes it an override.
    std::optional<Colour> OverrideColour() const { return GetColour(); }
    void SetOverrideColour(std::optional<Colour> value);
    /// The effective material.
    const UiMaterial* OverrideMaterial() const { return GetMaterial(); }
    void SetOverrideMaterial(std::shared_ptr<UiMaterial> value);
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    /// The least alpha of the sprite under a pointer that counts as a hit; 0 takes every point of the rectangle.
    float AlphaHitTestMinimumThreshold() const { return alphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float value) { alphaHitThreshold = value; }
    /// 1 minus the alpha hit threshold.
    float EventAlphaThreshold() const { return 1 - alphaHitThreshold; }
    void SetEventAlphaThreshold(float value) { alphaHitThreshold = 1 - value; }

    /// The override colour, or the colour, with its alpha times `alpha`.
    Colour GetColour() const override;
    const UiMaterial* GetMaterial() const override;
    float PixelsPerUnit() const override;
    /// Whether there is an active sprite and it has a border to slice by.
    bool HasBorder() const;
    /// The texture rectangles that meshes read: uMin, vMin, uMax, vMax; zero without a sprite. A sprite sheet turns
    /// them to its frame.
    virtual Vector4 GetUv() const;
    virtual Vector4 GetInnerUv() const;

    /// Puts an authored fill origin and amount back within what the fill method allows.
    void OnWake() override;

    bool autoPixelsPerUnit = false;
    float pixelScale = 1;

protected:
    Vector4 Uv() const override { return GetUv(); }

    std::shared_ptr<Sprite> overrideSprite;
    bool useEmptySprite = false;
    float alpha = 1;
    std::optional<Colour> overrideColour;
    std::shared_ptr<UiMaterial> overrideMaterial;
};

void RegisterKelvaneImage();

}  // namespace Kelvane::Ui
