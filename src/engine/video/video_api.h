#pragma once

#include <cstdint>

// What the video module, loaded on first use, offers the player: a plain C table, so that the module can be built
// and loaded apart from everything else. One decoder is used by one thread at a time.
extern "C" {

struct KelvaneVideoDecoder;

struct KelvaneVideoApi {
    int version;
    /// Opens a local file; null on failure, with a message in `error` (of `errorSize` bytes).
    KelvaneVideoDecoder* (*open)(const char* path, char* error, int errorSize);
    int (*width)(const KelvaneVideoDecoder* decoder);
    int (*height)(const KelvaneVideoDecoder* decoder);
    /// Decodes the next frame as RGBA, width x height, rows from the bottom up, and its time in seconds: 1 for a
    /// frame, 0 at the end, -1 for a damaged stream, with a message in `error`.
    int (*next)(KelvaneVideoDecoder* decoder, std::uint8_t* rgba, double* seconds, char* error, int errorSize);
    /// Back to the first frame; 0 on failure.
    int (*rewind)(KelvaneVideoDecoder* decoder);
    void (*close)(KelvaneVideoDecoder* decoder);
};

/// The module's one entry point.
const KelvaneVideoApi* KelvaneVideoModule();
using KelvaneVideoModuleEntry = const KelvaneVideoApi* (*)();

inline constexpr int kelvaneVideoApiVersion = 1;
}
