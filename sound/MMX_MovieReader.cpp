// Reading: the bytes are served to the container reader from memory (our own read and seek
// callbacks, which check every offset against the size). The first picture stream is decoded
// one packet at a time; each decoded picture is converted to 32-bit RGB at its natural size.
// Seeking moves the container to the key picture at or before the target and decodes forward
// to the last picture not after it. Containers of Flash movies are refused: they cannot be
// played here. Sizes are checked before anything is allocated for a picture.
#include "sound/MMX_MovieReader.h"

#include "sound/detail/avioMemoryInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using MemoryInput = avioMemoryInput;

constexpr int kMaxPictureSide = 8192;       // larger pictures are refused
// Stands in for a missing or unusable rate, both inside State and in GetFrameRate while no movie
// is open.
constexpr double kDefaultFrameRate = 25.0;
constexpr int kMaxPacketsPerPicture = 4096;  // a stream that gives no picture within these ends
constexpr double kStampTolerance = 0.001;   // seconds: a picture this little after a seek target still counts

// The demuxer's name can be a comma-separated list of formats, so the text is searched for rather
// than compared whole.
[[nodiscard]] bool isFlashContainer(const AVFormatContext* format) {
    const char* name = format->iformat != nullptr ? format->iformat->name : nullptr;
    return name != nullptr && std::strstr(name, "swf") != nullptr;
}

}  // namespace

// Holds the FFmpeg objects of one open movie. The raw pointers start null and FFmpeg's free
// functions accept null, so Open can return false at any step and leave the clean-up to the
// destructor. The codec goes before the container whose stream it decodes.
struct MMX_MovieReader::State {
    ~State() {
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avioCloseMemoryContainer(input, format);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    [[nodiscard]] bool Open(std::span<const std::uint8_t> bytes, const std::string& extension) {
        input.bytes = bytes;
        // Only a label: it carries the extension to the container reader as a hint, so "mov" gives
        // "movie.mov".
        const std::string url = "movie." + extension;
        if (!avioOpenMemoryContainer(input, url.c_str(), nullptr, format)) return false;
        if (isFlashContainer(format)) return false;
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) return false;
        // Flash screen video is refused in whichever stream it occurs, not just the chosen one.
        // Sound is noted before its stream is discarded; discarding lets the demuxer skip packets
        // that Decode would throw away.
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* parameters = format->streams[i]->codecpar;
            if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) sound = true;
            if (parameters->codec_id == AV_CODEC_ID_FLASHSV || parameters->codec_id == AV_CODEC_ID_FLASHSV2) return false;
            if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        }
        // A side of 8192 passes and 8193 does not. Width and height are fixed here, and Convert
        // holds every later picture to them.
        const AVCodecParameters* parameters = format->streams[stream]->codecpar;
        if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxPictureSide ||
            parameters->height > kMaxPictureSide)
            return false;
        width = parameters->width;
        height = parameters->height;
        codec = avcodec_alloc_context3(decoder);
        if (codec == nullptr || avcodec_parameters_to_context(codec, parameters) < 0) return false;
        // Tells the decoder the unit of the packets' time stamps, which its best-effort stamps
        // rely on.
        codec->pkt_timebase = format->streams[stream]->time_base;
        codec->thread_count = 1;
        if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (packet == nullptr || frame == nullptr) return false;
        const AVRational rate = av_guess_frame_rate(format, format->streams[stream], nullptr);
        if (rate.num > 0 && rate.den > 0) frameRate = av_q2d(rate);
        // NextFrame divides by this rate, so it must end up finite and above zero.
        if (!std::isfinite(frameRate) || frameRate <= 0.0 || frameRate > 1000.0) frameRate = kDefaultFrameRate;
        const AVStream* video = format->streams[stream];
        // The stream's own length counts in its time base: 450000 ticks of 1/90000 s make 5 s. The
        // container's length, the second choice, counts in microseconds. With neither, the
        // duration stays 0.
        if (video->duration > 0 && video->duration != AV_NOPTS_VALUE)
            duration = static_cast<double>(video->duration) * av_q2d(video->time_base);
        else if (format->duration > 0)
            duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        if (!std::isfinite(duration) || duration < 0.0) duration = 0.0;
        return true;
    }

    // The next decoded picture into frame; false at the end or on an error.
    [[nodiscard]] bool Decode() {
        // The decoder is asked for a picture before it is fed, since one packet may yield several
        // pictures or none. Each pass reads at most one packet, and packets of other streams count
        // towards the limit too.
        for (int packets = 0; packets < kMaxPacketsPerPicture; ++packets) {
            const int received = avcodec_receive_frame(codec, frame);
            if (received >= 0) return true;
            if (received != AVERROR(EAGAIN)) return false;  // drained, or broken
            if (draining) return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                // At the end of the input a null packet puts the decoder into draining, so the
                // pictures it still holds come out on the next passes. The flag keeps that packet
                // from being sent twice.
                draining = true;
                if (avcodec_send_packet(codec, nullptr) < 0) return false;
                continue;
            }
            if (packet->stream_index == stream) {
                const int sent = avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                // A damaged packet is passed over and decoding goes on with the next one; other
                // errors end it.
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) return false;
            } else {
                av_packet_unref(packet);
            }
        }
        return false;
    }

    // Seconds from the stream's start, or -1 without a stamp. With a time base of 1/90000 and a
    // start of 5000, stamp 95000 gives 1.0.
    [[nodiscard]] double FrameTime() const {
        const std::int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        if (stamp == AV_NOPTS_VALUE) return -1.0;
        const AVStream* video = format->streams[stream];
        std::int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        return static_cast<double>(stamp - start) * av_q2d(video->time_base);
    }

    // The decoded picture as an image; null when its format cannot be converted.
    [[nodiscard]] QImage Convert() {
        // A picture whose size differs from the one checked in Open gives a null image, which the
        // callers skip.
        if (frame->width != width || frame->height != height) return {};
        // The scaler is reused while the picture format stays the same and replaced when it
        // changes, so the returned pointer must be stored back.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      width, height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) return {};
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull()) return {};
        // RGB32 is packed into one plane, so the rows are written straight into the image and the
        // other three planes stay empty.
        std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides) != height) return {};
        return image;
    }

    // Moves to the key picture at or before the time; if that fails, to the stream's start,
    // accepting a picture that is not a key picture.
    [[nodiscard]] bool SeekStream(double seconds) {
        const AVStream* video = format->streams[stream];
        const std::int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        const auto target = start + static_cast<std::int64_t>(seconds / av_q2d(video->time_base));
        if (av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(format, stream, start, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
            return false;
        // Without the flush, pictures from the old position would still come out, and a decoder
        // drained at the end would accept no more packets.
        avcodec_flush_buffers(codec);
        draining = false;
        return true;
    }

    MemoryInput input;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    int width = 0;
    int height = 0;
    double frameRate = kDefaultFrameRate;
    double duration = 0.0;
    bool sound = false;
    bool draining = false;
};

MMX_MovieReader::MMX_MovieReader() = default;

// Defined here because unique_ptr needs the complete State to delete it.
MMX_MovieReader::~MMX_MovieReader() = default;

bool MMX_MovieReader::Open(std::vector<std::uint8_t> bytes, const std::string& extension) {
    // The old state reads from the old bytes, so it must go before m_bytes is replaced.
    m_state.reset();
    m_image = QImage();
    m_pending = QImage();
    m_time = 0.0;
    m_bytes = std::move(bytes);
    auto state = std::make_unique<State>();
    // The state gets a span over m_bytes, which must therefore stay unchanged for as long as the
    // state lives.
    if (m_bytes.empty() || !state->Open(m_bytes, extension)) {
        m_bytes.clear();
        return false;
    }
    m_state = std::move(state);
    // NextFrame works on m_state, so the state is installed first and taken out again when no
    // picture can be decoded.
    if (!NextFrame()) {
        m_state.reset();
        m_bytes.clear();
        return false;
    }
    return true;
}

bool MMX_MovieReader::IsOpen() const noexcept { return m_state != nullptr; }

int MMX_MovieReader::GetWidth() const noexcept { return m_state ? m_state->width : 0; }

int MMX_MovieReader::GetHeight() const noexcept { return m_state ? m_state->height : 0; }

double MMX_MovieReader::GetDuration() const noexcept {
    if (!m_state) return 0.0;
    // The stated length can fall short of the last stamp: with 4.9 stated and a picture at 5.0
    // shown, this gives 5.0.
    return std::max(m_state->duration, m_time);
}

double MMX_MovieReader::GetFrameRate() const noexcept { return m_state ? m_state->frameRate : kDefaultFrameRate; }

bool MMX_MovieReader::HasSoundTrack() const noexcept { return m_state && m_state->sound; }

bool MMX_MovieReader::NextFrame() {
    if (!m_state) return false;
    // The decoder has already moved past the picture set aside by Seek, so it must be shown before
    // decoding goes on or it would be lost.
    if (!m_pending.isNull()) {
        m_image = std::move(m_pending);
        m_pending = QImage();
        m_time = m_pendingTime;
        return true;
    }
    while (m_state->Decode()) {
        QImage image = m_state->Convert();
        // The time must be read before the unref, which clears the frame's stamps.
        const double time = m_state->FrameTime();
        av_frame_unref(m_state->frame);
        if (image.isNull()) continue;
        m_image = std::move(image);
        // A picture without a usable stamp follows one picture length after the last: at 25 a
        // second, 2.0 becomes 2.04.
        m_time = time >= 0.0 ? time : m_time + 1.0 / m_state->frameRate;
        return true;
    }
    return false;
}

bool MMX_MovieReader::Seek(double seconds) {
    if (!m_state) return false;
    const double target = std::clamp(seconds, 0.0, GetDuration());
    // The waiting picture belongs to the old position.
    m_pending = QImage();
    if (!m_state->SeekStream(target)) return false;
    // A little time absorbs rounding of the time stamps.
    const double limit = target + kStampTolerance;
    // Candidates are kept apart from m_image, so a seek that finds no picture leaves the shown one
    // in place.
    QImage shown;
    double shownTime = 0.0;
    while (m_state->Decode()) {
        const double time = m_state->FrameTime();
        // The first picture converted is taken whatever its time, so a target before it still
        // shows something. With pictures at 0.96, 1.00 and 1.04 and a target of 1.0, the limit is
        // 1.001: 1.00 is shown and 1.04 waits for NextFrame.
        if (!shown.isNull() && time > limit) {
            // One picture too far: keep the previous one and decode from here on next time.
            QImage next = m_state->Convert();
            av_frame_unref(m_state->frame);
            m_image = std::move(shown);
            m_time = shownTime;
            m_pending = std::move(next);
            m_pendingTime = time;
            return true;
        }
        QImage image = m_state->Convert();
        av_frame_unref(m_state->frame);
        if (image.isNull()) continue;
        shown = std::move(image);
        shownTime = time >= 0.0 ? time : shownTime;
    }
    // The stream ended before any picture passed the limit, so the last one converted is the
    // answer.
    if (shown.isNull()) return false;
    m_image = std::move(shown);
    m_time = shownTime;
    return true;
}
