/*
 * Works out what an image really draws with by laying overrides over its authored sprite, colour
 * and material. The setters store a layer and mark the image dirty; the getters combine the layers
 * afresh on each call, so no combined result is kept. Density, border and texture rectangles all
 * go through `ActiveSprite`, which keeps them in agreement about the sprite in use.
 */
#include "ui/widgets/images/kelvane_image.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "ui/widgets/base/set_property_utility.h"

namespace Kelvane::Ui {

void KelvaneImage::Describe(TypeBuilder<KelvaneImage>& type) {
    type.Base<Image>()
        .Field("overrideSprite", &KelvaneImage::overrideSprite)
        .Field("useEmptySprite", &KelvaneImage::useEmptySprite)
        .Field("alpha", &KelvaneImage::alpha)
        .Field("overrideColour", &KelvaneImage::overrideColour)
        .Field("overrideMaterial", &KelvaneImage::overrideMaterial)
        .Field("autoPixelsPerUnit", &KelvaneImage::autoPixelsPerUnit)
        .Field("pixelScale", &KelvaneImage::pixelScale);
}

// The empty-sprite flag is tested first, so it beats an override too. The null pointer is static
// because the method returns a reference, which must outlive the call.
const std::shared_ptr<Sprite>& KelvaneImage::ActiveSprite() const {
    static const std::shared_ptr<Sprite> none;
    if (useEmptySprite) return none;
    return overrideSprite ? overrideSprite : GetSprite();
}

void KelvaneImage::SetOverrideSprite(std::shared_ptr<Sprite> value) {
    if (SetPropertyUtility::SetClass(overrideSprite, std::move(value))) SetAllDirty();
}

void KelvaneImage::SetOverrideEmptySprite(bool value) {
    if (SetPropertyUtility::SetStruct(useEmptySprite, value)) SetAllDirty();
}

void KelvaneImage::SetOverrideColour(std::optional<Colour> value) {
    // Unchanged means both empty, or both set to equal colours. Gaining or losing an override
    // counts as a change even if the drawn colour stays the same.
    if (overrideColour.has_value() == value.has_value() &&
        (!value || !SetPropertyUtility::SetColor(*overrideColour, *value))) {
        return;
    }
    overrideColour = value;
    SetAllDirty();
}

void KelvaneImage::SetOverrideMaterial(std::shared_ptr<UiMaterial> value) {
    if (SetPropertyUtility::SetClass(overrideMaterial, std::move(value))) SetAllDirty();
}

void KelvaneImage::SetAlpha(float value) {
    // Alpha only feeds `GetColour`, so the vertices alone are marked, not the whole image.
    if (SetPropertyUtility::SetStruct(alpha, value)) SetVerticesDirty();
}

Colour KelvaneImage::GetColour() const {
    Colour drawn = overrideColour ? *overrideColour : colour;
    drawn.a *= alpha;
    return drawn;
}

const UiMaterial* KelvaneImage::GetMaterial() const {
    return overrideMaterial ? overrideMaterial.get() : Image::GetMaterial();
}

float KelvaneImage::PixelsPerUnit() const {
    const Sprite* active = ActiveSprite().get();
    float density = active ? active->PixelsPerUnit() : 100;
    // A 200 by 50 sprite in a 100 by 100 rectangle has ratios 2 and 0.5, so the result is 2 times
    // `pixelScale`, with the canvas reference left out. When the sprite fits, its own density
    // gives way to 100.
    if (autoPixelsPerUnit && active) {
        const Vector2 size = active->Size(), area = GetRectTransform().Size();
        const float ratioWidth = size.x / area.x, ratioHeight = size.y / area.y;
        // A sprite larger than its rectangle shrinks to fit; a smaller one is drawn at the plain density.
        if (ratioWidth > 1 || ratioHeight > 1) return std::max(ratioWidth, ratioHeight) * pixelScale;
        density = 100;
    }
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100;
    return density / reference * pixelScale;
}

bool KelvaneImage::HasBorder() const {
    const Sprite* active = ActiveSprite().get();
    return active && active->Border() != Vector4(0);
}

Vector4 KelvaneImage::GetUv() const {
    const Sprite* active = ActiveSprite().get();
    return active ? active->OuterUv() : Vector4(0);
}

Vector4 KelvaneImage::GetInnerUv() const {
    const Sprite* active = ActiveSprite().get();
    return active ? active->InnerUv() : Vector4(0);
}

void KelvaneImage::OnWake() {
    const bool linear = GetFillMethod() == FillMethod::Horizontal || GetFillMethod() == FillMethod::Vertical;
    const int origin = FillOrigin();
    // Horizontal and vertical fills have two origins, 0 and 1, the other methods four, 0 to 3. An
    // authored 2 on a horizontal fill becomes 0.
    if (origin < 0 || origin > (linear ? 1 : 3)) SetFillOrigin(0);
    SetFillAmount(FillAmount());
    Image::OnWake();
}

void RegisterKelvaneImage() {
    Register<KelvaneImage>();
}

}  // namespace Kelvane::Ui
