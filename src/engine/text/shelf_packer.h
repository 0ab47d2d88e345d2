#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture;

/// Packs rectangles into square pages row by row, making a new page when one is full. Good for glyphs and icons,
/// which are drawn once and never freed.
class ShelfPacker {
public:
    /// `name` names the pages' textures; `clearPixel` fills a new page.
    ShelfPacker(int pageSize, std::string name, std::uint32_t clearPixel);

    /// A free place of that size, with a gap around it: the page and its lower-left corner in pixels. False only for
    /// what is larger than a page.
    bool Place(int width, int height, int& page, int& x, int& y);

    int PageSize() const { return pageSize; }
    const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages; }

private:
    int pageSize;
    std::string name;
    std::uint32_t clearPixel;
    std::vector<std::shared_ptr<Texture>> pages;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

}  // namespace Engine
