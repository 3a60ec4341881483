#include "persistence/DB_File.h"

#include "persistence/DB_Exception.h"

DB_File::~DB_File() {
    Close();
}

bool DB_File::Open(const PL_FileSpec& path, const char* mode) {
    std::FILE* file = path.OpenFile(mode);
    if (file == nullptr) return false;
    Close();
    // Before any input or output, as the C library requires; on failure the file keeps its
    // own buffer.
    (void)std::setvbuf(file, m_buffer.data(), _IOFBF, m_buffer.size());
    m_file = file;
    m_path = path;
    return true;
}

bool DB_File::OpenForReading(const PL_FileSpec& path) {
    return Open(path, "rb");
}

bool DB_File::OpenForWriting(const PL_FileSpec& path) {
    return Open(path, "w+b");
}

bool DB_File::OpenForAppend(const PL_FileSpec& path) {
    return Open(path, "a+b");
}

void DB_File::Close() {
    if (m_file != nullptr) std::fclose(m_file);
    m_file = nullptr;
}

void DB_File::Read(void* destination, std::size_t count) {
    if (count == 0) return;
    if (m_file == nullptr) throw DB_Exception::FromKey("IDS_DB_ERROR_READING_FROM_FILE");
    if (std::fread(destination, 1, count, m_file) == count) return;
    if (std::feof(m_file)) ThrowEndOfFile();
    throw DB_Exception::FromKey("IDS_DB_ERROR_READING_FROM_FILE");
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
    if (m_file != nullptr) std::rewind(m_file);
}

std::int32_t DB_File::Tell() const {
    return m_file != nullptr ? static_cast<std::int32_t>(std::ftell(m_file)) : 0;
}

void DB_File::Seek(std::int32_t offset) {
    if (m_file != nullptr) std::fseek(m_file, offset, SEEK_CUR);
}

std::int64_t DB_File::GetRemaining() const {
    if (m_file == nullptr) return 0;
    const long position = std::ftell(m_file);
    if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    return end < position ? 0 : std::int64_t{end} - position;
}

void DB_File::ThrowEndOfFile() {
    throw DB_Exception::FromKey("IDS_DB_READING_PAST_EOF");
}
