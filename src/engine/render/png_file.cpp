#include "engine/render/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <fstream>

#include "engine/core/errors.h"

namespace Engine {

void WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw ArgumentError(fmt::format("A {}x{} picture needs {} pixels, not {}", width, height,
                                        static_cast<long long>(width) * height, pixels.size()));
    }
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // A negative stride from the last row writes the picture top row first.
    const auto* last = reinterpret_cast<const unsigned char*>(pixels.data() + static_cast<std::size_t>(width) *
                                                                                  static_cast<std::size_t>(height - 1));
    if (!stbi_write_png_to_func(append, &bytes, width, height, 4, last, -width * 4)) {
        throw IoError(fmt::format("Cannot encode {}", path.string()));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw IoError(fmt::format("Cannot write {}", path.string()));
}

}  // namespace Engine
