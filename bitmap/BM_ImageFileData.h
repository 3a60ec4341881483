#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// An image file held in memory: its bytes (owned), their count, the format name (a file
// extension such as "jpg" or "tga") and a four-character file type (0 for none). The image
// readers take one as input; the writers fill the bytes of one whose format the caller set.
class BM_ImageFileData {
public:
    BM_ImageFileData(std::string formatName, std::int32_t fileType)
        : m_formatName(std::move(formatName)), m_fileType(fileType) {}

    // Takes the buffer over; count is the number of bytes it holds.
    void SetBuffer(std::unique_ptr<std::uint8_t[]> buffer, std::int32_t count);
    // A new buffer of count bytes in place of the old one (contents undefined); count 0 or
    // below, or memory that cannot be had, leaves no buffer and a count of 0.
    void Resize(std::int32_t count);
    // Copies count bytes to the start of the buffer; false, with nothing copied, when the
    // buffer holds fewer.
    [[nodiscard]] bool CopyBytes(const std::uint8_t* bytes, std::int32_t count);
    void Clear() noexcept;

    [[nodiscard]] const std::uint8_t* GetData() const noexcept { return m_buffer.get(); }
    [[nodiscard]] std::uint8_t* GetData() noexcept { return m_buffer.get(); }
    [[nodiscard]] std::int32_t GetSize() const noexcept { return m_size; }
    [[nodiscard]] const std::string& GetFormatName() const noexcept { return m_formatName; }
    [[nodiscard]] std::int32_t GetFileType() const noexcept { return m_fileType; }

private:
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::int32_t m_size = 0;
    std::string m_formatName;
    std::int32_t m_fileType = 0;
};
