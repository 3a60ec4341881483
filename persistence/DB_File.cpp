#include "persistence/DB_File.h"

#include "persistence/DB_Exception.h"

#include <algorithm>

DB_File::~DB_File() {
    Close();
}

bool DB_File::Open(const PL_FileSpec& path, const char* mode, bool readAhead) {
    std::FILE* file = path.OpenFile(mode);
    if (file == nullptr) return false;
    Close();
    // Before any input or output, as the C library requires; on failure the file keeps its
    // own buffer (harmless under the read-ahead, which reads whole buffers or more).
    if (readAhead)
        (void)std::setvbuf(file, nullptr, _IONBF, 0);
    else
        (void)std::setvbuf(file, m_buffer.data(), _IOFBF, m_buffer.size());
    m_file = file;
    m_path = path;
    m_readAhead = readAhead;
    return true;
}

bool DB_File::OpenForReading(const PL_FileSpec& path) {
    return Open(path, "rb", true);
}

bool DB_File::OpenForWriting(const PL_FileSpec& path) {
    return Open(path, "w+b", false);
}

bool DB_File::OpenForAppend(const PL_FileSpec& path) {
    return Open(path, "a+b", false);
}

void DB_File::Close() {
    if (m_file != nullptr) std::fclose(m_file);
    m_file = nullptr;
    m_readAhead = false;
    SetReadAhead(0, 0);
}

void DB_File::ReadPastBuffer(void* destination, std::size_t count) {
    if (m_file == nullptr) throw DB_Exception::FromKey("IDS_DB_ERROR_READING_FROM_FILE");
    auto* target = static_cast<char*>(destination);
    // What the read-ahead still holds first, then the rest from the file; a short read
    // consumes what there was, as the C library's does.
    const std::size_t held = m_readWindow.GetRemaining();
    m_readWindow.Consume(target, held);
    target += held;
    count -= held;
    SetReadAhead(0, 0);
    std::size_t read = 0;
    if (!m_readAhead || count >= kBufferBytes) {
        read = std::fread(target, 1, count, m_file);
    } else {
        const std::size_t filled = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
        read = std::min(filled, count);
        std::memcpy(target, m_buffer.data(), read);
        SetReadAhead(read, filled);
    }
    if (read == count) return;
    if (std::feof(m_file)) ThrowEndOfFile();
    throw DB_Exception::FromKey("IDS_DB_ERROR_READING_FROM_FILE");
}

void DB_File::DropReadAhead() const {
    if (m_file != nullptr && ReadAheadBytes() != 0) std::fseek(m_file, -static_cast<long>(ReadAheadBytes()), SEEK_CUR);
    SetReadAhead(0, 0);
}

void DB_File::Write(const void* source, std::size_t count) {
    if (count == 0) return;
    if (m_file == nullptr || std::fwrite(source, 1, count, m_file) != count)
        throw DB_Exception("Unable to write to file");
}

UT_String DB_File::GetName() const {
    return m_path.GetFileName(true);
}

void DB_File::Rewind() {
    SetReadAhead(0, 0);
    if (m_file != nullptr) std::rewind(m_file);
}

std::int32_t DB_File::Tell() const {
    return m_file != nullptr ? static_cast<std::int32_t>(std::ftell(m_file) - ReadAheadBytes()) : 0;
}

void DB_File::Seek(std::int32_t offset) {
    if (m_file == nullptr) return;
    // Within the read-ahead's bytes (those already read included) the file stays where it is.
    const std::int32_t read = m_readWindow.GetReadPosition();
    if (offset >= -read && offset <= ReadAheadBytes()) {
        SetReadAhead(static_cast<std::size_t>(read + offset), static_cast<std::size_t>(m_readWindow.GetSize()));
        return;
    }
    DropReadAhead();
    std::fseek(m_file, offset, SEEK_CUR);
}

std::int64_t DB_File::GetRemaining() const {
    if (m_file == nullptr) return 0;
    const long position = std::ftell(m_file);
    if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    // The reader stands before the read-ahead's unread bytes.
    const std::int64_t reader = std::int64_t{position} - ReadAheadBytes();
    return end < reader ? 0 : std::int64_t{end} - reader;
}

void DB_File::ThrowEndOfFile() {
    throw DB_Exception::FromKey("IDS_DB_READING_PAST_EOF");
}
