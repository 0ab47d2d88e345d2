/*
 * Encodes plain grey frames as MPEG-4 and muxes them into an MP4. The codec must be open before
 * its parameters are copied to the stream, and the header written before any packet. After the
 * last frame, a null frame flushes the encoder so that delayed packets are written before the
 * trailer.
 */
#include "support/test_video.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace Testing {

// Five frames give 20, 70, 120, 170 and 220. A single frame gives 128, which avoids a division by
// zero.
int TestVideoLevel(int index, int frames) {
    return frames > 1 ? 20 + index * 200 / (frames - 1) : 128;
}

void WriteTestVideo(const std::filesystem::path& path, int frames, int fps, int width, int height) {
    const auto check = [](int code, const char* what) {
        if (code < 0) throw std::runtime_error(std::string("cannot write the test video: ") + what);
    };
    AVFormatContext* format = nullptr;
    check(avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()), "format");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) throw std::runtime_error("no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = width;
    context->height = height;
    context->time_base = {1, fps};
    context->framerate = {fps, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // Every frame is a key frame, so each can be decoded without the others.
    context->gop_size = 1;
    context->bit_rate = 400000;
    // MP4 keeps the codec headers in the file header and not in the packets, and the encoder must
    // know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(context, codec, nullptr), "codec");
    check(avcodec_parameters_from_context(stream->codecpar, context), "parameters");
    stream->time_base = context->time_base;
    check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "file");
    check(avformat_write_header(format, nullptr), "header");
    AVFrame* frame = av_frame_alloc();
    frame->format = context->pix_fmt;
    frame->width = width;
    frame->height = height;
    check(av_frame_get_buffer(frame, 0), "frame");
    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            packet->duration = 1;
            // Writing the header may have changed the stream's time base, so times counted in
            // units of 1/fps are converted to it.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "packet");
        }
    };
    for (int i = 0; i <= frames; ++i) {
        if (i == frames) {
            avcodec_send_frame(context, nullptr);
            drain();
            break;
        }
        // The encoder may still hold a reference to the last picture's buffer, which must not be
        // overwritten.
        check(av_frame_make_writable(frame), "writable");
        // Video luma runs from 16 (black) to 235 (white).
        const int level = 16 + TestVideoLevel(i, frames) * 219 / 255;
        // Level 20 becomes luma 33, and level 220 becomes 204.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(level);
        }
        for (int y = 0; y < height / 2; ++y) {
            for (int x = 0; x < width / 2; ++x) {
                // 128 is neutral chroma, so the picture stays grey.
                frame->data[1][y * frame->linesize[1] + x] = 128;
                frame->data[2][y * frame->linesize[2] + x] = 128;
            }
        }
        frame->pts = i;
        check(avcodec_send_frame(context, frame), "send");
        drain();
    }
    av_write_trailer(format);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

}  // namespace Testing
