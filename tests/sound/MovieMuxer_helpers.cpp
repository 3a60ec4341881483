#include "tests/sound/MovieMuxer.h"

#include "sound/MMX_ExportTrackSources.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

#include <cstring>
#include <memory>

namespace movie_muxer {

namespace {

struct FormatDeleter {
    void operator()(AVFormatContext* context) const {
        if (context == nullptr) return;
        if (context->pb != nullptr) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

constexpr std::int32_t kSoundRate = 44100;

// Sends the frame (null: the end) and writes every packet that comes out.
bool encode(AVFormatContext& format, AVCodecContext& codec, AVStream& stream, const AVFrame* frame,
            std::string& error) {
    if (avcodec_send_frame(&codec, frame) < 0) {
        error = "the encoder refused a frame";
        return false;
    }
    const PacketPtr packet(av_packet_alloc());
    for (;;) {
        const int result = avcodec_receive_packet(&codec, packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) {
            error = "the encoder failed";
            return false;
        }
        av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
        packet->stream_index = stream.index;
        if (av_interleaved_write_frame(&format, packet.get()) < 0) {
            error = "a packet could not be written";
            return false;
        }
    }
}

}  // namespace

bool WriteMovie(const std::filesystem::path& path, MMX_VideoTrackSource& video, MMX_AudioTrackSource& audio,
                std::int32_t frameRate, std::int32_t width, std::int32_t height, std::string& error) {
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "mov", path.string().c_str()) < 0 || raw == nullptr) {
        error = "no QuickTime muxer";
        return false;
    }
    const FormatPtr format(raw);

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_QTRLE);
    const AVCodec* soundCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (videoCodec == nullptr || soundCodec == nullptr) {
        error = "missing encoders";
        return false;
    }
    AVStream* videoStream = avformat_new_stream(format.get(), nullptr);
    AVStream* soundStream = avformat_new_stream(format.get(), nullptr);
    const CodecPtr pictures(avcodec_alloc_context3(videoCodec));
    const CodecPtr sound(avcodec_alloc_context3(soundCodec));
    if (videoStream == nullptr || soundStream == nullptr || !pictures || !sound) {
        error = "out of memory";
        return false;
    }
    pictures->width = width;
    pictures->height = height;
    pictures->pix_fmt = AV_PIX_FMT_ARGB;  // A, R, G, B bytes: the 32-bit world's own layout
    pictures->time_base = AVRational{1, frameRate};
    sound->sample_rate = kSoundRate;
    sound->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&sound->ch_layout, 2);
    sound->time_base = AVRational{1, kSoundRate};
    if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        pictures->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(pictures.get(), videoCodec, nullptr) < 0 || avcodec_open2(sound.get(), soundCodec, nullptr) < 0) {
        error = "the encoders could not be opened";
        return false;
    }
    (void)avcodec_parameters_from_context(videoStream->codecpar, pictures.get());
    (void)avcodec_parameters_from_context(soundStream->codecpar, sound.get());
    videoStream->time_base = pictures->time_base;
    soundStream->time_base = sound->time_base;
    if (avio_open(&format->pb, path.string().c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(format.get(), nullptr) < 0) {
        error = "the movie file could not be started";
        return false;
    }

    // Pictures: sample i at time i * 100 in the scale frame rate * 100.
    const FramePtr picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_ARGB;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture.get(), 0) < 0) {
        error = "out of memory";
        return false;
    }
    for (std::int32_t i = 0;; ++i) {
        MMX_ExportGetDataParams params;
        params.sourceTimeScale = frameRate * MMX_VideoTrackSource::kSampleDuration;
        params.requestedTime = i * MMX_VideoTrackSource::kSampleDuration;
        params.requestedSampleCount = 1;
        const std::int32_t code = video.GetData(params);
        if (code == MMX_TrackSource::kEndOfFile) break;
        if (code != MMX_TrackSource::kNoError) {
            error = "the picture source answered " + std::to_string(code);
            return false;
        }
        MMX_ImageDescription description;
        std::memcpy(&description, params.desc->bytes.data(), sizeof description);
        if (av_frame_make_writable(picture.get()) < 0) return false;
        const auto* source = static_cast<const std::uint8_t*>(params.dataPtr);
        for (std::int32_t y = 0; y < height; ++y)
            std::memcpy(picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0],
                        source + static_cast<std::ptrdiff_t>(y) * description.rowBytes, static_cast<std::size_t>(width) * 4);
        picture->pts = params.actualTime / MMX_VideoTrackSource::kSampleDuration;
        if (!encode(*format, *pictures, *videoStream, picture.get(), error)) return false;
    }
    if (!encode(*format, *pictures, *videoStream, nullptr, error)) return false;

    // Sound: blocks from sample 0 until the source's end.
    std::int32_t time = 0;
    for (;;) {
        MMX_ExportGetDataParams params;
        params.sourceTimeScale = kSoundRate;
        params.requestedTime = time;
        const std::int32_t code = audio.GetData(params);
        if (code == MMX_TrackSource::kEndOfFile) break;
        if (code != MMX_TrackSource::kNoError) {
            error = "the sound source answered " + std::to_string(code);
            return false;
        }
        const FramePtr block(av_frame_alloc());
        block->format = AV_SAMPLE_FMT_S16;
        block->sample_rate = kSoundRate;
        av_channel_layout_default(&block->ch_layout, 2);
        block->nb_samples = params.actualSampleCount;
        if (av_frame_get_buffer(block.get(), 0) < 0) return false;
        std::memcpy(block->data[0], params.dataPtr, static_cast<std::size_t>(params.dataSize));
        block->pts = time;
        if (!encode(*format, *sound, *soundStream, block.get(), error)) return false;
        time += params.actualSampleCount;
    }
    if (!encode(*format, *sound, *soundStream, nullptr, error)) return false;
    if (av_write_trailer(format.get()) < 0) {
        error = "the movie could not be finished";
        return false;
    }
    return true;
}

}  // namespace movie_muxer
