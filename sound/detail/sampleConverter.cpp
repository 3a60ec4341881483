// The resampler keeps the input it could not yet turn into output: Fill first drains what
// it holds (an input of zero frames, which is not the end of the input), then feeds blocks
// until the request is met. The input ended, one call without input flushes its filter's
// tail. Frames to drop after a seek are cut from the front of the blocks before they reach
// the resampler, so that the first output frame is the first frame kept.
#include "sound/detail/sampleConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <vector>

struct SoundSampleConverter::Resampler {
    // Also frees a context that OpenFor allocated but could not initialise; swr_free accepts a
    // null one.
    ~Resampler() { swr_free(&context); }

    SwrContext* context = nullptr;
    // The input format the context was opened with; OpenFor compares it with each block to decide
    // whether the context still fits.
    int inFormat = -1;
    int inRate = 0;
    int inChannels = 0;
};

namespace {

// The default stands for 16 bits, since OpenFor turns away sizes other than 8, 16 and 32 before
// asking.
[[nodiscard]] AVSampleFormat outputSampleFormat(int bits) {
    switch (bits) {
    case 8:
        return AV_SAMPLE_FMT_U8;
    case 32:
        return AV_SAMPLE_FMT_S32;
    default:
        return AV_SAMPLE_FMT_S16;
    }
}

// Mono to stereo copies the channel; stereo to mono takes the mean. Other pairs keep the
// resampler's own mix.
void setChannelMix(SwrContext* context, int inChannels, int outChannels) {
    if (inChannels == 1 && outChannels == 2) {
        // A coefficient sits at input + stride * output, so with one input the stride is 1 and
        // both outputs take the channel at full level.
        const std::array<double, 2> copy = {1.0, 1.0};
        (void)swr_set_matrix(context, copy.data(), 1);
    } else if (inChannels == 2 && outChannels == 1) {
        const std::array<double, 2> mean = {0.5, 0.5};
        (void)swr_set_matrix(context, mean.data(), 2);
    }
}

}  // namespace

SoundSampleConverter::SoundSampleConverter() = default;

// Defined here, where Resampler is complete, because the unique_ptr has to delete it.
SoundSampleConverter::~SoundSampleConverter() = default;

void SoundSampleConverter::SetOutput(int rate, int bits, int channels) {
    // The same format again keeps the open resampler, its held samples and the pending drop.
    if (rate == m_rate && bits == m_bits && channels == m_channels) return;
    Close();
    m_rate = rate;
    m_bits = bits;
    m_channels = channels;
}

void SoundSampleConverter::Reset() {
    m_drop = 0;
    m_inputEnded = false;
    m_flushed = false;
    // Initialising the context again discards its buffered samples but keeps its formats. If that
    // fails the converter is left closed, and the next block opens a new one.
    if (m_resampler && swr_init(m_resampler->context) < 0) m_resampler.reset();
}

void SoundSampleConverter::Close() {
    m_resampler.reset();
    m_drop = 0;
    m_inputEnded = false;
    m_flushed = false;
}

bool SoundSampleConverter::IsOpen() const noexcept { return m_resampler != nullptr; }

bool SoundSampleConverter::OpenFor(const SoundInputBlock& block) {
    // Runs for each block fed, so a change of format, rate or channel count within the input
    // replaces the resampler.
    if (m_resampler && m_resampler->inFormat == block.sampleFormat && m_resampler->inRate == block.rate &&
        m_resampler->inChannels == block.channels)
        return true;
    m_resampler.reset();
    if (m_rate <= 0 || m_channels <= 0 || !IsSupportedBits(m_bits) || block.rate <= 0 || block.channels <= 0 ||
        block.sampleFormat < 0 || block.sampleFormat >= AV_SAMPLE_FMT_NB)
        return false;
    auto resampler = std::make_unique<Resampler>();
    AVChannelLayout inLayout{};
    AVChannelLayout outLayout{};
    av_channel_layout_default(&inLayout, block.channels);
    av_channel_layout_default(&outLayout, m_channels);
    const int made = swr_alloc_set_opts2(&resampler->context, &outLayout, outputSampleFormat(m_bits), m_rate,
                                         &inLayout, static_cast<AVSampleFormat>(block.sampleFormat), block.rate, 0,
                                         nullptr);
    // The context took copies of the layouts, so these are released on success and failure alike.
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (made < 0 || resampler->context == nullptr) return false;
    // Must come before swr_init, which works out the mix and no longer lets a matrix be set.
    setChannelMix(resampler->context, block.channels, m_channels);
    if (swr_init(resampler->context) < 0) return false;
    resampler->inFormat = block.sampleFormat;
    resampler->inRate = block.rate;
    resampler->inChannels = block.channels;
    // Stored only once initialised, so a failed opening leaves the converter closed rather than
    // half open.
    m_resampler = std::move(resampler);
    return true;
}

// Returns the frames written to out, or a negative error. Without a block a resampler must be open
// already.
int SoundSampleConverter::Convert(std::uint8_t* out, int frames, const SoundInputBlock* block, int skip) {
    std::array<std::uint8_t*, 1> outPlanes = {out};
    if (block == nullptr) {
        // An input of no frames drains what the resampler holds without ending the input.
        static const std::uint8_t kNoInput = 0;
        // Each channel gets a non-null pointer because a null input would tell the resampler that
        // the input has ended; with a count of 0 the byte is not read.
        std::vector<const std::uint8_t*> none(static_cast<std::size_t>(std::max(m_resampler->inChannels, 1)), &kNoInput);
        return swr_convert(m_resampler->context, outPlanes.data(), frames, none.data(), 0);
    }
    const auto format = static_cast<AVSampleFormat>(block->sampleFormat);
    const int sampleBytes = av_get_bytes_per_sample(format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int planes = planar ? block->channels : 1;
    // Bytes from one frame to the next within a plane. For 16-bit stereo, a skip of 10 moves 40
    // bytes when interleaved (stride 4), or 20 bytes in each plane when planar (stride 2).
    const int stride = planar ? sampleBytes : sampleBytes * block->channels;
    std::vector<const std::uint8_t*> in(static_cast<std::size_t>(planes));
    for (int p = 0; p < planes; ++p) in[static_cast<std::size_t>(p)] = block->planes[p] + static_cast<std::ptrdiff_t>(skip) * stride;
    // Input that does not fit in the room left at out stays in the resampler, for Fill to drain on
    // a later pass or call.
    return swr_convert(m_resampler->context, outPlanes.data(), frames, in.data(), block->frames - skip);
}

int SoundSampleConverter::Fill(std::uint8_t* out, int frames, const NextBlock& next) {
    // Bytes of one output frame, for example 16 / 8 * 2 = 4 for 16-bit stereo.
    const int frameBytes = m_bits / 8 * m_channels;
    int written = 0;
    while (written < frames) {
        std::uint8_t* at = out + static_cast<std::ptrdiff_t>(written) * frameBytes;
        if (m_resampler) {
            const int drained = Convert(at, frames - written, nullptr, 0);
            if (drained < 0) return -1;
            written += drained;
            if (written == frames) break;
            at = out + static_cast<std::ptrdiff_t>(written) * frameBytes;
        }
        if (m_inputEnded) {
            // The tail is asked for once; what did not fit then comes out through the draining
            // step above in later calls. An input that never opened a resampler has no tail.
            if (m_flushed || !m_resampler) break;
            m_flushed = true;
            const int tail = swr_convert(m_resampler->context, std::array<std::uint8_t*, 1>{at}.data(), frames - written,
                                         nullptr, 0);
            if (tail < 0) return -1;
            written += tail;
            continue;
        }
        SoundInputBlock block;
        if (!next(block)) {
            // Stays set until Reset or Close, so next is not called again after it has answered
            // false.
            m_inputEnded = true;
            continue;
        }
        if (block.frames <= 0) continue;
        // With 1500 frames to drop and blocks of 1024, the first block goes whole and leaves 476;
        // the second is fed from frame 476 on, giving 548 frames. A block equal to the remainder
        // is dropped here too, so Convert gets at least one frame.
        if (m_drop >= static_cast<std::uint64_t>(block.frames)) {
            m_drop -= static_cast<std::uint64_t>(block.frames);
            continue;
        }
        const int skip = static_cast<int>(m_drop);
        m_drop = 0;
        if (!OpenFor(block)) return -1;
        const int converted = Convert(at, frames - written, &block, skip);
        if (converted < 0) return -1;
        written += converted;
    }
    return written;
}
