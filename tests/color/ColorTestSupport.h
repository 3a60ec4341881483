#pragma once
#include "color/CM_RegisterColorTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <memory>
#include <vector>

// Opaque primaries the tests colour things with.
inline constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
inline constexpr CM_ColorRGBA kGreen{0, 255, 0, 255};
inline constexpr CM_ColorRGBA kBlue{0, 0, 255, 255};

// Writes an object through a memory archive at the version and reads it back as a new object.
template <class T>
std::unique_ptr<T> RoundTrip(T& object, bool copyMode = true, std::int32_t version = DB_Archive::kCurrentVersion) {
    CM_RegisterColorTypes();
    DB_MemFile file;
    DB_Archive writer(&file, copyMode);
    writer.SetVersion(version);
    writer.WriteObject(object);
    file.Rewind();
    DB_Archive reader(&file, copyMode);
    reader.SetVersion(version);
    return reader.ReadNewObjectOf<T>();
}

// Little-endian bytes of a stored record, for files of older versions.
class RecordBytes {
public:
    RecordBytes& Int16(std::uint16_t v) { return Raw(&v, 2); }
    RecordBytes& Int32(std::int32_t v) { return Raw(&v, 4); }
    RecordBytes& Double(double v) { return Raw(&v, 8); }
    RecordBytes& Byte(std::uint8_t v) { return Raw(&v, 1); }
    RecordBytes& Id(std::uint32_t high, std::uint32_t low) { return Int32(static_cast<std::int32_t>(low)).Int32(static_cast<std::int32_t>(high)); }
    RecordBytes& String(const std::u16string& text) {
        Int32(static_cast<std::int32_t>(text.size()));
        return Raw(text.data(), text.size() * 2);
    }
    RecordBytes& Raw(const void* data, std::size_t count) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return *this;
    }
    // A memory file holding the bytes.
    void FillInto(DB_MemFile& file) const { file.Write(m_bytes.data(), m_bytes.size()); }

private:
    std::vector<std::uint8_t> m_bytes;
};
