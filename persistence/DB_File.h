#pragma once
#include "persistence/DB_MemFile.h"
#include "persistence/DB_Stream.h"

#include "platform/PL_FileSpec.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Stream over a disk file opened through the C library. Remembers the path of its last
// successful open, whose file name (with extension) names the stream in messages.
class DB_File : public DB_Stream {
public:
    DB_File() = default;
    ~DB_File() override;

    // "rb", "w+b" (created or truncated) and "a+b". False, with nothing changed, when the
    // file cannot be opened; a file that was open stays open.
    [[nodiscard]] bool OpenForReading(const PL_FileSpec& path);
    [[nodiscard]] bool OpenForWriting(const PL_FileSpec& path);
    [[nodiscard]] bool OpenForAppend(const PL_FileSpec& path);
    void Close();
    [[nodiscard]] bool IsOpen() const noexcept { return m_file != nullptr; }
    [[nodiscard]] const PL_FileSpec& GetPath() const noexcept { return m_path; }

    // A short read throws the localised IDS_DB_READING_PAST_EOF at the end of the file and
    // IDS_DB_ERROR_READING_FROM_FILE otherwise (table "DB_Strings").
    // Files opened for reading are read ahead a buffer at a time, so that the archive's many
    // small reads are copies from memory.
    void Read(void* destination, std::size_t count) override { Consume(destination, count); }
    // Read without the virtual call; the archive's path for disk files.
    void Consume(void* destination, std::size_t count) {
        if (count <= m_readWindow.GetRemaining()) {
            m_readWindow.Consume(destination, count);
            return;
        }
        ReadPastBuffer(destination, count);
    }
    // The read-ahead's bytes as a memory stream, through which the archive reads them without
    // a call; its read position is the file's.
    [[nodiscard]] DB_MemFile& GetReadWindow() noexcept { return m_readWindow; }
    // A short write throws "Unable to write to file".
    void Write(const void* source, std::size_t count) override;
    [[nodiscard]] UT_String GetName() const override;
    void Rewind() override;

    // The file position; 0 when no file is open.
    [[nodiscard]] std::int32_t Tell() const;
    // Moves the position by offset bytes from where it is; nothing when no file is open.
    void Seek(std::int32_t offset);
    // Bytes from the position to the end of a seekable file; -1 when that cannot be told.
    [[nodiscard]] std::int64_t GetRemaining() const;
    // The localised IDS_DB_READING_PAST_EOF that a read at the end of the file throws.
    [[noreturn]] static void ThrowEndOfFile();

private:
    [[nodiscard]] bool Open(const PL_FileSpec& path, const char* mode, bool readAhead);
    void ReadPastBuffer(void* destination, std::size_t count);
    // Puts the file's position back where the reader is and empties the read-ahead buffer.
    void DropReadAhead() const;
    [[nodiscard]] std::int32_t ReadAheadBytes() const noexcept { return static_cast<std::int32_t>(m_readWindow.GetRemaining()); }
    // The read-ahead holds m_buffer[0, end), of which those before position are read.
    void SetReadAhead(std::size_t position, std::size_t end) const noexcept {
        m_readWindow.ViewForReading(reinterpret_cast<const std::uint8_t*>(m_buffer.data()), end, position);
    }

    // The buffer of the open file, held here so that opening a file costs no allocation (a
    // project open reads thousands of small files): the C library's for files opened for
    // writing, the read-ahead for files opened for reading (whose stream is then unbuffered).
    static constexpr std::size_t kBufferBytes = 8192;

    PL_FileSpec m_path;
    std::FILE* m_file = nullptr;
    bool m_readAhead = false;
    std::array<char, kBufferBytes> m_buffer{};
    // The read-ahead's bytes (see SetReadAhead); empty when nothing is read ahead.
    mutable DB_MemFile m_readWindow;
};
