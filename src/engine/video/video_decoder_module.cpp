// The video module: MP4 (and whatever else the installed libraries read) decoded with FFmpeg's libraries, loaded by
// the video player the first time a video plays. It reads local files only.

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/video/video_api.h"

// The state of one open file. It owns what its pointers refer to, and they start as null so that
// Free can clean up after Open fails at any step.
struct KelvaneVideoDecoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    // Set once the file has no more packets and the codec is handing out the frames it still
    // holds; Rewind clears it.
    bool draining = false;
};

namespace {

// Writes nothing without a buffer, and cuts a long message to fit, with its terminator. A negative
// code adds FFmpeg's own reason after a colon; 0 leaves the text alone.
void Message(char* error, int size, const char* what, int code) {
    if (!error || size <= 0) return;
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0) av_strerror(code, reason, sizeof reason);
    std::snprintf(error, static_cast<std::size_t>(size), "%s%s%s", what, code < 0 ? ": " : "", reason);
}

// Serves both as the table's close and as the way out of a half-finished Open: the FFmpeg calls
// accept members that are still null.
void Free(KelvaneVideoDecoder* decoder) {
    if (!decoder) return;
    sws_freeContext(decoder->scaler);
    av_frame_free(&decoder->frame);
    av_packet_free(&decoder->packet);
    avcodec_free_context(&decoder->codec);
    avformat_close_input(&decoder->format);
    delete decoder;
}

KelvaneVideoDecoder* Open(const char* path, char* error, int errorSize) {
    auto* decoder = new KelvaneVideoDecoder;
    // Only the file itself: a damaged or hostile file cannot send the reader elsewhere.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int code = avformat_open_input(&decoder->format, path, nullptr, &options);
    // Opening takes out the options it used and leaves the rest in the dictionary, so it is freed
    // on success and failure alike.
    av_dict_free(&options);
    if (code < 0) {
        Message(error, errorSize, "cannot open the file", code);
        // A failed avformat_open_input has already freed the format context and set the pointer to
        // null, so it is not freed twice.
        Free(decoder);
        return nullptr;
    }
    // Some files do not describe their streams fully in the header; this reads ahead to fill in
    // what the choice of stream and codec relies on.
    if ((code = avformat_find_stream_info(decoder->format, nullptr)) < 0) {
        Message(error, errorSize, "cannot read the streams", code);
        Free(decoder);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->stream < 0 || !codec) {
        Message(error, errorSize, "there is no video stream", decoder->stream);
        Free(decoder);
        return nullptr;
    }
    decoder->codec = avcodec_alloc_context3(codec);
    AVStream* stream = decoder->format->streams[decoder->stream];
    // The parameters have to be in the context before it is opened, since the codec sets itself up
    // from them, the size and any extra header data included.
    if ((code = avcodec_parameters_to_context(decoder->codec, stream->codecpar)) < 0 ||
        (code = avcodec_open2(decoder->codec, codec, nullptr)) < 0) {
        Message(error, errorSize, "cannot decode the video stream", code);
        Free(decoder);
        return nullptr;
    }
    const int width = decoder->codec->width, height = decoder->codec->height;
    // At the limit of 8192 by 8192 an RGBA picture takes 268,435,456 bytes, so its byte count
    // still fits an int.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Message(error, errorSize, "the video has no usable size", 0);
        Free(decoder);
        return nullptr;
    }
    decoder->frame = av_frame_alloc();
    decoder->packet = av_packet_alloc();
    return decoder;
}

int Width(const KelvaneVideoDecoder* decoder) {
    return decoder->codec->width;
}

int Height(const KelvaneVideoDecoder* decoder) {
    return decoder->codec->height;
}

// Turns the frame just received into RGBA in the caller's buffer, which must hold width x height x
// 4 bytes, and works out its time. The scaler is kept from frame to frame and replaced when the
// frame's size or pixel format differs.
int Convert(KelvaneVideoDecoder* decoder, std::uint8_t* rgba, double* seconds, char* error, int errorSize) {
    AVFrame* frame = decoder->frame;
    const int width = decoder->codec->width, height = decoder->codec->height;
    // A stream may change its size midway; the picture keeps the size it opened with.
    decoder->scaler =
        sws_getCachedContext(decoder->scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                             width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!decoder->scaler) {
        Message(error, errorSize, "cannot convert the picture", 0);
        return -1;
    }
    // Rows from the bottom up: start at the last row and step backwards.
    std::uint8_t* planes[4] = {rgba + static_cast<std::size_t>(height - 1) * width * 4, nullptr, nullptr, nullptr};
    // For a picture 4 wide and 3 high the first row goes to byte 32, and a stride of -16 puts the
    // next ones at 16 and 0.
    int strides[4] = {-width * 4, 0, 0, 0};
    sws_scale(decoder->scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    const AVStream* stream = decoder->format->streams[decoder->stream];
    // Stamps count in units of the stream's time base and need not start at 0: with a base of
    // 1/90000 and a start of 3000, a stamp of 93000 is 1 second.
    const std::int64_t stamp = frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp;
    *seconds = static_cast<double>(stamp - (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time)) *
               av_q2d(stream->time_base);
    av_frame_unref(frame);
    return 1;
}

// Asks the codec for a frame first and reads a packet only when it wants more input, since one
// packet need not give exactly one frame. The loop goes on until there is a picture, the end or an
// error.
int Next(KelvaneVideoDecoder* decoder, std::uint8_t* rgba, double* seconds, char* error, int errorSize) {
    for (;;) {
        int code = avcodec_receive_frame(decoder->codec, decoder->frame);
        if (code == 0) return Convert(decoder, rgba, seconds, error, errorSize);
        if (code == AVERROR_EOF) return 0;
        if (code != AVERROR(EAGAIN)) {
            Message(error, errorSize, "the video is damaged", code);
            return -1;
        }
        if (decoder->draining) return 0;
        code = av_read_frame(decoder->format, decoder->packet);
        if (code == AVERROR_EOF) {
            decoder->draining = true;
            // A null packet tells the codec that the input is over, so the next rounds bring out
            // the frames it held back for reordering.
            avcodec_send_packet(decoder->codec, nullptr);
            continue;
        }
        if (code < 0) {
            Message(error, errorSize, "the video cannot be read", code);
            return -1;
        }
        // Packets of other streams, such as sound, are dropped. Both branches release the packet,
        // because av_read_frame hands over a new reference each time.
        if (decoder->packet->stream_index == decoder->stream) {
            code = avcodec_send_packet(decoder->codec, decoder->packet);
            av_packet_unref(decoder->packet);
            // A damaged packet is skipped, as players do; a stream of nothing but is caught by the caller's limit.
            if (code < 0 && code != AVERROR(EAGAIN) && code != AVERROR_INVALIDDATA) {
                Message(error, errorSize, "the video is damaged", code);
                return -1;
            }
        } else {
            av_packet_unref(decoder->packet);
        }
    }
}

// Seeks to a key frame at or before the start, then flushes the codec. Without the flush it would
// go on with old frames, or keep reporting the end after a drain.
int Rewind(KelvaneVideoDecoder* decoder) {
    if (av_seek_frame(decoder->format, decoder->stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return 0;
    avcodec_flush_buffers(decoder->codec);
    decoder->draining = false;
    return 1;
}

// Filled by position, so the order must follow the fields of KelvaneVideoApi.
const KelvaneVideoApi api{kelvaneVideoApiVersion, Open, Width, Height, Next, Rewind, Free};

}  // namespace

// C linkage and default visibility keep the name plain and exported, so that a loader can look it
// up. The table is static and lasts as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const KelvaneVideoApi* KelvaneVideoModule() {
    // What goes wrong is reported through the table's messages, not printed.
    av_log_set_level(AV_LOG_QUIET);
    return &api;
}
