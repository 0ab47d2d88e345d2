#pragma once

#include <string_view>

#include "engine/canvas/ui_mesh.h"
#include "engine/core/enumeration.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
BOOST_DESCRIBE_ENUM(ImageType, Simple, Sliced, Tiled, Filled)
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

/// What the image meshes read of a sprite. Borders and padding are left, bottom, right, top in pixels; UV rectangles
/// are uMin, vMin, uMax, vMax.
struct ImageSprite {
    Vector4 outerUv{0}, innerUv{0};
    Vector4 border{0}, padding{0};
    Vector2 size{0};
    /// Whether one quad may repeat the texture, rather than a quad for each tile.
    bool repeats = false;

    bool HasBorder() const { return border != Vector4(0); }
};

/// Where and how an image is drawn: its rectangle in its own space, and the reference rectangle it was snapped from.
struct ImageShape {
    Rect rect;
    Rect reference;
    Vector2 pivot{0.5f};
    float pixelsPerUnit = 1;
    std::uint32_t colour = 0xFFFFFFFF;
    bool preserveAspect = false;
    bool fillCentre = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
};

/// The meshes of the four image modes, shared by every image graphic. Each appends to the mesh it is given.
namespace ImageMesh {

/// The quad that shows the sprite's trimmed pixels, narrowed to its aspect when asked: xMin, yMin, xMax, yMax.
Vector4 DrawingDimensions(const ImageSprite& sprite, const ImageShape& shape, bool keepAspect);
/// Borders scaled as the rectangle is to its reference, and shrunk together where they would overlap.
Vector4 AdjustedBorders(Vector4 border, const Rect& rect, const Rect& reference);
/// Cuts a quad to a radial fill from one corner; false when nothing is left.
bool RadialCut(Vector2 (&positions)[4], Vector2 (&uvs)[4], float fill, bool invert, int corner);

void Simple(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape, Vector4 uv);
void Sliced(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape);
/// `name` is for the error logged when the tiles would be too many.
void Tiled(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape, std::string_view name);
void Filled(UiMesh& mesh, const ImageSprite& sprite, const ImageShape& shape);

}  // namespace ImageMesh

}  // namespace Engine
