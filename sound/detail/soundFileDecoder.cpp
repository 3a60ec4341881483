// Reading: the bytes are served to the container reader from memory; the reader is chosen
// by probing with the file's extension as a hint, or by the extension alone when probing
// finds none. Every stream but the first sound stream is discarded.
//
// The index: at building, every packet of the sound stream is read once and recorded with
// its byte position, its time stamp and the number of decoded frames before it. A packet
// decodes to its duration less the frames the container asks to skip at the start of the
// stream (the encoder's delay, which may span packets) and at its end (the padding of the
// last packet); packets marked for discarding decode to nothing. The sum is the stream's
// length. A packet whose duration is unknown makes the index inexact: seeking then decodes
// from the start.
//
// Seeking moves the container to a recorded packet at or before the target (by byte
// position where the container allows it, else by time stamp), a few packets earlier for
// compressed sound, whose decoder needs the packets before a target to rebuild its state;
// the first packet read afterwards is looked up by its position, and decoding counts from
// its recorded frame. When the packet cannot be found, or lies where the stream's start
// still skips frames, the input is opened again and decoding starts at frame 0.
#include "sound/detail/soundFileDecoder.h"

#include "sound/detail/avioMemoryInput.h"

#include "platform/QT_Exception.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

// The decoder's state names these types, so they have a namespace of their own.
namespace sound_file_decoder {

using MemoryReader = avioMemoryInput;

struct PacketEntry {
    std::int64_t position = -1;
    std::int64_t timeStamp = AV_NOPTS_VALUE;
    std::uint64_t firstFrame = 0;
    std::uint32_t startSkip = 0;  // frames skipped at the stream's start, from this packet on
    std::uint32_t endSkip = 0;    // frames dropped from this packet's end
    bool skips = false;           // the container gave the two skips with this packet
};

}  // namespace sound_file_decoder

namespace {

using sound_file_decoder::MemoryReader;
using sound_file_decoder::PacketEntry;

constexpr std::int32_t kSoundBytesMissing = -43;
// Packets decoded before a seek target in compressed sound: the decoders of the kinds read
// (MPEG audio with its bit reservoir, AAC with its overlapping windows) settle within them.
constexpr std::size_t kPrimingPackets = 6;
// Packets from the start within which the encoder's delay may still be skipped.
constexpr std::size_t kStartSkipPackets = 3;
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 64;

// The container reader of each sound kind, by extension.
const char* hintedDemuxer(std::string_view extension) {
    if (extension == "wav" || extension == "wave") return "wav";
    if (extension == "aif" || extension == "aiff" || extension == "aifc") return "aiff";
    if (extension == "mp3") return "mp3";
    if (extension == "au") return "au";
    if (extension == "m4a" || extension == "mov" || extension == "moov") return "mov";
    return nullptr;
}

constexpr std::size_t kSkipSideDataSize = 10;

}  // namespace

struct SoundFileDecoder::State {
    ~State() { Close(); }

    void Close() {
        avcodec_free_context(&codec);
        avioCloseMemoryContainer(memory, format);
        av_packet_free(&packet);
        av_frame_free(&frame);
        pending = false;
        draining = false;
    }

    [[nodiscard]] bool OpenInput(const AVInputFormat* reader) {
        memory.at = 0;
        const std::string url = "sound." + extension;
        return avioOpenMemoryContainer(memory, url.c_str(), reader, format);
    }

    [[nodiscard]] bool OpenDecoder() {
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) return false;
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        codec = avcodec_alloc_context3(decoder);
        if (codec == nullptr || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) return false;
        codec->pkt_timebase = format->streams[stream]->time_base;
        codec->thread_count = 1;
        if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet != nullptr && frame != nullptr;
    }

    // Opens the bytes from their start: probed with the extension's hint, else read as the
    // extension says.
    [[nodiscard]] bool Open() {
        Close();
        if (OpenInput(nullptr) && OpenDecoder()) return Started();
        Close();
        const char* name = hintedDemuxer(extension);
        const AVInputFormat* hinted = name != nullptr ? av_find_input_format(name) : nullptr;
        if (hinted != nullptr && OpenInput(hinted) && OpenDecoder()) return Started();
        Close();
        return false;
    }

    [[nodiscard]] bool Started() {
        atStart = true;
        return true;
    }

    void LearnFormat() {
        const AVCodecParameters* parameters = format->streams[stream]->codecpar;
        rate = parameters->sample_rate;
        channels = parameters->ch_layout.nb_channels;
        if (rate <= 0 || rate > kMaxSampleRate || channels <= 0 || channels > kMaxChannels)
            throw QT_Exception(QT_Exception::kNullResult);
        const int exact = av_get_exact_bits_per_sample(parameters->codec_id);
        priming = exact <= 0;
        if (parameters->codec_id == AV_CODEC_ID_PCM_MULAW || parameters->codec_id == AV_CODEC_ID_PCM_ALAW) bits = 16;
        else if (exact > 0) bits = exact;
        else bits = parameters->bits_per_raw_sample > 16 ? parameters->bits_per_raw_sample : 16;
        byteSeek = (format->iformat->flags & AVFMT_NO_BYTE_SEEK) == 0;
    }

    // Reads every packet of the stream once: the index and the length.
    void ScanPackets() {
        const AVStream* sound = format->streams[stream];
        std::uint64_t produced = 0;
        std::uint64_t startSkip = 0;
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) {
                std::int64_t duration =
                    packet->duration > 0 ? av_rescale_q(packet->duration, sound->time_base, AVRational{1, rate}) : 0;
                if (duration <= 0) duration = av_get_audio_frame_duration2(sound->codecpar, packet->size);
                if (duration <= 0) exactIndex = false;
                PacketEntry entry{packet->pos, packet->pts, produced};
                std::size_t sideSize = 0;
                if (const std::uint8_t* side = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &sideSize);
                    side != nullptr && sideSize >= kSkipSideDataSize) {
                    entry.startSkip = AV_RL32(side);
                    entry.endSkip = AV_RL32(side + 4);
                    entry.skips = true;
                    startSkip = entry.startSkip;  // the decoder takes the newest count
                }
                packets.push_back(entry);
                // The skip at the start applies to the packet's frames first; a packet marked
                // for discarding then gives nothing of what is left.
                std::uint64_t frames = static_cast<std::uint64_t>(std::max<std::int64_t>(duration, 0));
                const std::uint64_t skipped = std::min(startSkip, frames);
                frames -= skipped;
                startSkip -= skipped;
                if ((packet->flags & AV_PKT_FLAG_DISCARD) != 0) frames = 0;
                frames -= std::min<std::uint64_t>(entry.endSkip, frames);
                produced += frames;
            }
            av_packet_unref(packet);
        }
        length = produced;
    }

    // Moves to the recorded packet; the index of the first packet read then, or none.
    [[nodiscard]] std::optional<std::size_t> SeekToPacket(std::size_t index) {
        const PacketEntry& entry = packets[index];
        int result = -1;
        if (byteSeek && entry.position >= 0) result = av_seek_frame(format, stream, entry.position, AVSEEK_FLAG_BYTE);
        else if (entry.timeStamp != AV_NOPTS_VALUE)
            result = av_seek_frame(format, stream, entry.timeStamp, AVSEEK_FLAG_BACKWARD);
        if (result < 0) return std::nullopt;
        avcodec_flush_buffers(codec);
        draining = false;
        pending = false;
        av_packet_unref(packet);
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream) {
                pending = true;
                break;
            }
            av_packet_unref(packet);
        }
        if (!pending || packet->pos < 0) return std::nullopt;
        const auto found = std::ranges::lower_bound(packets, packet->pos, {}, &PacketEntry::position);
        if (found == packets.end() || found->position != packet->pos) return std::nullopt;
        return static_cast<std::size_t>(found - packets.begin());
    }

    // Back to the first packet without opening the bytes again, which would probe the stream
    // once more (the costliest part of opening): only where a seek gives exactly the packets
    // of a fresh start, a sound whose packets decode alone and carry no skips. Otherwise, or
    // when the seek fails, the bytes are opened again.
    [[nodiscard]] bool Rewind() {
        const bool seekable = codec != nullptr && byteSeek && exactIndex && !priming && !packets.empty() &&
                              packets.front().position >= 0 &&
                              std::ranges::none_of(packets, &PacketEntry::skips);
        if (seekable && SeekToPacket(0) == std::optional<std::size_t>(0)) return Started();
        return Open();
    }

    // Gives the packet the skips the index recorded for it: after a seek by byte position the
    // container takes the packet for the stream's first and would skip the encoder's delay
    // again.
    void RestoreSkips() {
        if (packet->pos < 0) return;
        const auto found = std::ranges::lower_bound(packets, packet->pos, {}, &PacketEntry::position);
        if (found == packets.end() || found->position != packet->pos) return;
        std::size_t sideSize = 0;
        std::uint8_t* side = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &sideSize);
        if (side == nullptr || sideSize < kSkipSideDataSize) {
            if (!found->skips) return;
            side = av_packet_new_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, kSkipSideDataSize);
            if (side == nullptr) return;
            std::memset(side, 0, kSkipSideDataSize);
        }
        AV_WL32(side, found->startSkip);
        AV_WL32(side + 4, found->endSkip);
    }

    std::span<const std::uint8_t> bytes;
    std::string extension;
    MemoryReader memory;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int rate = 0;
    int channels = 0;
    std::int32_t bits = 16;
    std::uint64_t length = 0;
    bool priming = false;
    bool byteSeek = false;
    bool exactIndex = true;
    bool pending = false;   // packet holds the next packet to decode
    bool draining = false;  // the end of the input was sent to the decoder
    bool atStart = true;    // nothing decoded since the input was opened
    std::vector<PacketEntry> packets;
};

SoundFileDecoder::SoundFileDecoder(std::span<const std::uint8_t> bytes, const std::string& extension)
    : m_state(std::make_unique<State>()) {
    if (bytes.empty()) throw QT_Exception(kSoundBytesMissing);
    m_state->bytes = bytes;
    m_state->memory.bytes = bytes;
    m_state->extension = extension;
    if (!m_state->Open()) throw QT_Exception(QT_Exception::kNullResult);
    m_state->LearnFormat();
    m_state->ScanPackets();
    if (!m_state->Rewind()) throw QT_Exception(QT_Exception::kNullResult);
}

SoundFileDecoder::~SoundFileDecoder() = default;

std::uint32_t SoundFileDecoder::GetRate() const noexcept { return static_cast<std::uint32_t>(m_state->rate); }

std::uint32_t SoundFileDecoder::GetChannels() const noexcept { return static_cast<std::uint32_t>(m_state->channels); }

std::int32_t SoundFileDecoder::GetBits() const noexcept { return m_state->bits; }

std::uint64_t SoundFileDecoder::GetLength() const noexcept { return m_state->length; }

bool SoundFileDecoder::NeedsPriming() const noexcept { return m_state->priming; }

std::uint64_t SoundFileDecoder::SeekBefore(std::uint64_t target) {
    State& s = *m_state;
    const auto rewind = [&s]() -> std::uint64_t {
        if (!s.atStart && !s.Rewind()) s.Close();
        return 0;
    };
    if (target == 0 || s.packets.empty() || !s.exactIndex || s.codec == nullptr) return rewind();
    const auto after = std::ranges::upper_bound(s.packets, target, {}, &PacketEntry::firstFrame);
    auto index = static_cast<std::size_t>(after - s.packets.begin()) - 1;
    if (s.priming) index = index > kPrimingPackets ? index - kPrimingPackets : 0;
    if (index < kStartSkipPackets || s.packets[index].firstFrame == 0) return rewind();
    const std::optional<std::size_t> reached = s.SeekToPacket(index);
    if (!reached || s.packets[*reached].firstFrame > target || (*reached < kStartSkipPackets && s.priming)) {
        s.atStart = false;
        return rewind();
    }
    s.atStart = false;
    return s.packets[*reached].firstFrame;
}

bool SoundFileDecoder::Next(SoundInputBlock& block) {
    State& s = *m_state;
    if (s.codec == nullptr) return false;
    for (;;) {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) {
            s.atStart = false;
            block.planes = s.frame->extended_data;
            block.sampleFormat = s.frame->format;
            block.rate = s.frame->sample_rate > 0 ? s.frame->sample_rate : s.codec->sample_rate;
            block.channels = s.frame->ch_layout.nb_channels;
            block.frames = s.frame->nb_samples;
            return true;
        }
        if (received != AVERROR(EAGAIN) || s.draining) return false;
        while (!s.pending) {
            if (av_read_frame(s.format, s.packet) < 0) break;
            if (s.packet->stream_index == s.stream) s.pending = true;
            else av_packet_unref(s.packet);
        }
        s.atStart = false;
        if (!s.pending) {
            s.draining = true;
            if (avcodec_send_packet(s.codec, nullptr) < 0) return false;
            continue;
        }
        s.RestoreSkips();
        // A packet the decoder refuses is passed over; the stream goes on with the next.
        (void)avcodec_send_packet(s.codec, s.packet);
        av_packet_unref(s.packet);
        s.pending = false;
    }
}
