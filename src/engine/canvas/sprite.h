#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/scene/data_asset.h"
#include "engine/text/shelf_packer.h"

namespace Engine {

class Font;
class Texture;

/// A part of a texture that images draw, with borders for nine-slicing. Content can also describe one that is drawn
/// when first used into the shared sprite atlas, so that the game needs no bitmaps: a rounded shape with a soft shadow
/// (white, to be tinted, over a black shadow), or a glyph of the icon font by its ligature name ("settings") or its
/// code point ("U+E8B8"). Pixel sizes are the sprite's own; it covers `size / pixelsPerUnit` canvas units at scale 1.
class Sprite : public DataAsset {
public:
    enum class Shape { None, RoundedRectangle, Circle };
    BOOST_DESCRIBE_NESTED_ENUM(Shape, None, RoundedRectangle, Circle)

    static void Describe(TypeBuilder<Sprite>& type);

    /// A sprite over a part of a texture; the whole texture when `rect` is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {}, Vector4 border = {},
                                          float pixelsPerUnit = 100);

    const Texture* GetTexture() const;
    /// In pixels of the texture.
    const Rect& TextureRect() const;
    /// Left, bottom, right, top, in pixels.
    Vector4 Border() const;
    Vector4 Padding() const;
    /// uMin, vMin, uMax, vMax of the whole sprite, and of the part inside its border.
    Vector4 OuterUv() const;
    Vector4 InnerUv() const;
    Vector2 Size() const { return TextureRect().Size(); }
    /// The smallest size that shows the borders whole.
    Vector2 MinSize() const;
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// The alpha at a point given in texture coordinates, filtered between pixels.
    float ReadAlpha(Vector2 uv) const;

    /// What content writes for a drawn sprite.
    Shape shape = Shape::None;
    Vector2 shapeSize{64};
    float radius = 16;
    float shadowSize = 0;
    Vector2 shadowOffset{0, -4};
    float shadowAlpha = 0.25f;
    std::string icon;
    float iconSize = 64;
    std::shared_ptr<Font> iconFont;

private:
    /// Draws a described sprite into the atlas on first use.
    void Realise() const;

    mutable std::shared_ptr<Texture> texture;
    mutable Rect rect;
    mutable Vector4 border{0};
    Vector4 padding{0};
    float pixelsPerUnit = 100;
    mutable bool realised = false;
};

/// The pages that drawn sprites share, so that a panel of them draws in few batches. `App().Service<SpriteAtlas>()`.
class SpriteAtlas {
public:
    /// A session draws a score of sprites, most of them icons of 96 pixels, which a page of this size holds; every
    /// page is kept twice, in memory and on the GPU.
    static constexpr int pageSize = 512;

    /// Finds room for an image of that size: its texture and lower-left corner. Throws for one larger than a page.
    Texture& Place(int width, int height, int& x, int& y);
    const std::vector<std::shared_ptr<Texture>>& Pages() const { return packer.Pages(); }

private:
    ShelfPacker packer{pageSize, "sprites", 0x00FFFFFFu};
};

}  // namespace Engine
