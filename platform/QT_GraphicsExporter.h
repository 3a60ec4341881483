#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The media layer's graphics exporter: encodes an image into the bytes of a file with one of
// the image writers installed with Qt, at the best quality the format offers.
class QT_GraphicsExporter {
public:
    // The formats the installed writers write (such as "jpeg", "png", "bmp"), in the
    // writers' order; built on first use.
    [[nodiscard]] static const std::vector<std::string>& GetFormats();

    enum class Layout { Rgb24, Rgba32, Bgr24, Bgra32 };  // bytes of a pixel in memory order; alpha straight

    // format: one of GetFormats().
    explicit QT_GraphicsExporter(std::string format) : m_format(std::move(format)) {}

    // Encodes height rows of width pixels in the layout, rowBytes apart, into out. False, with
    // out empty, when the writer refuses the image or the format is not installed.
    [[nodiscard]] bool Export(const std::uint8_t* rows, Layout layout, std::int32_t width, std::int32_t height,
                              std::ptrdiff_t rowBytes, std::vector<std::uint8_t>& out) const;

private:
    std::string m_format;
};
