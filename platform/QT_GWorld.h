#pragma once
#include <QtGui/QImage>

#include <cstdint>
#include <optional>

// A rectangle of the media layer in 16-bit coordinates; bottom and right are exclusive.
struct QT_Rect {
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;

    [[nodiscard]] int GetWidth() const noexcept { return right - left; }
    [[nodiscard]] int GetHeight() const noexcept { return bottom - top; }
    bool operator==(const QT_Rect&) const = default;
};

// A colour of 16 bits per channel.
struct QT_RGBColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    bool operator==(const QT_RGBColor&) const = default;
};

// An off-screen picture of the media layer: rows of pixels in one of the layer's pixel
// formats, held by a QImage. The formats, and the byte of each channel inside a pixel
// (GetPixelLayout):
//   16      two bytes, Qt's RGB555            24      R, G, B
//   32 (0)  A, R, G, B                        'RGBA'  R, G, B, A
//   '24BG'  B, G, R                           'BGRA'  B, G, R, A
//   'ABGR'  A, B, G, R
// Format 0 means 32. The QImage reads the bytes the same way for 16, 24, '24BG', 'RGBA' and
// 'BGRA'; for 32 and 'ABGR' it only holds them. The world's rectangle places its origin
// and is at most 32767 pixels each way. Not shared between threads.
class QT_GWorld {
public:
    static constexpr std::uint32_t kFormat16 = 16;
    static constexpr std::uint32_t kFormat24 = 24;
    static constexpr std::uint32_t kFormat32 = 32;
    static constexpr std::uint32_t kFormatRGBA = 0x52474241;  // 'RGBA'
    static constexpr std::uint32_t kFormat24BG = 0x32344247;  // '24BG'
    static constexpr std::uint32_t kFormatBGRA = 0x42475241;  // 'BGRA'
    static constexpr std::uint32_t kFormatABGR = 0x41424752;  // 'ABGR'
    // Update's result when the pixels were made anew.
    static constexpr int kPixelsReallocated = 0x100;

    // A world of the rectangle and format, erased to the background (black when none).
    // An empty rectangle throws QT_Exception -50, a format not above -157, and missing
    // memory -108. The current world is the same before and after.
    QT_GWorld(const QT_Rect& rect, std::uint32_t pixelFormat, std::uint32_t flags,
              std::optional<QT_RGBColor> background = std::nullopt);
    // Wraps the picture; its rectangle is (0, 0) to its size. Images of other Qt formats are
    // converted to 'BGRA'. A null or too large image throws QT_Exception -50.
    explicit QT_GWorld(QImage image);
    virtual ~QT_GWorld();
    QT_GWorld(const QT_GWorld&) = delete;
    QT_GWorld& operator=(const QT_GWorld&) = delete;

    // Makes this world current (remembering the current one) and pins its pixels; true
    // when they could be pinned. Unlock undoes both.
    [[nodiscard]] bool Lock();
    void Unlock();
    [[nodiscard]] bool IsLocked() const noexcept { return m_locked; }

    // The first byte of a row, counted from 0; null outside the picture.
    [[nodiscard]] std::uint8_t* GetRowAddress(int row);
    [[nodiscard]] std::ptrdiff_t GetRowBytes() const noexcept;
    // Bits per pixel: 16, 24 or 32.
    [[nodiscard]] int GetPixelSize() const noexcept;
    // The format (never 0: a world made with 0 has 32).
    [[nodiscard]] std::uint32_t GetPixelFormat() const noexcept { return m_format; }
    // The bytes of a pixel and the byte of each channel inside it, per the table above. For
    // a format without such a table (16) bytesPerPixel is 4 and the four positions stay as
    // the caller set them.
    void GetPixelLayout(int& bytesPerPixel, int& red, int& green, int& blue, int& alpha) const;

    // Every pixel becomes the colour, opaque.
    void Fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // A new rectangle or format: when either changes the size or the format, the pixels are
    // made anew, keeping what the old and new pictures share when the format stays, and
    // kPixelsReallocated is returned; else 0. Throws as the constructor does; the world
    // stays as it was then.
    int Update(const QT_Rect& rect, std::uint32_t pixelFormat, std::uint32_t flags);
    // Moves the origin to the rectangle; the pixels stay.
    void SetBounds(const QT_Rect& rect) noexcept { m_rect = rect; }
    [[nodiscard]] QT_Rect GetBounds() const noexcept { return m_rect; }
    [[nodiscard]] std::uint32_t GetFlags() const noexcept { return m_flags; }

    [[nodiscard]] const QImage& GetImage() const noexcept { return m_image; }

private:
    QImage m_image;
    QT_Rect m_rect;
    std::uint32_t m_format = kFormat32;
    std::uint32_t m_flags = 0;
    bool m_locked = false;
    QT_GWorld* m_savedWorld = nullptr;  // current before Lock
};
