#include "engine/render/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <fstream>
#include <optional>

#include "engine/core/errors.h"

namespace Engine {

namespace {

/// The file without its empty image-data chunks. They hold nothing, and for a first one the decoder copies its zero
/// bytes to a buffer that it has not made, which is undefined. What is no run of whole chunks is left to the decoder.
std::optional<std::string> WithoutEmptyImageData(std::string_view bytes) {
    constexpr std::size_t signature = 8, frame = 12;  // The length, the type and the checksum around the data.
    std::optional<std::string> kept;
    std::size_t at = signature, copied = 0;
    while (at + frame <= bytes.size()) {
        const auto* length = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t size = std::size_t(length[0]) << 24 | std::size_t(length[1]) << 16 |
                                 std::size_t(length[2]) << 8 | std::size_t(length[3]);
        if (size > bytes.size() - at - frame) break;
        if (size == 0 && bytes.substr(at + 4, 4) == "IDAT") {
            if (!kept) kept.emplace();
            kept->append(bytes.substr(copied, at - copied));
            copied = at + frame;
        }
        at += frame + size;
    }
    if (kept) kept->append(bytes.substr(copied));
    return kept;
}

}  // namespace

std::string EncodePng(int width, int height, std::span<const std::uint32_t> pixels) {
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
        throw IoError(fmt::format("Cannot encode a {}x{} picture", width, height));
    }
    return bytes;
}

void WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint32_t> pixels) {
    const std::string bytes = EncodePng(width, height, pixels);
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw IoError(fmt::format("Cannot write {}", path.string()));
}

std::vector<std::uint32_t> ReadPng(std::string_view bytes, int& width, int& height) {
    const std::optional<std::string> cleaned = WithoutEmptyImageData(bytes);
    if (cleaned) bytes = *cleaned;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) throw FormatError(fmt::format("Not a PNG picture: {}", stbi_failure_reason()));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The file starts with the top row; the pixels start at the bottom.
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width),
                    decoded + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    stbi_image_free(decoded);
    return pixels;
}

}  // namespace Engine
