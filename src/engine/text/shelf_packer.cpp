/*
 * Fills pages with rows from left to right and upwards, remembering only the open row on the
 * newest page. Space left in earlier rows and pages is not looked at again.
 */
#include "engine/text/shelf_packer.h"

#include "engine/render/texture.h"

namespace Engine {

ShelfPacker::ShelfPacker(int pageSize, std::string name, std::uint32_t clearPixel)
    : pageSize(pageSize), name(std::move(name)), clearPixel(clearPixel) {}

bool ShelfPacker::Place(int width, int height, int& page, int& x, int& y) {
    constexpr int gap = 2;
    if (width + gap > pageSize || height + gap > pageSize) return false;
    // A row is as tall as its tallest rectangle, gap included: after heights 10 and 14, the next
    // row starts 16 higher.
    if (pages.empty() || shelfX + width + gap > pageSize) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (pages.empty() || shelfY + height + gap > pageSize) {
        auto texture = MakeAsset<Texture>(pageSize, pageSize);
        texture->SetName(fmt::format("{} {}", name, pages.size()));
        std::fill(texture->Pixels().begin(), texture->Pixels().end(), clearPixel);
        pages.push_back(std::move(texture));
        shelfX = shelfY = shelfHeight = 0;
    }
    page = static_cast<int>(pages.size()) - 1;
    x = shelfX + gap / 2;
    y = shelfY + gap / 2;
    shelfX += width + gap;
    shelfHeight = std::max(shelfHeight, height + gap);
    return true;
}

}  // namespace Engine
