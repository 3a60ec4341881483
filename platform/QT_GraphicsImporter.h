#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The media layer's graphics importer: decodes one image file held in memory with the image
// readers installed with Qt. The decoder is chosen from the hints (the file's extension and a
// four-character file type) and then from the bytes themselves. GUI thread only.
class QT_GraphicsImporter {
public:
    // One kind of image the installed readers decode: a MIME type with its description and
    // the file-name extensions that name it (lower case, without the dot).
    struct Format {
        std::string mimeType;
        std::string description;  // UTF-8
        std::vector<std::string> extensions;
    };
    struct Size {
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    enum class Layout { Rgb24, Rgba32 };  // bytes R, G, B or R, G, B, A (straight alpha)

    // Every kind the readers decode, in the readers' order; built on first use.
    [[nodiscard]] static const std::vector<Format>& GetFormats();
    // The MIME type of the kind whose extensions hold the extension exactly (letters compared
    // without case); none for an empty or unknown extension.
    [[nodiscard]] static std::optional<std::string> GetMimeTypeForExtension(std::string_view extension);

    // The bytes are read in place and must outlive the importer. fileType is a
    // four-character code (most significant character first), 0 for none.
    QT_GraphicsImporter(const std::uint8_t* bytes, std::size_t count, std::string_view extension,
                        std::int32_t fileType);
    ~QT_GraphicsImporter();
    QT_GraphicsImporter(const QT_GraphicsImporter&) = delete;
    QT_GraphicsImporter& operator=(const QT_GraphicsImporter&) = delete;

    // Whether a reader recognised the data; nothing else works without one.
    [[nodiscard]] bool IsOpen() const noexcept;
    // What the file's header tells before anything is decoded; none when it does not say.
    [[nodiscard]] std::optional<Size> PeekSize() const;
    [[nodiscard]] std::optional<bool> PeekHasAlpha() const;

    // Decodes the image; false when the data is damaged or too large for the reader.
    [[nodiscard]] bool Decode();
    // Of the decoded image.
    [[nodiscard]] Size GetSize() const;
    [[nodiscard]] bool HasAlpha() const;
    // Copies the decoded image into GetSize().height rows of rowBytes bytes at rows. An image
    // with alpha copied as Rgb24 is shown over black. False before a successful Decode.
    [[nodiscard]] bool CopyPixels(Layout layout, std::uint8_t* rows, std::ptrdiff_t rowBytes) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
