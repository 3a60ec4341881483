// The typed archive.
//
// Encoding (little-endian, nothing aligned or padded; values follow in the order written):
//   bool 1 byte (0/1 written, any non-zero read as true); char 1; int16 2; int32 4; int64 8;
//   float and double IEEE 754 in 4 and 8 bytes; C string: its bytes and a NUL;
//   wide string: int32 N and N UTF-16 units (before version 41: int32 N and N bytes, UTF-8
//   in version 31, one character per byte otherwise);
//   object: uint16 type id, then the fields its Store writes;
//   shared reference: uint16 1 and the object the first time, uint16 0 and the int32 index
//   of the object in the table afterwards; null is uint16 0 and int32 0.
//
// Both sides enter a shared object in the table only after its own fields, so an object
// that introduces other shared objects gets its index after them; writer and reader agree as
// long as every Load reads exactly what its Store wrote. Shared references must not form a
// cycle through an object's own Store: the scene model keeps shared content acyclic.
#include "persistence/DB_Archive.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_File.h"
#include "persistence/detail/decodeArchiveUtf8.h"

#include "platform/UT_ShareBase.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Bytes that an unknown type id is followed by in the files of old writers; the reader
// skips them before it reports the damage.
constexpr int kUnknownTypeSkip = 10;

}  // namespace

class DB_Archive::NestingGuard {
public:
    explicit NestingGuard(DB_Archive& archive) : m_archive(archive) {
        if (m_archive.m_nesting >= kMaxObjectNesting) m_archive.ThrowUnexpectedData();
        ++m_archive.m_nesting;
    }
    ~NestingGuard() { --m_archive.m_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    DB_Archive& m_archive;
};

// Constant-initialised: ready for archives that other static initialisers may build.
constinit DB_MemFile DB_Archive::s_noMemFile;

DB_Archive::DB_Archive(DB_Stream* stream, bool copyMode) {
    Init(stream, copyMode);
}

DB_Archive::DB_Archive(const DB_Archive& other)
    : m_paletteList(other.m_paletteList), m_contextValue(other.m_contextValue) {
    if (other.m_stream != nullptr) {
        BindStream(other.m_stream);
        m_version = other.m_version;
        m_copyMode = other.m_copyMode;
    }
}

DB_Archive::~DB_Archive() = default;

void DB_Archive::Init(DB_Stream* stream, bool copyMode) {
    BindStream(stream);
    m_version = kCurrentVersion;
    m_copyMode = copyMode;
    m_headerFlag = false;
    m_paletteList = nullptr;
    m_contextValue = -1;
    m_objects.Reset();
    m_fileMap.clear();
    m_nesting = 0;
}

void DB_Archive::BindStream(DB_Stream* stream) {
    m_stream = stream;
    // The memory streams' Read and Write are final, so their inline forms are exactly what
    // the virtual calls would do.
    m_memFile = dynamic_cast<DB_MemFile*>(stream);
    m_onMemFile = m_memFile != nullptr;
    m_bufferFile = dynamic_cast<DB_BufferFile*>(stream);
    m_file = dynamic_cast<DB_File*>(stream);
    // A disk file's read-ahead is read through the same inline path as a memory file.
    if (m_memFile == nullptr) m_memFile = m_file != nullptr ? &m_file->GetReadWindow() : &s_noMemFile;
}

CM_PaletteList* DB_Archive::SetContext(CM_PaletteList* paletteList, std::int32_t contextValue) noexcept {
    CM_PaletteList* previous = m_paletteList;
    m_paletteList = paletteList;
    m_contextValue = contextValue;
    return previous;
}

UT_String DB_Archive::GetStreamName() const {
    return m_stream != nullptr ? m_stream->GetName() : UT_String();
}

void DB_Archive::Rewind() {
    if (m_stream != nullptr) m_stream->Rewind();
    m_objects.Reset();
}

void DB_Archive::AddFileMapEntry(const UT_String& storedName, const UT_String& path) {
    m_fileMap[storedName] = path;
}

void DB_Archive::ThrowUnexpectedData() const {
    throw DB_Exception::FromKey("IDS_DB_UNEXPECTED_DATA", u" " + GetStreamName());
}

void DB_Archive::ThrowError(const char* key) {
    throw DB_Exception::FromKey(key);
}

// ---- Bytes

template <class U>
void DB_Archive::PutSlow(U bits) {
    bits = ToLittleEndian(bits);
    WriteSlow(&bits, sizeof bits);
}

template <class U>
U DB_Archive::GetSlow() {
    U bits;
    ReadSlow(&bits, sizeof bits);
    return ToLittleEndian(bits);
}

template void DB_Archive::PutSlow(std::uint8_t);
template void DB_Archive::PutSlow(std::uint16_t);
template void DB_Archive::PutSlow(std::uint32_t);
template void DB_Archive::PutSlow(std::uint64_t);
template std::uint8_t DB_Archive::GetSlow();
template std::uint16_t DB_Archive::GetSlow();
template std::uint32_t DB_Archive::GetSlow();
template std::uint64_t DB_Archive::GetSlow();

void DB_Archive::WriteSlow(const void* source, std::size_t count) {
    if (HasMemFile()) {
        m_memFile->Append(source, count);  // grows the buffer
        return;
    }
    if (m_stream == nullptr) throw DB_Exception("No stream to write to");
    m_stream->Write(source, count);
}

void DB_Archive::ReadSlow(void* destination, std::size_t count) {
    if (HasMemFile()) {
        m_memFile->Consume(destination, count);  // throws at the end of the data
        return;
    }
    if (m_bufferFile != nullptr) {
        m_bufferFile->Consume(destination, count);
        return;
    }
    if (m_file != nullptr) {
        m_file->Consume(destination, count);
        return;
    }
    if (m_stream == nullptr) throw DB_Exception("No stream to read from");
    m_stream->Read(destination, count);
}

void DB_Archive::CheckAvailable(std::uint64_t byteCount) {
    if (HasMemFile()) {
        if (byteCount > m_memFile->GetRemaining()) DB_MemFile::ThrowEndOfFile();
        return;
    }
    if (m_bufferFile != nullptr) {
        if (byteCount > m_bufferFile->GetRemaining()) DB_BufferFile::ThrowEndOfFile();
        return;
    }
    if (m_file != nullptr) {
        if (byteCount < kFileCheckThreshold) return;
        const std::int64_t remaining = m_file->GetRemaining();
        if (remaining >= 0) {
            if (byteCount > static_cast<std::uint64_t>(remaining)) DB_File::ThrowEndOfFile();
            return;
        }
    }
    if (byteCount > kMaxUncheckedBytes) ThrowUnexpectedData();
}

// ---- Texts

DB_Archive& DB_Archive::WriteUniqueId(const UT_UniqueId& id) {
    return WriteValues(id.GetLowWord(), id.GetHighWord());
}

UT_UniqueId DB_Archive::ReadUniqueId() {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    ReadValues(low, high);
    return UT_UniqueId(high, low);
}

DB_Archive& DB_Archive::WriteCString(const char* text) {
    if (text == nullptr) return WriteChar('\0');
    return WriteBytes(text, std::strlen(text) + 1);
}

std::unique_ptr<char[]> DB_Archive::ReadCString() {
    std::string text;
    for (char c = ReadChar(); c != '\0'; c = ReadChar()) text.push_back(c);
    auto result = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(result.get(), text.c_str(), text.size() + 1);
    return result;
}

bool DB_Archive::ReadCStringInto(char* buffer, std::size_t maximum) {
    for (std::size_t i = 0; i < maximum; ++i) {
        buffer[i] = ReadChar();
        if (buffer[i] == '\0') return true;
    }
    return false;
}

DB_Archive& DB_Archive::WriteStringSlow(const UT_String& text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("DB_Archive::WriteString: text too long for the archive");
    WriteInt32(static_cast<std::int32_t>(text.size()));
    if constexpr (std::endian::native == std::endian::little) {
        WriteBytes(text.data(), text.size() * sizeof(char16_t));
    } else {
        for (const char16_t unit : text) WriteUInt16(unit);
    }
    return *this;
}

UT_String DB_Archive::ReadString() {
    UT_String text;
    ReadString(text);
    return text;
}

void DB_Archive::ResizeText(UT_String& text, std::size_t count) {
    try {
        text.resize(count);
    } catch (...) {
        text.clear();
        throw;
    }
}

DB_Archive& DB_Archive::ReadStringSlow(UT_String& text) {
    text.clear();
    try {
        if (m_version >= kFirstUtf16Version) {
            const std::size_t count = ReadCount(sizeof(char16_t));
            if (count == 0) return *this;
            text.resize(count);
            ReadBytes(text.data(), count * sizeof(char16_t));
            if constexpr (std::endian::native == std::endian::big)
                for (char16_t& unit : text) unit = ToLittleEndian(unit);
        } else {
            ReadNarrowString(ReadCount(1), text);
        }
    } catch (...) {
        text.clear();
        throw;
    }
    return *this;
}

void DB_Archive::ReadNarrowString(std::size_t count, UT_String& text) {
    if (count == 0) return;
    std::vector<std::uint8_t> bytes(count);
    ReadBytes(bytes.data(), count);
    if (m_version == kUtf8Version) {
        decodeArchiveUtf8(bytes.data(), count, text);
    } else {
        text.assign(bytes.begin(), bytes.end());  // one character per byte, 0 to 255
    }
}

// ---- Objects

bool DB_Archive::LookUpTypeId(const std::type_info& cls, std::uint16_t& id) {
    if (m_lastWrittenClass == nullptr || *m_lastWrittenClass != cls) {
        const std::optional<std::uint16_t> found = FindPersistentTypeId(cls);
        if (!found) return false;
        m_lastWrittenClass = &cls;
        m_lastWrittenId = *found;
    }
    id = m_lastWrittenId;
    return true;
}

const CPersistentTypeBase* DB_Archive::LookUpType(std::uint16_t typeId) {
    const CPersistentTypeBase* type = FindPersistentType(typeId);
    if (type != nullptr) {
        m_lastReadType = type;
        m_lastReadId = typeId;
    }
    return type;
}

bool DB_Archive::WriteObject(CPersistentObjBase& object) {
    std::uint16_t id = 0;
    if (!FindTypeId(object, id)) return false;
    WriteUInt16(id);
    object.Store(*this);
    return true;
}

bool DB_Archive::WriteTypeId(const CPersistentObjBase& object) {
    std::uint16_t id = 0;
    if (!FindTypeId(object, id)) return false;
    WriteUInt16(id);
    return true;
}

void DB_Archive::ReadObjectInto(CPersistentObjBase& object) {
    const NestingGuard nesting(*this);
    const std::uint16_t id = ReadUInt16();
    std::uint16_t expected = 0;
    if (!FindTypeId(object, expected) || expected != id) ThrowUnexpectedData();
    object.Load(*this);
}

// Inline in its two callers below: a shared reference's new object then takes one call less.
[[gnu::always_inline]] inline std::unique_ptr<CPersistentObjBase> DB_Archive::ReadNewObjectOfType(std::uint16_t id) {
    const NestingGuard nesting(*this);
    const CPersistentTypeBase* type = TypeOf(id);
    if (type == nullptr) {
        for (int i = 0; i < kUnknownTypeSkip; ++i) (void)ReadChar();
        ThrowUnexpectedData();
    }
    std::unique_ptr<CPersistentObjBase> object = type->Create();
    object->Load(*this);  // a throwing Load destroys the half-read object on the way out
    return object;
}

std::unique_ptr<CPersistentObjBase> DB_Archive::ReadNewObject() {
    return ReadNewObjectOfType(ReadUInt16());
}

bool DB_Archive::WriteNewSharedRef(CPersistentObjBase* object) {
    std::int32_t index = 0;
    if (m_objects.TryFindObjectOtherwise(*object, index)) {
        WriteValues(kKnownObjectFlag, index);
        return true;
    }
    // Checked before the flag, so that an unregistered object leaves no half reference.
    std::uint16_t id = 0;
    if (!FindTypeId(*object, id)) return false;
    WriteValues(kNewObjectFlag, id);
    object->Store(*this);
    m_objects.AddObject(*object);
    return true;
}

UT_MaybeOwnedPtr<CPersistentObjBase> DB_Archive::ReadNewSharedRef(std::uint16_t typeId) {
    std::unique_ptr<CPersistentObjBase> object = ReadNewObjectOfType(typeId);
    m_objects.AppendRead(object.get());
    return UT_MaybeOwnedPtr<CPersistentObjBase>(object.release(), true);
}

void DB_Archive::DiscardSharedRef(UT_MaybeOwnedPtr<CPersistentObjBase> object, std::int32_t readCountBefore) {
    // A reference to an object met before appends nothing to the table and owns nothing.
    if (!object.Owns() || m_objects.GetReadCount() <= readCountBefore) return;
    ForgetObjectsReadSince(readCountBefore);
    const auto* shared = dynamic_cast<const UT_ShareBase*>(object.Get());
    if (shared != nullptr && shared->GetReferenceCount() > 0) (void)object.Release();  // a holder counts it: theirs
}

void DB_Archive::ForgetObjectsReadSince(std::int32_t readCount) {
    for (std::int32_t index = std::max(readCount, 1); index < m_objects.GetReadCount(); ++index)
        (void)m_objects.SetRead(index, nullptr);
}
