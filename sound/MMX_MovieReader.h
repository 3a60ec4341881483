#pragma once
#include <QtGui/QImage>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The pictures of a movie file held in memory, decoded one after the other by the media
// libraries through our own reading of the bytes. Only the first picture stream is read;
// a movie whose container is a Flash movie, or that has no picture stream that can be
// decoded, does not open. Decoded pictures are 32-bit RGB images of the natural size.
// GUI thread only; the bytes are the reader's own.
class MMX_MovieReader {
public:
    MMX_MovieReader();
    ~MMX_MovieReader();
    MMX_MovieReader(const MMX_MovieReader&) = delete;
    MMX_MovieReader& operator=(const MMX_MovieReader&) = delete;

    // Takes the bytes and shows the first picture; false, leaving no movie, when they hold no
    // movie that can be played here. The extension (lower case, no dot) helps choose the reader.
    [[nodiscard]] bool Open(std::vector<std::uint8_t> bytes, const std::string& extension);
    [[nodiscard]] bool IsOpen() const noexcept;
    [[nodiscard]] std::span<const std::uint8_t> GetBytes() const noexcept { return m_bytes; }

    [[nodiscard]] int GetWidth() const noexcept;
    [[nodiscard]] int GetHeight() const noexcept;
    // Seconds; 0 without a movie.
    [[nodiscard]] double GetDuration() const noexcept;
    // Pictures a second; 25 when the movie does not say.
    [[nodiscard]] double GetFrameRate() const noexcept;
    [[nodiscard]] bool HasSoundTrack() const noexcept;

    // The picture shown now and its time in seconds.
    [[nodiscard]] const QImage& GetImage() const noexcept { return m_image; }
    [[nodiscard]] double GetTime() const noexcept { return m_time; }
    // Decodes the next picture; false at the end of the movie (the picture stays).
    [[nodiscard]] bool NextFrame();
    // Shows the last picture at or before the time (clamped to the movie); false when no
    // picture could be decoded there.
    bool Seek(double seconds);

private:
    struct State;
    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<State> m_state;
    QImage m_image;
    double m_time = 0.0;
    QImage m_pending;  // decoded past a seek target: the next picture
    double m_pendingTime = 0.0;
};
