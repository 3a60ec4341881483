/*
 * Writes a movie file or a numbered image sequence from pictures and sound that callback sources
 * deliver. QT_MovieExportComponent holds the settings atoms and the sources, turns the atoms into
 * a QT_MovieWriterFormat and passes both to QT_WriteMovie. There a MovieWriter pulls one picture
 * at a time, has PictureConverter scale it, encodes it and pulls the sound up to the same moment,
 * so that both streams grow together. Output goes to temporary names, which are renamed only after
 * the files are closed; an exception on the way removes what is still under them.
 */
#include "platform/QT_MovieExport.h"

#include "platform/QT_Exception.h"
#include "platform/QT_MediaFramework.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

constexpr std::int32_t kParamError = -50;
// A source's procedure returns this when it has nothing more to give. For sound, and for pictures
// after the first, it ends the stream without an error.
constexpr std::int32_t kEndOfSource = -39;
constexpr std::int32_t kSourceRate = 44100;
constexpr std::int32_t kSourceFrameBytes = 4;  // 16-bit stereo
constexpr std::int32_t kPcmBlockFrames = 1024;
// The value 1.0 in 16.16 fixed point, reported when all the pictures are done.
constexpr std::int32_t kFullFraction = 65536;
constexpr int kBlackBarBytes = 0;
constexpr int kMotionJpegQuantiser = 2;

// ---- Owners of the libraries' objects.

struct FormatDeleter {
    // avformat_free_context does not close an output that avio_open opened, so the file is closed
    // first. The pointer is still null when writing failed before the file was opened.
    void operator()(AVFormatContext* context) const {
        if (context == nullptr) return;
        if (context->pb != nullptr) avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecDeleter {
    // The library frees through the address of a pointer and sets it to null; here that is the
    // deleter's own copy.
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResampleDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScalePtr = std::unique_ptr<SwsContext, ScaleDeleter>;
using ResamplePtr = std::unique_ptr<SwrContext, ResampleDeleter>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoDeleter>;

// Throws the layer's code of a failed library call.
int check(int result) {
    // Only negative results are failures. Others pass through, so a caller can use a count
    // directly, as resampleInto does with the result of swr_convert.
    if (result < 0) throw QT_Exception(QT_MediaFramework::ToErrorCode(result));
    return result;
}

// Wraps library calls that answer with a pointer: null becomes kMemoryFull, and anything else is
// returned for an owner to take.
template <typename T>
T* checkPointer(T* pointer) {
    if (pointer == nullptr) throw QT_Exception(QT_Exception::kMemoryFull);
    return pointer;
}

// The new frame has no data buffers. The caller sets the format and the size, or the sample count
// and channel layout, before av_frame_get_buffer can allocate them.
FramePtr newFrame() { return FramePtr(checkPointer(av_frame_alloc())); }

// ---- Files written under temporary names.

std::filesystem::path temporaryName(const std::filesystem::path& path) {
    std::filesystem::path name = path;
    name += ".part";
    return name;
}

// The temporary files of one writing: renamed onto their names by Commit, removed otherwise.
class TemporaryFiles {
public:
    TemporaryFiles() = default;
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    // After a successful Commit the list is empty and nothing is removed. The error_code overload
    // keeps a file that was never created, or cannot be removed, from throwing out of the
    // destructor.
    ~TemporaryFiles() {
        std::error_code ignored;
        for (const std::filesystem::path& path : m_finals) std::filesystem::remove(temporaryName(path), ignored);
    }

    // Call this before creating the file: once the name is listed, a failure at any later step
    // still gets the file removed.
    std::filesystem::path Add(const std::filesystem::path& final) {
        m_finals.push_back(final);
        return temporaryName(final);
    }

    void Commit() {
        // The files are renamed in the order they were added. When one rename fails, those before
        // it keep their final names and the destructor removes the temporary files that are left.
        for (const std::filesystem::path& path : m_finals) {
            std::error_code error;
            std::filesystem::rename(temporaryName(path), path, error);
            if (error) throw QT_Exception(QT_Exception::kNullResult);
        }
        m_finals.clear();
    }

private:
    std::vector<std::filesystem::path> m_finals;
};

// ---- The pictures.

AVPixelFormat pixelFormatOf(const QT_MovieWriterFormat& format, bool ntscDv) {
    // Only Animation and PNG look at the depth: 32 adds an alpha channel, in the byte order their
    // encoders take, and any other depth gives plain RGB. The YUV formats have no alpha.
    switch (format.video) {
    case QT_MovieWriterFormat::Video::Animation:
        return format.depth == 32 ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24;
    case QT_MovieWriterFormat::Video::Png:
        return format.depth == 32 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    case QT_MovieWriterFormat::Video::MotionJpeg:
        return AV_PIX_FMT_YUVJ420P;
    case QT_MovieWriterFormat::Video::DvVideo:
        // NTSC DV stores a quarter of the colour samples across each line, while the 25-picture
        // format halves them both ways.
        return ntscDv ? AV_PIX_FMT_YUV411P : AV_PIX_FMT_YUV420P;
    case QT_MovieWriterFormat::Video::H264:
        return AV_PIX_FMT_YUV420P;
    }
    return AV_PIX_FMT_RGB24;
}

AVCodecID videoCodecOf(QT_MovieWriterFormat::Video video) {
    switch (video) {
    case QT_MovieWriterFormat::Video::Animation:
        return AV_CODEC_ID_QTRLE;
    case QT_MovieWriterFormat::Video::MotionJpeg:
        return AV_CODEC_ID_MJPEG;
    case QT_MovieWriterFormat::Video::DvVideo:
        return AV_CODEC_ID_DVVIDEO;
    case QT_MovieWriterFormat::Video::Png:
        return AV_CODEC_ID_PNG;
    case QT_MovieWriterFormat::Video::H264:
        return AV_CODEC_ID_H264;
    }
    return AV_CODEC_ID_NONE;
}

const AVCodec* findVideoEncoder(QT_MovieWriterFormat::Video video) {
    // libx264 comes first because the "preset" and "crf" options set in openPictures are its own.
    // Without it any other H.264 encoder of the library is taken.
    if (video == QT_MovieWriterFormat::Video::H264) {
        if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) return x264;
    }
    const AVCodec* codec = avcodec_find_encoder(videoCodecOf(video));
    if (codec == nullptr) throw QT_Exception(QT_Exception::kNoCodec);
    return codec;
}

// The largest box of the source's shape inside the output, centred.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The smaller of the two ratios makes both sides fit. A 640x480 source in a 720x576 output has
// ratios 1.125 and 1.2, so the box is 720x540 at x 0, y 18. The source sizes must be positive,
// which openPictures checks.
Box fitBox(int sourceWidth, int sourceHeight, int width, int height) {
    const double scale = std::min(static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
    Box box;
    // The clamp keeps a very flat or narrow source at least one pixel thick and keeps rounding
    // from passing the output's edge.
    box.width = std::clamp(static_cast<int>(std::lround(sourceWidth * scale)), 1, width);
    box.height = std::clamp(static_cast<int>(std::lround(sourceHeight * scale)), 1, height);
    box.x = (width - box.width) / 2;
    box.y = (height - box.height) / 2;
    return box;
}

// Turns the source's A, R, G, B pictures into the encoder's frames: scaled into the fitted
// box of the output, black around it.
class PictureConverter {
public:
    PictureConverter(int sourceWidth, int sourceHeight, int width, int height, AVPixelFormat format)
        : m_sourceWidth(sourceWidth), m_sourceHeight(sourceHeight), m_width(width), m_height(height) {
        // The box is fixed here for the whole movie, which is why Convert insists on pictures of
        // the same size.
        m_box = fitBox(sourceWidth, sourceHeight, width, height);
        const int flags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
        const bool bars = m_box.width != width || m_box.height != height;
        // When the picture fills the output, one pass scales it and converts the pixel format
        // together. With bars it takes two: m_scale draws into the box of an ARGB canvas, and
        // m_convert turns the whole canvas into the encoder's format.
        if (!bars) {
            m_scale.reset(checkPointer(sws_getContext(sourceWidth, sourceHeight, AV_PIX_FMT_ARGB, width, height, format,
                                                      flags, nullptr, nullptr, nullptr)));
        } else {
            m_scale.reset(checkPointer(sws_getContext(sourceWidth, sourceHeight, AV_PIX_FMT_ARGB, m_box.width,
                                                      m_box.height, AV_PIX_FMT_ARGB, flags, nullptr, nullptr, nullptr)));
            m_convert.reset(checkPointer(sws_getContext(width, height, AV_PIX_FMT_ARGB, width, height, format, flags,
                                                        nullptr, nullptr, nullptr)));
            m_canvas = newFrame();
            m_canvas->format = AV_PIX_FMT_ARGB;
            m_canvas->width = width;
            m_canvas->height = height;
            check(av_frame_get_buffer(m_canvas.get(), 0));
            // The bars are painted only once. Convert overwrites nothing but the box, so they stay
            // for every picture.
            for (int y = 0; y < height; ++y) {
                std::uint8_t* row = m_canvas->data[0] + static_cast<std::ptrdiff_t>(y) * m_canvas->linesize[0];
                std::memset(row, kBlackBarBytes, static_cast<std::size_t>(width) * 4);
                for (int x = 0; x < width; ++x) row[x * 4] = 0xff;  // opaque
            }
        }
        m_frame = newFrame();
        m_frame->format = format;
        m_frame->width = width;
        m_frame->height = height;
        check(av_frame_get_buffer(m_frame.get(), 0));
    }

    AVFrame& Convert(const QT_MovieVideoSample& sample) {
        // The scaler was set up for one source size and would read past the end of a smaller
        // picture.
        if (sample.pixels == nullptr || sample.width != m_sourceWidth || sample.height != m_sourceHeight)
            throw QT_Exception(kParamError);
        // An encoder may still hold a reference to the previous picture's buffer. This gives the
        // frame a buffer of its own in that case, so that a queued picture is not overwritten; the
        // data pointers must be read after it.
        check(av_frame_make_writable(m_frame.get()));
        const std::uint8_t* const source[4] = {sample.pixels, nullptr, nullptr, nullptr};
        const int sourceStride[4] = {sample.rowBytes, 0, 0, 0};
        if (!m_convert) {
            sws_scale(m_scale.get(), source, sourceStride, 0, m_sourceHeight, m_frame->data, m_frame->linesize);
            return *m_frame;
        }
        // Start of the box inside the canvas: whole lines down, then four bytes for each pixel
        // across. The canvas's line size still serves as the stride, so each scaled line lands
        // below the last.
        std::uint8_t* const box[4] = {m_canvas->data[0] + static_cast<std::ptrdiff_t>(m_box.y) * m_canvas->linesize[0] +
                                          static_cast<std::ptrdiff_t>(m_box.x) * 4,
                                      nullptr, nullptr, nullptr};
        const int boxStride[4] = {m_canvas->linesize[0], 0, 0, 0};
        sws_scale(m_scale.get(), source, sourceStride, 0, m_sourceHeight, box, boxStride);
        sws_scale(m_convert.get(), m_canvas->data, m_canvas->linesize, 0, m_height, m_frame->data, m_frame->linesize);
        // The caller gets the converter's own frame, whose contents are good until the next
        // Convert.
        return *m_frame;
    }

private:
    int m_sourceWidth;
    int m_sourceHeight;
    int m_width;
    int m_height;
    Box m_box;
    ScalePtr m_scale;
    ScalePtr m_convert;
    FramePtr m_canvas;
    FramePtr m_frame;
};

// ---- The writing.

class MovieWriter {
public:
    MovieWriter(const std::filesystem::path& path, const QT_MovieWriterFormat& format, const QT_MovieSource& video,
                const QT_MovieSource* sound, const QT_MovieProgressProc& progress)
        : m_path(path), m_format(format), m_video(video), m_sound(sound), m_progress(progress) {}
    // Frees the encoder options if the writing ended before openEncoder took them; after that the
    // pointer is null and this does nothing.
    ~MovieWriter() { av_dict_free(&m_pictureOptions); }
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    void Write() {
        // The time scale and the duration are divisors or factors in the steps below, so zero or
        // negative values are refused before any file is created.
        if (!m_video.video || m_video.timeScale <= 0 || m_video.duration <= 0) throw QT_Exception(kParamError);
        // A sound source that cannot deliver anything is treated as no sound, and the movie is
        // written without a sound stream. From here on a null m_sound is the one test for that.
        if (m_sound != nullptr && (!m_sound->sound || m_sound->timeScale <= 0 || m_sound->duration <= 0)) m_sound = nullptr;
        if (m_format.sound == QT_MovieWriterFormat::Sound::None ||
            m_format.container == QT_MovieWriterFormat::Container::ImageSequence)
            m_sound = nullptr;
        chooseRate();
        report(0, 0);

        // The first picture gives the source's size.
        QT_MovieVideoSample first;
        if (pullPicture(0, first) != 0) throw QT_Exception(kEndOfSource);
        openPictures(first.width, first.height);
        // openMovie finishes the encoder that openPictures prepared, so the two cannot change
        // places.
        if (m_format.container != QT_MovieWriterFormat::Container::ImageSequence) openMovie();

        for (std::int64_t index = 0; index < m_pictureCount; ++index) {
            // Picture 0 was pulled above to learn the size, so it is used again here rather than
            // asked for twice.
            QT_MovieVideoSample sample = first;
            if (index > 0) {
                const std::int32_t code = pullPicture(index, sample);
                // A source that ends before its announced duration shortens the movie; what was
                // encoded so far is still finished and kept.
                if (code == kEndOfSource) break;
                if (code != 0) throw QT_Exception(code);
            }
            AVFrame& frame = m_pictures->Convert(sample);
            // The encoder's time base is one picture, so the index itself is the time stamp.
            frame.pts = index;
            if (m_format.container == QT_MovieWriterFormat::Container::ImageSequence) {
                writeImage(frame, index);
            } else {
                encode(*m_pictureCodec, *m_pictureStream, &frame);
                // Sound is pulled to the end of this picture, which keeps the two streams close
                // together in the file. At 25 pictures a second picture 0 asks for 0.04 s, or 1764
                // source samples.
                if (m_sound != nullptr) pullSoundUntil(static_cast<double>(index + 1) * m_rate.den / m_rate.num);
            }
            // Counts the picture just written: with four pictures the first reports 16384 and the
            // last 65536. The product is formed in 64 bits.
            const auto fraction = static_cast<std::int32_t>((index + 1) * kFullFraction / m_pictureCount);
            // A nonzero answer stops the writing and reaches the caller as the exception's code;
            // the temporary files are removed on the way out.
            if (const std::int32_t answer = report(1, fraction); answer != 0) throw QT_Exception(answer);
        }
        if (m_format.container != QT_MovieWriterFormat::Container::ImageSequence) {
            // Encoders may hold pictures back. The null frame makes them give up the rest, which
            // has to be written before the trailer.
            encode(*m_pictureCodec, *m_pictureStream, nullptr);
            if (m_sound != nullptr) {
                // The extra second is only margin against rounding, since pullSoundUntil stops at
                // m_soundEnd in any case.
                pullSoundUntil(static_cast<double>(m_sound->duration) / m_sound->timeScale + 1.0);
                finishSound();
            }
            // The trailer completes the container from everything written so far, so both encoders
            // have to be empty by now.
            check(av_write_trailer(m_movie.get()));
            m_movie.reset();  // closes the file
        }
        // The renaming waits until the movie is closed, so that buffered bytes are in the file
        // before it gets its final name.
        m_files.Commit();
        report(2, kFullFraction);
    }

private:
    // Without a progress procedure the answer is 0, which means go on.
    std::int32_t report(std::int32_t message, std::int32_t fraction) const {
        return m_progress ? m_progress(message, fraction) : 0;
    }

    [[nodiscard]] bool isDv() const noexcept { return m_format.container == QT_MovieWriterFormat::Container::DvStream; }

    // The rate of the pictures, and how many the video source's duration holds.
    void chooseRate() {
        // The time scale counts hundredths of a picture per second: 2500 stands for 25 pictures a
        // second. It is used when the format names no rate.
        const AVRational sourceRate{m_video.timeScale, 100};
        // Reducing the fraction matters for the DV test below, which looks for exactly 25/1: both
        // 2500/100 and 1638400/65536 become that.
        if (m_format.rateNumerator > 0 && m_format.rateDenominator > 0)
            av_reduce(&m_rate.num, &m_rate.den, m_format.rateNumerator, m_format.rateDenominator, 1 << 30);
        else
            av_reduce(&m_rate.num, &m_rate.den, sourceRate.num, sourceRate.den, 1 << 30);
        // A DV stream runs at 25 pictures a second when the movie does, else at the NTSC rate.
        if (isDv()) m_rate = m_rate.num == 25 && m_rate.den == 1 ? AVRational{25, 1} : AVRational{30000, 1001};
        const double seconds = static_cast<double>(m_video.duration) / m_video.timeScale;
        // A started picture counts as a whole one. At 25 a second and a time scale of 2500, a
        // duration of 1000 gives 10 pictures and 1001 gives 11. The small subtraction keeps
        // rounding noise in an exact result from adding a picture, and the shortest movie has one.
        m_pictureCount = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(seconds * m_rate.num / m_rate.den - 1e-6)));
    }

    std::int32_t pullPicture(std::int64_t index, QT_MovieVideoSample& sample) const {
        // The time in the source's units is worked out afresh from the index, so rounding errors
        // do not add up. With a time scale of 2500 at 25 pictures a second, picture 3 is at 300;
        // at 30000/1001 picture 1 falls at 83.4 and is asked for at 83.
        const std::int64_t time = index * m_video.timeScale * m_rate.den / m_rate.num;
        return m_video.video(static_cast<std::int32_t>(time), sample);
    }

    void openPictures(int sourceWidth, int sourceHeight) {
        if (sourceWidth <= 0 || sourceHeight <= 0) throw QT_Exception(kParamError);
        int width = m_format.width > 0 ? m_format.width : sourceWidth;
        int height = m_format.height > 0 ? m_format.height : sourceHeight;
        // DV has fixed picture sizes, so the requested size is ignored. chooseRate left only 25/1
        // or 30000/1001, and the numerator is enough to tell them apart.
        if (isDv()) {
            width = 720;
            height = m_rate.num == 25 ? 576 : 480;
        }
        const AVPixelFormat pixels = pixelFormatOf(m_format, isDv() && height == 480);
        // These formats share colour samples between neighbouring pixels, so odd sizes are rounded
        // down to even ones: 641 becomes 640, and 1 is raised to 2.
        if (pixels == AV_PIX_FMT_YUV420P || pixels == AV_PIX_FMT_YUVJ420P || pixels == AV_PIX_FMT_YUV411P) {
            width = std::max(2, width & ~1);
            height = std::max(2, height & ~1);
        }
        const AVCodec* codec = findVideoEncoder(m_format.video);
        m_pictureCodec.reset(checkPointer(avcodec_alloc_context3(codec)));
        m_pictureCodec->width = width;
        m_pictureCodec->height = height;
        m_pictureCodec->pix_fmt = pixels;
        // The time base is the inverse of the rate, so one tick is one picture; Write relies on
        // this when it sets the time stamps.
        m_pictureCodec->time_base = AVRational{m_rate.den, m_rate.num};
        m_pictureCodec->framerate = m_rate;
        m_pictureCodec->sample_aspect_ratio = AVRational{1, 1};
        // Zero leaves the encoder's own key frame distance in place.
        if (m_format.keyFrameInterval > 0) m_pictureCodec->gop_size = m_format.keyFrameInterval;
        AVDictionary* options = nullptr;
        if (m_format.video == QT_MovieWriterFormat::Video::MotionJpeg) {
            // A fixed quantiser near the best (2 of 1 to 31): the drawings' edges stay clean.
            m_pictureCodec->flags |= AV_CODEC_FLAG_QSCALE;
            // The encoder expects its quality in lambda units, so the quantiser is multiplied by
            // the library's factor.
            m_pictureCodec->global_quality = FF_QP2LAMBDA * kMotionJpegQuantiser;
        }
        if (m_format.video == QT_MovieWriterFormat::Video::H264) {
            // A lower crf means better quality and a larger file. The default settings carry a
            // spatial quality of 512 and so get 23; anything below that gets 28.
            const int crf = m_format.spatialQuality >= 1024 ? 16 : m_format.spatialQuality >= 768 ? 20
                          : m_format.spatialQuality >= 512 ? 23 : 28;
            av_dict_set(&options, "preset", "veryfast", 0);
            av_dict_set_int(&options, "crf", crf, 0);
        }
        m_pictures = std::make_unique<PictureConverter>(sourceWidth, sourceHeight, width, height, pixels);
        m_pictureOptions = options;
        m_pictureEncoder = codec;
        // An image sequence has no container to consult, so its encoder can open now. For a movie
        // openMovie does it, after it knows whether the container wants global headers.
        if (m_format.container == QT_MovieWriterFormat::Container::ImageSequence) openEncoder(*m_pictureCodec, codec);
    }

    void openEncoder(AVCodecContext& context, const AVCodec* codec) {
        // The options change hands here, and clearing the member keeps the destructor from freeing
        // them again.
        AVDictionary* options = m_pictureOptions;
        m_pictureOptions = nullptr;
        const int result = avcodec_open2(&context, codec, options != nullptr ? &options : nullptr);
        // avcodec_open2 leaves the options it did not recognise in the dictionary. They are freed
        // before the result is checked, so that a failure does not leak them.
        av_dict_free(&options);
        check(result);
    }

    const char* containerName() const {
        switch (m_format.container) {
        case QT_MovieWriterFormat::Container::QuickTime:
            return "mov";
        case QT_MovieWriterFormat::Container::Avi:
            return "avi";
        case QT_MovieWriterFormat::Container::DvStream:
            return "dv";
        case QT_MovieWriterFormat::Container::Mpeg4:
            return "mp4";
        case QT_MovieWriterFormat::Container::ImageSequence:
            break;
        }
        return nullptr;
    }

    void openMovie() {
        // The name is listed before the file exists, so a failure anywhere below still cleans it
        // up.
        const std::filesystem::path temporary = m_files.Add(m_path);
        AVFormatContext* raw = nullptr;
        // The container is named outright because the temporary name ends in ".part", from which
        // the library could not guess it.
        check(avformat_alloc_output_context2(&raw, nullptr, containerName(), temporary.string().c_str()));
        m_movie.reset(checkPointer(raw));
        // Containers with this flag keep the codec's headers once in the file's own header instead
        // of in the packets. The encoder has to know that before it is opened.
        const bool globalHeader = (m_movie->oformat->flags & AVFMT_GLOBALHEADER) != 0;

        m_pictureStream = checkPointer(avformat_new_stream(m_movie.get(), nullptr));
        if (globalHeader) m_pictureCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        openEncoder(*m_pictureCodec, m_pictureEncoder);
        // Copied only after opening, because the encoder fills in its header data and final
        // parameters at that point.
        check(avcodec_parameters_from_context(m_pictureStream->codecpar, m_pictureCodec.get()));
        m_pictureStream->time_base = m_pictureCodec->time_base;
        m_pictureStream->avg_frame_rate = m_rate;

        // Every stream has to exist before the file's header is written.
        if (m_sound != nullptr) openSound(globalHeader);
        check(avio_open(&m_movie->pb, temporary.string().c_str(), AVIO_FLAG_WRITE));
        // The muxer may replace the streams' time bases here, which is why encode rescales each
        // packet.
        check(avformat_write_header(m_movie.get(), nullptr));
    }

    void openSound(bool globalHeader) {
        AVCodecID id = AV_CODEC_ID_PCM_S16LE;
        // The byte order matters only in the file: both PCM encoders are fed 16-bit samples in the
        // machine's own order.
        if (m_format.sound == QT_MovieWriterFormat::Sound::PcmBigEndian) id = AV_CODEC_ID_PCM_S16BE;
        if (m_format.sound == QT_MovieWriterFormat::Sound::Aac) id = AV_CODEC_ID_AAC;
        const AVCodec* codec = avcodec_find_encoder(id);
        if (codec == nullptr) throw QT_Exception(QT_Exception::kNoCodec);
        // DV sound is written at 48000 samples a second whatever the format asks for; other
        // containers fall back to the source's rate.
        const int rate = isDv() ? 48000 : (m_format.soundRate > 0 ? m_format.soundRate : kSourceRate);
        m_soundCodec.reset(checkPointer(avcodec_alloc_context3(codec)));
        m_soundCodec->sample_rate = rate;
        // The AAC encoder takes floating-point samples with a separate plane for each channel.
        m_soundCodec->sample_fmt = id == AV_CODEC_ID_AAC ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&m_soundCodec->ch_layout, 2);
        m_soundCodec->time_base = AVRational{1, rate};
        if (id == AV_CODEC_ID_AAC) m_soundCodec->bit_rate = 192000;
        if (globalHeader) m_soundCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(m_soundCodec.get(), codec, nullptr));
        m_soundStream = checkPointer(avformat_new_stream(m_movie.get(), nullptr));
        check(avcodec_parameters_from_context(m_soundStream->codecpar, m_soundCodec.get()));
        m_soundStream->time_base = m_soundCodec->time_base;
        // AAC fixes the number of samples in a block, while PCM reports 0 and accepts any number,
        // so a size is chosen for it.
        m_soundBlock = m_soundCodec->frame_size > 0 ? m_soundCodec->frame_size : kPcmBlockFrames;

        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        SwrContext* resample = nullptr;
        // The resampler changes the rate and the sample format together, from the source's fixed
        // 44100 Hz 16-bit stereo to what the encoder was opened with.
        check(swr_alloc_set_opts2(&resample, &m_soundCodec->ch_layout, m_soundCodec->sample_fmt, rate, &stereo,
                                  AV_SAMPLE_FMT_S16, kSourceRate, 0, nullptr));
        m_resample.reset(checkPointer(resample));
        check(swr_init(m_resample.get()));
        // Four blocks is only a starting size; the fifo grows when a write needs more room.
        m_fifo.reset(checkPointer(av_audio_fifo_alloc(m_soundCodec->sample_fmt, 2, m_soundBlock * 4)));
        m_soundEnd = m_sound->duration * kSourceRate / m_sound->timeScale;
    }

    // Pulls the sound source until its samples reach the time (seconds) or its end, and
    // encodes the whole blocks.
    void pullSoundUntil(double seconds) {
        // The target counts source samples, rounded up, and never lies past the end of the sound.
        const auto target = std::min<std::int64_t>(m_soundEnd, static_cast<std::int64_t>(std::ceil(seconds * kSourceRate)));
        while (!m_soundDone && m_soundRead < target) {
            QT_MovieSoundSample block;
            // The position of the next sample in the source's own time units: after 44100 samples
            // a source with a time scale of 600 is asked for time 600.
            const auto time = static_cast<std::int32_t>(m_soundRead * m_sound->timeScale / kSourceRate);
            const std::int32_t code = m_sound->sound(time, block);
            // An empty block also ends the sound. Without that test the position would not advance
            // and the loop would not finish.
            if (code == kEndOfSource || (code == 0 && block.frameCount <= 0)) {
                m_soundDone = true;
                break;
            }
            if (code != 0) throw QT_Exception(code);
            // The last block may reach past the announced end, and only the part before the end is
            // resampled. With 500 samples left, a block of 1024 gives 500.
            const auto count =
                static_cast<int>(std::min<std::int64_t>(block.frameCount, m_soundEnd - m_soundRead));
            resampleInto(block.samples, count);
            m_soundRead += block.frameCount;
            if (m_soundRead >= m_soundEnd) m_soundDone = true;
            encodeSoundBlocks(false);
        }
    }

    // Null samples with a count of 0 empty the resampler of what it still holds; finishSound uses
    // that at the end.
    void resampleInto(const std::uint8_t* samples, int count) {
        // An upper limit for the output, which includes samples the resampler kept from earlier
        // calls.
        const int room = swr_get_out_samples(m_resample.get(), count);
        if (room <= 0 && samples != nullptr) return;
        const FramePtr converted = newFrame();
        converted->format = m_soundCodec->sample_fmt;
        converted->sample_rate = m_soundCodec->sample_rate;
        check(av_channel_layout_copy(&converted->ch_layout, &m_soundCodec->ch_layout));
        // A frame buffer cannot be allocated for zero samples, and an emptied resampler can report
        // no room, so at least one is asked for.
        converted->nb_samples = std::max(room, 1);
        check(av_frame_get_buffer(converted.get(), 0));
        const std::uint8_t* input[1] = {samples};
        const int made = check(swr_convert(m_resample.get(), converted->data, converted->nb_samples,
                                           samples != nullptr ? input : nullptr, count));
        // The resampler can keep all of a small input for its filter and return 0, in which case
        // there is nothing to store yet.
        if (made > 0) check(av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(converted->data), made));
    }

    void encodeSoundBlocks(bool all) {
        // Blocks from the source rarely match the encoder's block size, so samples wait in the
        // fifo until a whole block is there. With "all" set the rest goes out as one shorter
        // block, which an encoder with fixed blocks accepts only at the very end.
        while (av_audio_fifo_size(m_fifo.get()) >= m_soundBlock || (all && av_audio_fifo_size(m_fifo.get()) > 0)) {
            const int count = std::min(m_soundBlock, av_audio_fifo_size(m_fifo.get()));
            const FramePtr block = newFrame();
            block->format = m_soundCodec->sample_fmt;
            block->sample_rate = m_soundCodec->sample_rate;
            check(av_channel_layout_copy(&block->ch_layout, &m_soundCodec->ch_layout));
            block->nb_samples = count;
            check(av_frame_get_buffer(block.get(), 0));
            check(av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(block->data), count));
            // The sound's time base is one output sample, so the running count is the time stamp:
            // blocks of 1024 get 0, 1024, 2048.
            block->pts = m_soundWritten;
            m_soundWritten += count;
            encode(*m_soundCodec, *m_soundStream, block.get());
        }
    }

    void finishSound() {
        // The samples the resampler still holds belong to the sound, so they go into the fifo
        // before its length is measured.
        resampleInto(nullptr, 0);
        // Exactly the announced duration at the output rate; a DV stream's last pictures are
        // written only with their whole sound, so it gets sound up to the end of its pictures.
        std::int64_t wanted = av_rescale(m_soundEnd, m_soundCodec->sample_rate, kSourceRate);
        if (isDv())
            wanted = std::max(wanted, av_rescale_rnd(m_pictureCount * m_rate.den, m_soundCodec->sample_rate, m_rate.num,
                                                     AV_ROUND_UP));
        // Counts both the encoded samples and those waiting. A sound of 88200 source samples wants
        // 96000 at 48000 Hz, so with 95000 at hand 1000 samples of silence are added.
        std::int64_t have = m_soundWritten + av_audio_fifo_size(m_fifo.get());
        if (have < wanted) {  // a sound shorter than the movie ends in silence
            const FramePtr silence = newFrame();
            silence->format = m_soundCodec->sample_fmt;
            silence->sample_rate = m_soundCodec->sample_rate;
            check(av_channel_layout_copy(&silence->ch_layout, &m_soundCodec->ch_layout));
            silence->nb_samples = static_cast<int>(wanted - have);
            check(av_frame_get_buffer(silence.get(), 0));
            check(av_samples_set_silence(silence->data, 0, silence->nb_samples, 2, m_soundCodec->sample_fmt));
            check(av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(silence->data), silence->nb_samples));
            have = wanted;
        }
        if (have > wanted) {
            const std::int64_t keep = std::max<std::int64_t>(0, wanted - m_soundWritten);
            check(av_audio_fifo_drain(m_fifo.get(), static_cast<int>(have - m_soundWritten - keep)));
        }
        // The short last block has to go first, because the encoder takes no more frames after the
        // null one.
        encodeSoundBlocks(true);
        encode(*m_soundCodec, *m_soundStream, nullptr);
    }

    // Sends the frame (null: the end) and writes every packet that comes out.
    void encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
        // The loop below empties the encoder after every frame, so it is ready to accept the next
        // one here.
        check(avcodec_send_frame(&codec, frame));
        const PacketPtr packet(checkPointer(av_packet_alloc()));
        for (;;) {
            const int result = avcodec_receive_packet(&codec, packet.get());
            // EAGAIN means that the encoder wants another frame first, and end of file that it is
            // empty after the null frame. Neither is a failure.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            check(result);
            // The encoder counts in pictures or samples and the stream in ticks of the muxer's
            // choice: picture 3 at 1/25 becomes 1536 in a stream with a base of 1/12800.
            av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
            packet->stream_index = stream.index;
            // The muxer takes over the packet's data, orders the two streams by time and leaves
            // the packet blank, so the loop can fill it again.
            check(av_interleaved_write_frame(m_movie.get(), packet.get()));
        }
    }

    void writeImage(const AVFrame& frame, std::int64_t index) {
        AVCodecContext& codec = *m_pictureCodec;
        // Each picture has to come out as exactly one packet straight away. An encoder that held
        // pictures back would fail at the receive below.
        check(avcodec_send_frame(&codec, &frame));
        const PacketPtr packet(checkPointer(av_packet_alloc()));
        check(avcodec_receive_packet(&codec, packet.get()));
        // Each image gets its own temporary file, and none takes its final name until the whole
        // sequence is written.
        const std::filesystem::path temporary =
            m_files.Add(QT_ImageSequenceFileName(m_path, static_cast<std::int32_t>(index)));
        std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
        if (file == nullptr) throw QT_Exception(QT_Exception::kNullResult);
        const bool written = std::fwrite(packet->data, 1, static_cast<std::size_t>(packet->size), file) ==
                             static_cast<std::size_t>(packet->size);
        // fclose comes first in the test so that the file is closed even after a short write. It
        // can fail too, when the last buffered bytes do not reach the disk.
        if (std::fclose(file) != 0 || !written) throw QT_Exception(QT_Exception::kNullResult);
    }

    std::filesystem::path m_path;
    QT_MovieWriterFormat m_format;
    // The sources and the progress procedure are only referred to, so they must outlive the
    // writer.
    const QT_MovieSource& m_video;
    // Null when the movie has no sound; Write also clears it for an unusable source or a format
    // without sound.
    const QT_MovieSource* m_sound;
    const QT_MovieProgressProc& m_progress;
    TemporaryFiles m_files;  // declared before the movie: the file closes before it is removed

    AVRational m_rate{1, 1};
    std::int64_t m_pictureCount = 0;
    std::unique_ptr<PictureConverter> m_pictures;
    CodecPtr m_pictureCodec;
    // Kept from openPictures because openMovie opens the encoder later.
    const AVCodec* m_pictureEncoder = nullptr;
    AVDictionary* m_pictureOptions = nullptr;
    FormatPtr m_movie;
    // Belongs to m_movie, as the sound stream does, and must not be used once that is reset.
    AVStream* m_pictureStream = nullptr;

    CodecPtr m_soundCodec;
    AVStream* m_soundStream = nullptr;
    ResamplePtr m_resample;
    FifoPtr m_fifo;
    int m_soundBlock = kPcmBlockFrames;
    std::int64_t m_soundEnd = 0;      // source sample frames to take
    std::int64_t m_soundRead = 0;     // source sample frames taken
    std::int64_t m_soundWritten = 0;  // output sample frames encoded
    bool m_soundDone = false;
};

// ---- The components.

struct ComponentKind {
    std::uint32_t subtype;
    const char* name;
    std::uint32_t extension;
    // Goes only into the default settings; GetWriterFormat picks the encoder from the subtype
    // instead.
    std::uint32_t codecType;
    bool sound;
};

// One row for each kind of output. List and findKind both read this table, and a new subtype also
// needs its case in GetWriterFormat, where it would otherwise be written as a QuickTime movie.
constexpr ComponentKind kComponents[] = {
    {QT_FourCC("MooV"), "QuickTime Movie", QT_FourCC("mov "), QT_FourCC("rle "), true},
    {QT_FourCC("VfW "), "AVI", QT_FourCC("avi "), QT_FourCC("cvid"), true},
    {QT_FourCC("dvc!"), "DV Stream", QT_FourCC("dv  "), QT_FourCC("dvc "), true},
    {QT_FourCC("grex"), "Image Sequence", QT_FourCC("png "), QT_FourCC("png "), false},
    {QT_FourCC("M4V "), "MPEG-4 Movie", QT_FourCC("m4v "), QT_FourCC("avc1"), true},
};
constexpr std::uint32_t kManufacturer = QT_FourCC("plum");

const ComponentKind* findKind(std::uint32_t subtype) {
    for (const ComponentKind& kind : kComponents)
        if (kind.subtype == subtype) return &kind;
    return nullptr;
}

constexpr std::uint32_t kVideo = QT_FourCC("vide");
constexpr std::uint32_t kSound = QT_FourCC("soun");

// Appends the lowest "width" bytes of the value, highest first: 512 in four bytes becomes 00 00 02
// 00.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The counterpart of putBigEndian. It does not check the length, so the caller has to know that
// offset + width bytes are there; GetWriterFormat checks the atom's size first.
std::uint32_t readBigEndian(const std::vector<std::uint8_t>& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

QT_AtomContainer defaultSettings(const ComponentKind& kind) {
    QT_AtomContainer settings;
    QT_AtomContainer& video = settings.AddChild(kVideo);
    // These 14 bytes hold the codec type at 0, four zero bytes, the depth at 8 and the spatial
    // quality at 10. GetWriterFormat reads the depth and quality at the same offsets, so the two
    // must change together.
    std::vector<std::uint8_t> spatial;
    putBigEndian(spatial, kind.codecType, 4);
    putBigEndian(spatial, 0, 4);
    putBigEndian(spatial, 24, 2);
    putBigEndian(spatial, 512, 4);
    video.AddChild(QT_FourCC("sptl")).SetData(std::move(spatial));
    // Zeros leave the choice open: no frame rate means the source's, and no key frame interval
    // means the encoder's.
    video.AddChild(QT_FourCC("tprl")).SetData(std::vector<std::uint8_t>(12, 0));
    // A width and height of 0 stand for the source's own size.
    video.AddChild(QT_FourCC("wdth")).SetData(std::vector<std::uint8_t>(4, 0));
    video.AddChild(QT_FourCC("hegt")).SetData(std::vector<std::uint8_t>(4, 0));
    if (kind.sound) {
        QT_AtomContainer& sound = settings.AddChild(kSound);
        std::vector<std::uint8_t> rate;
        // The rate is 16.16 fixed point, 0xAC440000 for 44100. That does not fit a signed 32-bit
        // number, hence the cast before the shift.
        putBigEndian(rate, static_cast<std::uint32_t>(kSourceRate) << 16, 4);
        sound.AddChild(QT_FourCC("ssrt")).SetData(std::move(rate));
        std::vector<std::uint8_t> channels;
        putBigEndian(channels, 2, 2);
        sound.AddChild(QT_FourCC("sscc")).SetData(std::move(channels));
        // One byte that switches the sound on; GetWriterFormat drops the sound when it is 0.
        settings.AddChild(QT_FourCC("enso")).SetData(std::vector<std::uint8_t>{1});
    }
    return settings;
}

}  // namespace

void QT_WriteMovie(const std::filesystem::path& path, const QT_MovieWriterFormat& format, const QT_MovieSource& video,
                   const QT_MovieSource* sound, const QT_MovieProgressProc& progress) {
    // The encoders report through our errors; their own statistics would only fill stderr.
    if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
    try {
        // The writer lives inside the try block, so its file is closed and the temporary files are
        // removed before a caller sees the exception.
        MovieWriter writer(path, format, video, sound, progress);
        writer.Write();
    } catch (const std::bad_alloc&) {
        throw QT_Exception(QT_Exception::kMemoryFull);
    }
}

std::filesystem::path QT_ImageSequenceFileName(const std::filesystem::path& path, std::int32_t index) {
    char number[16];
    // Names count from 1 with at least four digits: index 0 of "shot.png" is "shot0001.png" and
    // index 12344 is "shot12345.png". Longer numbers are not cut.
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(index) + 1);
    return path.parent_path() / (path.stem().string() + number + path.extension().string());
}

std::vector<QT_MovieExportComponent::Description> QT_MovieExportComponent::List() {
    std::vector<Description> list;
    for (const ComponentKind& kind : kComponents)
        list.push_back(Description{kType, kind.subtype, kManufacturer, kExportsFromProcedures, kind.name});
    return list;
}

std::vector<std::uint32_t> QT_MovieExportComponent::GetSourceKinds(std::uint32_t subtype) {
    const ComponentKind* kind = findKind(subtype);
    // An unknown subtype accepts no sources at all.
    if (kind == nullptr) return {};
    if (kind->sound) return {kVideo, kSound};
    return {kVideo};
}

std::unique_ptr<QT_MovieExportComponent> QT_MovieExportComponent::Open(std::uint32_t subtype, std::uint32_t flags,
                                                                       std::uint32_t flagsMask) {
    for (const Description& description : List()) {
        // Only the flag bits set in the mask are compared, so a mask of 0 accepts any flags. The
        // first match in the table's order wins.
        if (description.subtype != subtype || (description.flags & flagsMask) != (flags & flagsMask)) continue;
        return std::unique_ptr<QT_MovieExportComponent>(new QT_MovieExportComponent(description));
    }
    throw QT_Exception(QT_Exception::kNullResult);
}

// findKind is dereferenced without a test, so the subtype has to be in the table; Open passes only
// descriptions that List made from it. The settings are built from m_description, which must
// therefore be initialised first.
QT_MovieExportComponent::QT_MovieExportComponent(Description description)
    : m_description(std::move(description)), m_settings(defaultSettings(*findKind(m_description.subtype))) {}

QT_MovieExportComponent::~QT_MovieExportComponent() = default;

std::uint32_t QT_MovieExportComponent::GetFileExtension() const noexcept {
    const ComponentKind* kind = findKind(m_description.subtype);
    return kind != nullptr ? kind->extension : 0;
}

std::int32_t QT_MovieExportComponent::GetSettingsAsAtomContainer(QT_AtomContainer& settings) const {
    try {
        // The caller gets a copy, and changes to it count only after SetSettingsFromAtomContainer.
        settings = m_settings;
        return 0;
    } catch (const std::bad_alloc&) {
        return QT_Exception::kMemoryFull;
    }
}

std::int32_t QT_MovieExportComponent::SetSettingsFromAtomContainer(const QT_AtomContainer& settings) {
    // Settings without a video atom are refused and the old ones stay. The atoms inside are not
    // checked here; GetWriterFormat ignores those of the wrong size.
    if (settings.FindChild(kVideo) == nullptr) return kParamError;
    try {
        m_settings = settings;
        return 0;
    } catch (const std::bad_alloc&) {
        return QT_Exception::kMemoryFull;
    }
}

void QT_MovieExportComponent::AddDataSource(std::uint32_t kind, QT_MovieSource source) {
    // An image sequence takes no sound, so adding a sound source to it throws. A second source of
    // the same kind replaces the first.
    const std::vector<std::uint32_t> kinds = GetSourceKinds(m_description.subtype);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) throw QT_Exception(kParamError);
    (kind == kVideo ? m_video : m_sound) = std::make_unique<QT_MovieSource>(std::move(source));
}

QT_MovieWriterFormat QT_MovieExportComponent::GetWriterFormat() const {
    // The subtype decides the container and the codecs, and the atoms then adjust depth, quality,
    // rate, size and sound. An atom that is absent leaves the format's default.
    QT_MovieWriterFormat format;
    switch (m_description.subtype) {
    case QT_FourCC("VfW "):
        format.container = QT_MovieWriterFormat::Container::Avi;
        format.video = QT_MovieWriterFormat::Video::MotionJpeg;
        format.sound = QT_MovieWriterFormat::Sound::PcmLittleEndian;
        break;
    case QT_FourCC("dvc!"):
        format.container = QT_MovieWriterFormat::Container::DvStream;
        format.video = QT_MovieWriterFormat::Video::DvVideo;
        format.sound = QT_MovieWriterFormat::Sound::PcmLittleEndian;
        break;
    case QT_FourCC("grex"):
        format.container = QT_MovieWriterFormat::Container::ImageSequence;
        format.video = QT_MovieWriterFormat::Video::Png;
        break;
    case QT_FourCC("M4V "):
        format.container = QT_MovieWriterFormat::Container::Mpeg4;
        format.video = QT_MovieWriterFormat::Video::H264;
        format.sound = QT_MovieWriterFormat::Sound::Aac;
        break;
    default:
        format.container = QT_MovieWriterFormat::Container::QuickTime;
        format.video = QT_MovieWriterFormat::Video::Animation;
        format.sound = QT_MovieWriterFormat::Sound::PcmBigEndian;
        break;
    }
    const QT_AtomContainer* video = m_settings.FindChild(kVideo);
    // Finds a child of the video atom only if its data has exactly the expected size, which makes
    // the fixed offsets below valid. Another size counts as absent. The array of five characters
    // is a four-letter code with its closing zero.
    const auto atom = [video](const char (&code)[5], std::size_t size) -> const std::vector<std::uint8_t>* {
        const QT_AtomContainer* found = video != nullptr ? video->FindChild(QT_FourCC(code)) : nullptr;
        return found != nullptr && found->GetData().size() == size ? &found->GetData() : nullptr;
    };
    if (const auto* spatial = atom("sptl", 14)) {
        const auto depth = static_cast<std::int32_t>(readBigEndian(*spatial, 8, 2));
        // Only 32 asks for alpha; every other depth is treated as 24.
        format.depth = depth == 32 ? 32 : 24;
        format.spatialQuality = static_cast<std::int32_t>(readBigEndian(*spatial, 10, 4));
    }
    if (const auto* temporal = atom("tprl", 12)) {
        // A 16.16 fixed-point rate: 25 pictures a second is 0x00190000, or 1638400 over 65536,
        // which chooseRate reduces to 25/1. Zero leaves the rate to the source.
        const std::uint32_t rate = readBigEndian(*temporal, 4, 4);
        if (rate > 0) {
            // The cap keeps a value with the top bit set from turning negative, which chooseRate
            // would take for no rate.
            format.rateNumerator = static_cast<std::int32_t>(std::min<std::uint32_t>(rate, 0x7fffffff));
            format.rateDenominator = 1 << 16;
        }
        format.keyFrameInterval = static_cast<std::int32_t>(std::min<std::uint32_t>(readBigEndian(*temporal, 8, 4), 10000));
    }
    // Sizes are 16.16 fixed point as well, and the shift drops the fraction: 0x02800000 is 640. A
    // result of 0 means the source's size.
    if (const auto* width = atom("wdth", 4)) format.width = static_cast<std::int32_t>(readBigEndian(*width, 0, 4) >> 16);
    if (const auto* height = atom("hegt", 4)) format.height = static_cast<std::int32_t>(readBigEndian(*height, 0, 4) >> 16);
    // Only a single byte of 0 switches the sound off; a missing atom or one of another size leaves
    // the container's sound as it is.
    if (const QT_AtomContainer* enabled = m_settings.FindChild(QT_FourCC("enso"));
        enabled != nullptr && enabled->GetData().size() == 1 && enabled->GetData()[0] == 0)
        format.sound = QT_MovieWriterFormat::Sound::None;
    return format;
}

void QT_MovieExportComponent::ExportToFile(const std::filesystem::path& path) {
    if (!m_video) throw QT_Exception(kParamError);
    // The atoms are read at this moment, so the latest settings count. The sound source may be
    // null, and the movie then has no sound.
    QT_WriteMovie(path, GetWriterFormat(), *m_video, m_sound.get(), m_progress);
}
