/*
 * Backs a read-only stream with a byte buffer in memory; a negative size is stored as 0, so the
 * stream then has nothing to read.
 */
#include "persistence/DB_BufferFile.h"

#include "persistence/DB_Exception.h"

DB_BufferFile::~DB_BufferFile() = default;

void DB_BufferFile::SetBuffer(std::uint8_t* buffer, std::int32_t size, bool owns) {
    m_buffer.Reset(buffer, owns);
    m_size = size < 0 ? 0 : size;
}

void DB_BufferFile::Write(const void* /*source*/, std::size_t /*count*/) {}

UT_String DB_BufferFile::GetName() const {
    return u"<buffer file>";
}

void DB_BufferFile::ThrowEndOfFile() {
    throw DB_Exception("Read paste end of file");
}
