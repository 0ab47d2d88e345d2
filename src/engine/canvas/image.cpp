/*
 * Turns a sprite or texture into a graphic's mesh, tests pointers against the sprite's alpha, and
 * puts shadow copies behind a finished mesh. `Image` gathers its settings into an `ImageShape` for
 * the `ImageMesh` function of its type, and reads the sprite through `ActiveSprite`, so that a
 * subclass's replacement is drawn, measured and hit alike. `RawImage` draws one quad. `Shadow` and
 * `Outline` run once the graphic has filled its mesh, and rely on the original staying last in the
 * buffers.
 */
#include "engine/canvas/image.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/render/texture.h"

namespace Engine {

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCentre", &Image::fillCentre)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("alphaHitThreshold", &Image::alphaHitThreshold)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Primary("sprite")
        .Shorthand("image");
}

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    if (value == sprite) return;
    sprite = std::move(value);
    // The layout is marked as well as the mesh, because the preferred size comes from the sprite.
    SetAllDirty();
}

void Image::SetType(ImageType value) {
    if (value == type) return;
    type = value;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    if (value == preserveAspect) return;
    preserveAspect = value;
    SetVerticesDirty();
}

void Image::SetFillCentre(bool value) {
    if (value == fillCentre) return;
    fillCentre = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value) {
    if (value == fillMethod) return;
    fillMethod = value;
    fillOrigin = 0;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    // Clamped before the comparison, so that setting 1.5 on a full image changes nothing and
    // causes no rebuild.
    value = Clamp01(value);
    if (value == fillAmount) return;
    fillAmount = value;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
    if (value == fillClockwise) return;
    fillClockwise = value;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int value) {
    if (value == fillOrigin) return;
    fillOrigin = value;
    SetVerticesDirty();
}

// Sprite pixels are divided by the result to give canvas units. A density of 200 on a canvas
// reference of 100 gives 2, so 64 pixels take 32 units. Without a sprite or a canvas, 100 stands
// in for its side of the ratio.
float Image::PixelsPerUnit() const {
    const float spriteDensity = ActiveSprite() ? ActiveSprite()->PixelsPerUnit() : 100;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100;
    return spriteDensity / reference * pixelsPerUnitMultiplier;
}

void Image::SetNativeSize() {
    if (!ActiveSprite()) return;
    RectTransform& rect = GetRectTransform();
    // With both anchors at one point the size delta is the whole size, not an addition to the span
    // between them.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(ActiveSprite()->Size() / PixelsPerUnit());
    SetAllDirty();
}

const Texture* Image::MainTexture() const {
    return ActiveSprite() ? ActiveSprite()->GetTexture() : nullptr;
}

ImageSprite Image::Read(const Sprite& sprite) {
    ImageSprite read;
    read.outerUv = sprite.OuterUv();
    read.innerUv = sprite.InnerUv();
    read.border = sprite.Border();
    read.padding = sprite.Padding();
    read.size = sprite.Size();
    return read;
}

Vector4 Image::Uv() const {
    return ActiveSprite() ? ActiveSprite()->OuterUv() : Vector4(0);
}

float Image::PreferredSize(int axis) const {
    const Sprite* active = ActiveSprite().get();
    if (!active) return 0;
    // Sliced and tiled sprites can stretch or repeat their middle, so they ask only for the
    // sprite's minimum size; the other types ask for its full size.
    const float size =
        type == ImageType::Sliced || type == ImageType::Tiled ? active->MinSize()[axis] : active->Size()[axis];
    return size / PixelsPerUnit();
}

void Image::PopulateMesh(UiMesh& mesh) {
    const Sprite* active = ActiveSprite().get();
    // Without a sprite, or with one that has no texture, the rectangle is drawn as one plain quad
    // whatever the type.
    if (!active || !active->GetTexture()) {
        Graphic::PopulateMesh(mesh);
        return;
    }
    const ImageSprite read = Read(*active);
    const RectTransform& rect = GetRectTransform();
    ImageShape shape;
    // The rectangle is its own reference here, so `AdjustedBorders` scales borders by 1 and only
    // shrinks them when they do not fit.
    shape.rect = shape.reference = rect.LocalRect();
    shape.pivot = rect.Pivot();
    shape.pixelsPerUnit = PixelsPerUnit();
    shape.colour = DrawnColour().Packed();
    shape.preserveAspect = preserveAspect;
    shape.fillCentre = fillCentre;
    shape.fillMethod = fillMethod;
    shape.fillAmount = fillAmount;
    shape.fillClockwise = fillClockwise;
    shape.fillOrigin = fillOrigin;
    switch (type) {
        case ImageType::Simple: ImageMesh::Simple(mesh, read, shape, Uv()); break;
        case ImageType::Sliced: ImageMesh::Sliced(mesh, read, shape); break;
        case ImageType::Tiled: ImageMesh::Tiled(mesh, read, shape, Name()); break;
        case ImageType::Filled: ImageMesh::Filled(mesh, read, shape); break;
    }
}

// Maps the screen point back to a place on the sprite, undoing the stretching or tiling of the
// mesh, and compares the alpha there with the threshold. A threshold above 1 can be met by no
// alpha and refuses every point; without a sprite every point is taken. A point that cannot be
// brought into local space is refused.
bool Image::RaycastFilter(Vector2 screenPoint) const {
    if (alphaHitThreshold <= 0) return true;
    if (alphaHitThreshold > 1) return false;
    if (!ActiveSprite()) return true;
    const RectTransform& rect = GetRectTransform();
    const auto local = rect.ScreenToLocal(screenPoint);
    if (!local) return false;
    const Engine::Rect& area = rect.LocalRect();
    Vector2 point = *local - area.Min();
    const Vector2 size = ActiveSprite()->Size();
    if (type == ImageType::Sliced || type == ImageType::Tiled) {
        const Vector4 border = ActiveSprite()->Border();
        // The same fitted borders as the mesh uses, so that the hit zones match the drawn slices.
        const Vector4 b = ImageMesh::AdjustedBorders(border / PixelsPerUnit(), area, area);
        for (int axis = 0; axis < 2; ++axis) {
            const float low = b[axis], high = b[axis + 2], extent = area.Size()[axis];
            if (point[axis] <= low) continue;
            // The high border is measured from the far edge. On a 200 wide rectangle with a 64
            // pixel sprite, point 195 becomes 195 - 136 = 59.
            if (extent - point[axis] <= high) {
                point[axis] -= extent - size[axis];
                continue;
            }
            if (type == ImageType::Sliced) {
                // The middle is stretched, so its fraction carries over. With borders of 16 on
                // both sides, one pixel per unit, a width of 200 and a sprite of 64, point 100 is
                // halfway from 16 to 184 and lands on 32, halfway from 16 to 48.
                point[axis] = std::lerp(border[axis], size[axis] - border[axis + 2],
                                        InverseLerp(low, extent - high, point[axis]));
            } else {
                // The middle repeats, so whole tiles are dropped. With the same numbers, 100 - 16
                // = 84 leaves 20 after two tiles of 32, and lands on 36.
                point[axis] = Repeat(point[axis] - low, size[axis] - border[axis] - border[axis + 2]) + border[axis];
            }
        }
    } else {
        point *= size / area.Size();
    }
    const Vector4 outer = ActiveSprite()->OuterUv();
    // Sprite pixels become texture coordinates within the sprite's own part of the texture, which
    // may be only a region of it.
    const Vector2 uv(std::lerp(outer.x, outer.z, point.x / size.x), std::lerp(outer.y, outer.w, point.y / size.y));
    return ActiveSprite()->ReadAlpha(uv) >= alphaHitThreshold;
}

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    type.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect).Primary("texture");
}

void RawImage::SetTexture(std::shared_ptr<Texture> value) {
    if (value == texture) return;
    texture = std::move(value);
    // The vertices hold texture coordinates but not the texture, so the mesh need not be built
    // again.
    SetMaterialDirty();
}

void RawImage::SetUvRect(Rect value) {
    if (value == uvRect) return;
    uvRect = value;
    SetVerticesDirty();
}

void RawImage::PopulateMesh(UiMesh& mesh) {
    const Rect& rect = GetRectTransform().LocalRect();
    mesh.AddQuad(rect.Min(), rect.Max(), uvRect.Min(), uvRect.Max(), DrawnColour().Packed());
}

void Shadow::Describe(TypeBuilder<Shadow>& type) {
    type.Base<Component>()
        .Field("effectColour", &Shadow::effectColour)
        .Field("distance", &Shadow::distance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

void Shadow::Refresh() {
    // Modifiers run only while a mesh is built, so turning the effect on or off, or changing its
    // fields, has to force a rebuild. An object without a graphic is left alone.
    if (auto* graphic = GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

// Puts a moved, recoloured copy of the original at the front of the mesh, where it is drawn first.
// All the index and section numbers have to follow, since both buffers grow at their start.
void Shadow::AddCopy(UiMesh& mesh, std::size_t vertexCount, std::size_t indexCount, Vector2 offset) const {
    // The original is the last `vertexCount` vertices and `indexCount` indices. Its copy goes first, under it.
    const std::size_t start = mesh.vertices.size() - vertexCount;
    std::vector<UiVertex> vertices(mesh.vertices.begin() + static_cast<std::ptrdiff_t>(start), mesh.vertices.end());
    const std::uint32_t tint = effectColour.Packed();
    for (UiVertex& vertex : vertices) {
        vertex.position += offset;
        // The top byte is alpha. With `useGraphicAlpha` the two alphas multiply: 128 and 127 give
        // 16256 / 255 = 63, so a fading graphic fades its shadow too.
        const std::uint32_t alpha = useGraphicAlpha ? ((vertex.colour >> 24) * (tint >> 24)) / 255 : tint >> 24;
        vertex.colour = (tint & 0x00FFFFFFu) | (alpha << 24);
    }
    std::vector<std::uint32_t> indices(mesh.indices.end() - static_cast<std::ptrdiff_t>(indexCount),
                                       mesh.indices.end());
    // The copy will start at vertex 0, and everything present moves up by `vertexCount`. On an
    // outline's second pass over one quad, the original's indices 4 to 7 become 0 to 3 in the
    // copy, while the old ones shift from 0 to 7 up to 4 to 11. The copy must be taken before the
    // shift.
    for (std::uint32_t& index : indices) index -= static_cast<std::uint32_t>(start);
    for (std::uint32_t& index : mesh.indices) index += static_cast<std::uint32_t>(vertexCount);
    mesh.vertices.insert(mesh.vertices.begin(), vertices.begin(), vertices.end());
    mesh.indices.insert(mesh.indices.begin(), indices.begin(), indices.end());
    if (mesh.sections.empty()) return;
    // Taken after the insertion, so this is where the original now begins; `firstIndex` is still
    // an old number until the loop below adds `indexCount`. With two sections at 0 and 6, and 6
    // indices copied, the start is 12: only the second belongs to the original, and its copy
    // begins at 0.
    const std::size_t originalStart = mesh.indices.size() - indexCount;
    std::vector<UiMesh::Section> copies;
    for (const UiMesh::Section& section : mesh.sections) {
        if (section.firstIndex + indexCount >= originalStart) {
            copies.push_back(
                {static_cast<std::uint32_t>(section.firstIndex + indexCount - originalStart), section.texture});
        }
    }
    for (UiMesh::Section& section : mesh.sections) section.firstIndex += static_cast<std::uint32_t>(indexCount);
    mesh.sections.insert(mesh.sections.begin(), copies.begin(), copies.end());
}

void Shadow::ModifyMesh(UiMesh& mesh) {
    // Takes the mesh as it stands, so a modifier after another one also repeats the copies the
    // earlier one made.
    AddCopy(mesh, mesh.vertices.size(), mesh.indices.size(), distance);
}

void Outline::Describe(TypeBuilder<Outline>& type) {
    type.Base<Shadow>();
}

void Outline::ModifyMesh(UiMesh& mesh) {
    // Counted before the first copy. Counts read again inside the loop would include earlier
    // copies and double the mesh each time, instead of ending at five times its size.
    const std::size_t vertices = mesh.vertices.size(), indices = mesh.indices.size();
    for (const Vector2& corner : {Vector2(1, 1), Vector2(1, -1), Vector2(-1, 1), Vector2(-1, -1)}) {
        // Each copy is of the original, which stays last.
        AddCopy(mesh, vertices, indices, distance * corner);
    }
}

}  // namespace Engine
