/*
 * Builds the special image kinds by changing what a plain image hands to the renderer: texture
 * coordinates, vertex positions, vertex colours or the material. The sheet steps through a grid of
 * frames over time and marks its vertices dirty when the frame changes. The skewed and gradient
 * images let the base class fill the mesh first and then alter its vertices in place. The gradient
 * image writes to its own clone of a material, whereas the greyscale one uses a shared material
 * unchanged.
 */
#include "ui/widgets/images/image_variants.h"

#include <cmath>
#include <limits>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/resources.h"

namespace Kelvane::Ui {

namespace {

std::pair<float, float> MinMax(const UiMesh& mesh, int axis) {
    // Starts from reversed limits so that the first vertex replaces both. Without vertices they
    // stay reversed, and the caller sees a negative span. lowest() is needed because min() is the
    // smallest positive float.
    float min = std::numeric_limits<float>::max(), max = std::numeric_limits<float>::lowest();
    for (const UiVertex& vertex : mesh.vertices) {
        min = std::min(min, vertex.position[axis]);
        max = std::max(max, vertex.position[axis]);
    }
    return {min, max};
}

}  // namespace

void KelvaneImageSheet::Describe(TypeBuilder<KelvaneImageSheet>& type) {
    type.Base<KelvaneImage>()
        .Field("gridWidth", &KelvaneImageSheet::gridWidth)
        .Field("gridHeight", &KelvaneImageSheet::gridHeight)
        .Field("frameRate", &KelvaneImageSheet::frameRate)
        .Field("unscaledTime", &KelvaneImageSheet::unscaledTime);
}

bool KelvaneImageSheet::Animates() const {
    // GetUv and Advance divide by these numbers, so all of them must be positive; a NaN rate fails
    // the comparison as well.
    return gridWidth > 0 && gridHeight > 0 && frameRate > std::numeric_limits<float>::denorm_min();
}

void KelvaneImageSheet::Advance(float seconds) {
    if (!Animates()) {
        currentFrame = 0;
        return;
    }
    // One pass in seconds: a grid of 4 by 2 at 10 frames a second loops every 0.8.
    const float loop = static_cast<float>(gridWidth * gridHeight) / frameRate;
    timer = Repeat(timer + seconds, loop);
    // Rounding can bring the product up to the frame count just before the wrap, so the result is
    // held to the last frame.
    const int frame = std::min(static_cast<int>(timer * frameRate), gridWidth * gridHeight - 1);
    if (frame == currentFrame) return;
    currentFrame = frame;
    // The frame only shows through the texture coordinates in the mesh, so the mesh has to be
    // rebuilt.
    SetVerticesDirty();
}

void KelvaneImageSheet::EngineFrame() {
    Advance(unscaledTime ? Time().UnscaledDeltaTime() : Time().DeltaTime());
}

void KelvaneImageSheet::OnEnabled() {
    KelvaneImage::OnEnabled();
    // Set after the base call on every enable, so an authored type does not last.
    SetType(ImageType::Simple);
}

Vector4 KelvaneImageSheet::GetUv() const {
    if (!Animates()) return KelvaneImage::GetUv();
    const Vector4 r = GetInnerUv();
    const int column = currentFrame % gridWidth, row = currentFrame / gridWidth;
    const auto across = [&](int i) { return std::lerp(r.x, r.z, static_cast<float>(i) / gridWidth); };
    const auto down = [&](int i) { return std::lerp(r.y, r.w, static_cast<float>(i) / gridHeight); };
    // Frames run left to right from the row at the w end of the range. In a 4 by 2 grid over 0..1,
    // frame 5 is column 1, row 1, and gives x 0.25 to 0.5 and y 0 to 0.5.
    return {across(column), down(gridHeight - row - 1), across(column + 1), down(gridHeight - row)};
}

void SkewImage::Describe(TypeBuilder<SkewImage>& type) {
    type.Base<Image>()
        .Field("skewingMode", &SkewImage::skewingMode)
        .Field("uniformSide", &SkewImage::uniformSide)
        .Field("skewAngle", &SkewImage::skewAngle);
}

void SkewImage::OnWake() {
    Image::OnWake();
    // Measured once on waking; a later resize does not change the strength of the skew.
    maxDimensions = GetRectTransform().Size();
}

float SkewImage::CalculateDistance(std::pair<float, float> minMax, float position, UniformSide side) {
    switch (side) {
        case UniformSide::Center:
            // For a mesh from -50 to 50 this gives 50 at the top edge and -50 at the bottom, so
            // the edges move opposite ways. SideOne gives 0 at 50 and 100 at -50, and SideTwo the
            // reverse.
            return position > 0 ? (minMax.second + position) * 0.5f : (minMax.first + position) * 0.5f;
        case UniformSide::SideOne: return minMax.second - position;
        case UniformSide::SideTwo: return minMax.second + position;
    }
    throw NotImplementedError("No such state was found: " + std::to_string(static_cast<int>(side)));
}

void SkewImage::Skew(UiMesh& mesh, float angle, float axisSize, SkewMode mode, UniformSide side) {
    if (mesh.indices.empty()) return;
    int measured = 0, moved = 0;
    switch (mode) {
        // Index 0 is x and 1 is y: a horizontal skew moves x by the height of the vertex. As the
        // axes differ, moving a vertex never disturbs the coordinate being measured.
        case SkewMode::Horizontal: measured = 1, moved = 0; break;
        case SkewMode::Vertical: measured = 0, moved = 1; break;
        default: throw NotImplementedError("No such state was found: " + std::to_string(static_cast<int>(mode)));
    }
    const std::pair<float, float> minMax = MinMax(mesh, measured);
    const float span = minMax.second - minMax.first;
    // A flat mesh has nothing to shear along.
    if (!(span > 0)) return;
    // The share of the largest angle becomes a shift in units of length. With an amount of 20 and
    // a span of 100, Center moves the two edges by 10 and -10.
    const float amount = angle / maxSkewAngle * axisSize;
    for (UiVertex& vertex : mesh.vertices) {
        vertex.position[moved] += amount * CalculateDistance(minMax, vertex.position[measured], side) / span;
    }
}

void SkewImage::PopulateMesh(UiMesh& mesh) {
    Image::PopulateMesh(mesh);
    // Other modes leave the mesh as the base made it, so the throw in Skew is not reached from
    // here.
    if (skewingMode != SkewMode::Horizontal && skewingMode != SkewMode::Vertical) return;
    Skew(mesh, skewAngle, skewingMode == SkewMode::Horizontal ? maxDimensions.x : maxDimensions.y, skewingMode,
         uniformSide);
}

void GradientImage::Describe(TypeBuilder<GradientImage>& type) {
    type.Base<Image>()
        .Field("primaryTint", &GradientImage::primaryTint)
        .Field("secondaryTint", &GradientImage::secondaryTint);
}

const UiMaterial* GradientImage::GetMaterial() const {
    if (!clonedMaterial) {
        std::shared_ptr<UiMaterial> original = LoadResource<UiMaterial>("material_ui_defaultgradient");
        // Each image clones the resource once, so its tints do not show on other users of it; if
        // loading yields nothing, an empty material stands in.
        clonedMaterial = original ? Clone(*original) : MakeAsset<UiMaterial>();
    }
    return clonedMaterial.get();
}

void GradientImage::SetTints(Colour primary, Colour secondary) {
    if (primary == primaryTint && secondary == secondaryTint) return;
    primaryTint = primary;
    secondaryTint = secondary;
    // PopulateMesh writes the tints to both the material and the vertices, so a rebuild of the
    // mesh brings both up to date.
    SetVerticesDirty();
}

Rect GradientImage::Rectangle() const {
    const RectTransform& rect = GetRectTransform();
    const Rect local = rect.LocalRect();
    // The local rectangle shifted by the anchored position: a local x of -50 with an anchor offset
    // of 30 gives -20.
    return {local.x + rect.AnchoredPosition().x, local.y + rect.AnchoredPosition().y, local.width, local.height};
}

void GradientImage::PopulateMesh(UiMesh& mesh) {
    Image::PopulateMesh(mesh);
    // Called for its side effect: it creates the clone that the next two lines dereference.
    GetMaterial();
    clonedMaterial->SetColour("_Color", primaryTint);
    clonedMaterial->SetColour("_SecondaryColor", secondaryTint);
    // The corners carry the gradient, which the quads blend between: the top in the first colour.
    const Rect local = GetRectTransform().LocalRect();
    const Colour drawn = DrawnColour();
    for (UiVertex& vertex : mesh.vertices) {
        // For a rectangle starting at -20 with height 40, a vertex at 10 gets 0.75, three quarters
        // of the way to the primary tint. Zero height takes the primary tint rather than dividing
        // by zero.
        const float t = local.height > 0 ? Clamp01((vertex.position.y - local.y) / local.height) : 1;
        const Colour tint(std::lerp(secondaryTint.r, primaryTint.r, t), std::lerp(secondaryTint.g, primaryTint.g, t),
                          std::lerp(secondaryTint.b, primaryTint.b, t), std::lerp(secondaryTint.a, primaryTint.a, t));
        // Multiplied by the drawn colour, so the image's own colour and transparency still apply
        // to the gradient.
        vertex.colour = (drawn * tint).Packed();
    }
}

const UiMaterial* GreyscaleImage::GetMaterial() const {
    // The resources give every image the one material of that name.
    if (!sharedMaterial) sharedMaterial = LoadResource<UiMaterial>("material_ui_defaultgreyscale");
    // Shared, so it must not be altered for one image. A failed load stays null and is tried again
    // at the next call.
    return sharedMaterial.get();
}

void RegisterImageVariants() {
    Register<KelvaneImageSheet, SkewImage, GradientImage, GreyscaleImage, NonDrawingGraphic, SpriteReference>();
}

}  // namespace Kelvane::Ui
