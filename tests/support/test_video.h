#pragma once

#include <filesystem>

namespace Testing {

/// Writes an MP4 of `frames` frames at `fps`, each filled with one grey level that rises from black to white, so that
/// a test can tell the frames apart by a pixel.
void WriteTestVideo(const std::filesystem::path& path, int frames, int fps = 10, int width = 32, int height = 16);

/// The grey level (0 to 255) of frame `index` of a video of `frames` frames.
int TestVideoLevel(int index, int frames);

}  // namespace Testing
