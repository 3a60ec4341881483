#pragma once
#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_BufferFile.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_ObjectTable.h"
#include "persistence/DB_Stream.h"

#include "platform/UT_MaybeOwnedPtr.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <typeinfo>

class CM_PaletteList;
class CPersistentTypeBase;
class DB_File;

// The one reader and writer of typed values over a DB_Stream: the byte format of every file,
// undo snapshot, clipboard and drag payload. Values are little-endian and unpadded; see the
// .cpp for the encoding of strings, objects and shared references.
//
// Besides the bytes an archive carries what Load needs: the file-format version (58 unless
// the file header says otherwise), the copy-mode flag (memory copies versus files), a context
// (palette list and scene number) and the table of shared objects met so far. It lives for
// one save, load or copy; it owns only its object table, never the stream or the objects.
//
// Reads that the stream cannot satisfy throw the stream's DB_Exception. Counts announced by
// the data are checked against what the stream still holds before anything is allocated
// (ReadCount, CheckAvailable); damaged data throws the localised IDS_DB_UNEXPECTED_DATA
// followed by a blank and the stream's name.
//
// Memory streams are read and written without a virtual call per value: the archive keeps a
// typed pointer to a DB_MemFile or DB_BufferFile stream and uses their inline operations. A
// value written into a memory file's capacity costs one bounds check; growth, the stream's
// end and other streams go out of line.
class DB_Archive {
public:
    static constexpr std::int32_t kCurrentVersion = 58;
    static constexpr std::int32_t kFirstUtf16Version = 41;  // wide strings as UTF-16 units from here on
    static constexpr std::int32_t kUtf8Version = 31;        // the one version that stored UTF-8 bytes
    // Objects nested deeper than this (an object whose Load reads an object whose Load reads
    // one ...) count as damaged data: no document nests this deep, and a hostile stream would
    // otherwise run the reader out of stack.
    static constexpr int kMaxObjectNesting = 256;
    // The most bytes one WriteValues or ReadValues run may take.
    static constexpr std::size_t kMaxRunBytes = 128;
    // Announced counts are checked against the remaining length of a disk file only from this
    // size on (a smaller allocation costs less than the check); streams whose length cannot
    // be told accept announced counts up to kMaxUncheckedBytes.
    static constexpr std::uint64_t kFileCheckThreshold = 64 * 1024;
    static constexpr std::uint64_t kMaxUncheckedBytes = 256ull * 1024 * 1024;

    // No stream yet (Init binds one), file mode, version 58.
    DB_Archive() = default;
    DB_Archive(DB_Stream* stream, bool copyMode);
    // A second archive over the same data with its own, empty object table: the context is
    // copied; the stream, version and copy mode too when `other` has a stream (otherwise
    // none, 58 and false).
    DB_Archive(const DB_Archive& other);
    DB_Archive& operator=(const DB_Archive&) = delete;
    ~DB_Archive();

    // Binds this archive to another stream as if it were newly constructed.
    void Init(DB_Stream* stream, bool copyMode);

    [[nodiscard]] DB_Stream* GetStream() const noexcept { return m_stream; }
    [[nodiscard]] std::int32_t GetVersion() const noexcept { return m_version; }
    void SetVersion(std::int32_t version) noexcept { m_version = version; }
    [[nodiscard]] bool IsCopyMode() const noexcept { return m_copyMode; }
    [[nodiscard]] bool GetHeaderFlag() const noexcept { return m_headerFlag; }
    void SetHeaderFlag(bool flag) noexcept { m_headerFlag = flag; }

    // Replaces both context fields; returns the palette list set before, for restoring it.
    CM_PaletteList* SetContext(CM_PaletteList* paletteList, std::int32_t contextValue) noexcept;
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    [[nodiscard]] std::int32_t GetContextValue() const noexcept { return m_contextValue; }

    // The stream's name for messages; empty without a stream.
    [[nodiscard]] UT_String GetStreamName() const;
    // Rewinds the stream and starts a fresh object table.
    void Rewind();
    [[nodiscard]] DB_ObjectTable& GetObjectTable() noexcept { return m_objects; }

    // Stored image names and the files they came from, collected while bitmaps are written
    // in copy mode.
    void AddFileMapEntry(const UT_String& storedName, const UT_String& path);
    [[nodiscard]] std::map<UT_String, UT_String> GetFileMap() const { return m_fileMap; }

    // ---- Values. Each reader has a form that returns the value and one that fills a
    // variable and returns the archive, so that calls chain in field order.
    DB_Archive& WriteBool(bool value) { return Put<std::uint8_t>(value ? 1 : 0); }
    [[nodiscard]] bool ReadBool() { return Get<std::uint8_t>() != 0; }  // any non-zero byte is true
    DB_Archive& ReadBool(bool& value) { value = ReadBool(); return *this; }

    DB_Archive& WriteChar(char value) { return Put(value); }
    DB_Archive& WriteChar(unsigned char value) { return Put(value); }
    [[nodiscard]] char ReadChar() { return Get<char>(); }
    [[nodiscard]] unsigned char ReadUChar() { return Get<unsigned char>(); }
    DB_Archive& ReadChar(char& value) { value = Get<char>(); return *this; }
    DB_Archive& ReadChar(unsigned char& value) { value = Get<unsigned char>(); return *this; }

    DB_Archive& WriteInt16(std::int16_t value) { return Put(value); }
    DB_Archive& WriteUInt16(std::uint16_t value) { return Put(value); }
    [[nodiscard]] std::int16_t ReadInt16() { return Get<std::int16_t>(); }
    [[nodiscard]] std::uint16_t ReadUInt16() { return Get<std::uint16_t>(); }
    DB_Archive& ReadInt16(std::int16_t& value) { value = Get<std::int16_t>(); return *this; }
    DB_Archive& ReadUInt16(std::uint16_t& value) { value = Get<std::uint16_t>(); return *this; }

    DB_Archive& WriteInt32(std::int32_t value) { return Put(value); }
    DB_Archive& WriteUInt32(std::uint32_t value) { return Put(value); }
    [[nodiscard]] std::int32_t ReadInt32() { return Get<std::int32_t>(); }
    [[nodiscard]] std::uint32_t ReadUInt32() { return Get<std::uint32_t>(); }
    DB_Archive& ReadInt32(std::int32_t& value) { value = Get<std::int32_t>(); return *this; }
    DB_Archive& ReadUInt32(std::uint32_t& value) { value = Get<std::uint32_t>(); return *this; }
    DB_Archive& WriteInt(std::int32_t value) { return Put(value); }
    DB_Archive& ReadInt(std::int32_t& value) { value = Get<std::int32_t>(); return *this; }

    DB_Archive& WriteInt64(std::int64_t value) { return Put(value); }  // low 32-bit word first
    [[nodiscard]] std::int64_t ReadInt64() { return Get<std::int64_t>(); }
    DB_Archive& ReadInt64(std::int64_t& value) { value = Get<std::int64_t>(); return *this; }

    DB_Archive& WriteFloat(float value) { return Put(std::bit_cast<std::uint32_t>(value)); }
    [[nodiscard]] float ReadFloat() { return std::bit_cast<float>(Get<std::uint32_t>()); }
    DB_Archive& ReadFloat(float& value) { value = ReadFloat(); return *this; }

    DB_Archive& WriteDouble(double value) { return Put(std::bit_cast<std::uint64_t>(value)); }
    [[nodiscard]] double ReadDouble() { return std::bit_cast<double>(Get<std::uint64_t>()); }
    DB_Archive& ReadDouble(double& value) { value = ReadDouble(); return *this; }

    // A run of values in one step, for Store and Load functions that write or read several
    // fields in a row: bool, char, the 16-, 32- and 64-bit integers, float and double, each
    // as its own Write function stores it (a bool as one byte 0 or 1, a float or double as its
    // bits), so the bytes are the same as writing them one by one; into a memory file with
    // one bounds check and one position update. Reading takes the same types in the same
    // order, a bool true for any non-zero byte; past the end it throws as the single reads do.
    // Beyond the memory file's fast path the run goes to the stream as one block, through a
    // single call, so that the Store or Load function around the run keeps its values in
    // registers without saving any.
    template <class... T>
    DB_Archive& WriteValues(T... values) {
        constexpr std::size_t kBytes = (sizeof(BitsOf(values)) + ...);
        static_assert(kBytes <= kMaxRunBytes);
        std::uint8_t* to = nullptr;
        if (m_memFile->TryReserve(kBytes, to)) [[likely]] {
            ((DB_MemFile::StoreLittleEndian(to, BitsOf(values)), to += sizeof(BitsOf(values))), ...);
            return *this;
        }
        WriteRunSlow(BitsOf(values)...);
        return *this;
    }
    template <class... T>
    DB_Archive& ReadValues(T&... values) {
        constexpr std::size_t kBytes = (sizeof(BitsOf(values)) + ...);
        static_assert(kBytes <= kMaxRunBytes);
        const std::uint8_t* from = nullptr;
        if (!m_memFile->TryConsumeBytes(kBytes, from)) [[unlikely]] from = ReadRunSlow(kBytes);
        std::tuple<decltype(BitsOf(values))...> bits;
        std::apply(
            [&](auto&... each) {
                ((each = DB_MemFile::LoadLittleEndian<std::remove_reference_t<decltype(each)>>(from),
                  from += sizeof(each)),
                 ...);
            },
            bits);
        std::apply([&](const auto&... each) { ((values = FromBits<T>(each)), ...); }, bits);
        return *this;
    }

    DB_Archive& WriteUniqueId(const UT_UniqueId& id);
    [[nodiscard]] UT_UniqueId ReadUniqueId();
    DB_Archive& ReadUniqueId(UT_UniqueId& id) { id = ReadUniqueId(); return *this; }

    // Raw bytes; the count is wherever the caller keeps it.
    DB_Archive& WriteBytes(const void* source, std::size_t count) {
        if (!m_memFile->TryAppend(source, count)) [[unlikely]] WriteSlow(source, count);
        return *this;
    }
    DB_Archive& ReadBytes(void* destination, std::size_t count) {
        if (!m_memFile->TryConsume(destination, count)) [[unlikely]] ReadSlow(destination, count);
        return *this;
    }

    // The bytes of the text and its NUL (a null text is written as the NUL alone).
    DB_Archive& WriteCString(const char* text);
    // Bytes up to and including the first NUL, without a length limit: the stream's end is
    // the limit. The result is NUL-terminated.
    [[nodiscard]] std::unique_ptr<char[]> ReadCString();
    // At most `maximum` bytes, one at a time, into buffer: true once a NUL has been stored,
    // false when `maximum` bytes came without one (the buffer is then not terminated).
    [[nodiscard]] bool ReadCStringInto(char* buffer, std::size_t maximum);

    // Always written as an int32 count of UTF-16 units and the units. Read according to the
    // version: below 41 an int32 count of bytes, UTF-8 in version 31 and one character per
    // byte (0 to 255) in the others.
    // A short text into a memory file takes one bounds check and no call.
    DB_Archive& WriteString(const UT_String& text) {
        if constexpr (std::endian::native == std::endian::little) {
            const std::size_t bytes = text.size() * sizeof(char16_t);
            if (m_memFile->TryAppendShortRun(static_cast<std::uint32_t>(text.size()), text.data(), bytes)) [[likely]]
                return *this;
        }
        return WriteStringSlow(text);
    }
    [[nodiscard]] UT_String ReadString();
    // Empties `text` first; it is left empty when the read fails. A short text from a memory
    // file takes one bounds check for its count and one for its units, and no call when
    // `text` already has its length (a text read again into the same variable); resizing it
    // goes out of line.
    DB_Archive& ReadString(UT_String& text) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t count = 0;
            if (m_version >= kFirstUtf16Version) [[likely]] {
                if (const std::uint8_t* units = m_memFile->TryConsumeShortRun(sizeof(char16_t), count)) [[likely]] {
                    if (count != text.size()) ResizeText(text, count);
                    DB_MemFile::CopyShortRun(text.data(), units, count * sizeof(char16_t));
                    return *this;
                }
            }
        }
        return ReadStringSlow(text);
    }

    // ---- Objects.
    // Writes the class's type id and the object's Store; false, with nothing written, when
    // the object's exact class is not registered.
    bool WriteObject(CPersistentObjBase& object);
    // Reads a type id, which must be the one of the object's exact class, then Load.
    void ReadObjectInto(CPersistentObjBase& object);
    // Reads a type id and a new object of the class registered under it. An unknown id
    // throws unexpected data after ten more bytes have been read and dropped.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> ReadNewObject();
    // Reads a new object that must be a T (or derive from it): unexpected data otherwise.
    template <class T>
    [[nodiscard]] std::unique_ptr<T> ReadNewObjectOf() {
        std::unique_ptr<CPersistentObjBase> object = ReadNewObject();
        auto* typed = dynamic_cast<T*>(object.get());
        if (typed == nullptr) ThrowUnexpectedData();
        object.release();
        return std::unique_ptr<T>(typed);
    }

    // A shared reference: the object in full the first time this archive meets it (uint16 1
    // and the object), afterwards uint16 0 and its int32 index; null is uint16 0, int32 0.
    // False, with nothing written, when the object's class is not registered.
    // An object met before (null among them) takes no call.
    bool WriteSharedRef(CPersistentObjBase* object) {
        std::int32_t index = 0;
        if (object == nullptr || m_objects.TryFindObjectByItsIndex(*object, index)) {
            WriteValues(kKnownObjectFlag, index);
            return true;
        }
        return WriteNewSharedRef(object);
    }
    // The object of a shared reference, or null (also for an index this archive has not
    // read). The table never owns it: an object this reference brought in full comes owned,
    // for the reader to keep (in a UT_SharePtr, a tree, ...) or to discard (DiscardSharedRef);
    // one met before comes borrowed and stays with its first reader.
    // A reference to an object met before takes no call from a memory file.
    [[nodiscard]] UT_MaybeOwnedPtr<CPersistentObjBase> ReadSharedRef() {
        // The flag and the word after it in one read: a new object's type id, or the low half
        // of a known object's index.
        std::uint16_t flag = 0;
        std::uint16_t word = 0;
        ReadValues(flag, word);
        if (flag != kKnownObjectFlag) return ReadNewSharedRef(word);
        const std::uint32_t high = ReadUInt16();
        const auto index = static_cast<std::int32_t>(word | (high << 16));
        return UT_MaybeOwnedPtr<CPersistentObjBase>(m_objects.GetRead(index), false);
    }
    // What ReadSharedRefOf does with an object that the field cannot hold: throw unexpected
    // data, or give null as if the reference were null. The object is discarded either way.
    enum class ForeignRef { kRefuse, kDrop };
    // A shared reference for a field that holds only a T: that object, or null for a null
    // reference. An object of another class is discarded (DiscardSharedRef) before the
    // refusal, so a damaged stream leaks nothing.
    template <class T>
    [[nodiscard]] UT_MaybeOwnedPtr<T> ReadSharedRefOf(ForeignRef onForeign) {
        const std::int32_t readCountBefore = m_objects.GetReadCount();
        UT_MaybeOwnedPtr<CPersistentObjBase> object = ReadSharedRef();
        if (!object) return {};
        if (auto* typed = dynamic_cast<T*>(object.Get())) {
            const bool owns = object.Owns();
            (void)object.Release();
            return UT_MaybeOwnedPtr<T>(typed, owns);
        }
        DiscardSharedRef(std::move(object), readCountBefore);
        if (onForeign == ForeignRef::kRefuse) ThrowUnexpectedData();
        return {};
    }
    // Drops what the last ReadSharedRef gave, for a reader that does not take it;
    // readCountBefore is the table's read count before that call. An object the reference
    // brought in full leaves the table with every object read inside it
    // (ForgetObjectsReadSince) and is deleted, unless some holder already counts it (then it
    // stays theirs). An object met before stays with its first reader.
    void DiscardSharedRef(UT_MaybeOwnedPtr<CPersistentObjBase> object, std::int32_t readCountBefore);
    // Takes the shared objects read since the table's read count was readCount out of the
    // table, so that later references to them read null. A reader that drops an object it
    // read (a refused or superfluous one) calls this before destroying it: the shared
    // objects read inside it may die with it.
    void ForgetObjectsReadSince(std::int32_t readCount);

    // A bare type id of an object's class, without the object; false when it is unregistered.
    bool WriteTypeId(const CPersistentObjBase& object);
    [[nodiscard]] std::uint16_t ReadTypeId() { return ReadUInt16(); }

    // ---- Checks for counts that the data announces.
    // Reads an int32 count of items of at least `bytesPerItem` bytes each: a negative count is
    // unexpected data, one that the stream cannot hold throws the stream's end-of-data error.
    [[nodiscard]] std::size_t ReadCount(std::size_t bytesPerItem) {
        const std::int32_t count = ReadInt32();
        if (count < 0) ThrowUnexpectedData();
        const std::uint64_t bytes = static_cast<std::uint64_t>(count) * bytesPerItem;
        if (bytes > m_memFile->GetRemaining()) [[unlikely]] CheckAvailable(bytes);
        return static_cast<std::size_t>(count);
    }
    // Throws the stream's end-of-data error when the stream is known to hold fewer than
    // `byteCount` more bytes, and unexpected data for a count beyond kMaxUncheckedBytes on a
    // stream whose length cannot be told.
    void CheckAvailable(std::uint64_t byteCount);
    // The localised IDS_DB_UNEXPECTED_DATA, a blank and the stream's name.
    [[noreturn]] void ThrowUnexpectedData() const;
    // Throws DB_Exception with the localised text of `key` (for readers and writers that
    // cannot name the exception type themselves).
    [[noreturn]] static void ThrowError(const char* key);

private:
    template <class T>
    static T ToLittleEndian(T value) noexcept {
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
            auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
            std::reverse(bytes.begin(), bytes.end());
            return std::bit_cast<T>(bytes);
        } else {
            return value;
        }
    }
    // The unsigned bits each value travels as (see WriteValues) and the value back from them.
    template <class T>
    static auto BitsOf(T value) noexcept {
        if constexpr (std::is_same_v<T, bool>) return static_cast<std::uint8_t>(value ? 1 : 0);
        else if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(value);
        else if constexpr (std::is_same_v<T, double>) return std::bit_cast<std::uint64_t>(value);
        else {
            static_assert(std::is_integral_v<T> && sizeof(T) <= 8);
            return static_cast<std::make_unsigned_t<T>>(value);
        }
    }
    template <class T, class U>
    static T FromBits(U bits) noexcept {
        if constexpr (std::is_same_v<T, bool>) return bits != 0;
        else if constexpr (std::is_floating_point_v<T>) return std::bit_cast<T>(bits);
        else return static_cast<T>(bits);
    }

    // Integers only: floating-point values travel as their bits.
    template <class T>
    DB_Archive& Put(T value) {
        static_assert(std::is_integral_v<T>);
        const auto bits = static_cast<std::make_unsigned_t<T>>(value);
        if (!m_memFile->TryAppendLittleEndian(bits)) [[unlikely]] PutSlow(bits);
        return *this;
    }
    template <class T>
    T Get() {
        static_assert(std::is_integral_v<T>);
        std::make_unsigned_t<T> bits;
        if (!m_memFile->TryConsume(bits)) [[unlikely]] return static_cast<T>(GetSlow<std::make_unsigned_t<T>>());
        return static_cast<T>(ToLittleEndian(bits));
    }

    // Beyond the memory file's fast path: growing it, its end, or another stream. The value
    // is passed by value so that the fast path never takes the address of a local.
    template <class U>
    void PutSlow(U bits);
    template <class U>
    [[nodiscard]] U GetSlow();
    // A run of WriteValues beyond the memory file's fast path, as one block.
    template <class... U>
    [[gnu::noinline, gnu::cold]] void WriteRunSlow(U... bits) {
        std::array<std::uint8_t, (sizeof(U) + ...)> run;
        std::uint8_t* to = run.data();
        ((bits = ToLittleEndian(bits), std::memcpy(to, &bits, sizeof(U)), to += sizeof(U)), ...);
        WriteSlow(run.data(), run.size());
    }
    void WriteSlow(const void* source, std::size_t count);
    void ReadSlow(void* destination, std::size_t count);
    // A run of ReadValues beyond the memory file's fast path: its bytes read into m_runBytes,
    // which it returns. (A member rather than a local buffer, so that the inline reader keeps
    // no stack frame.)
    [[gnu::noinline, gnu::cold]] const std::uint8_t* ReadRunSlow(std::size_t count) {
        ReadSlow(m_runBytes.data(), count);
        return m_runBytes.data();
    }
    DB_Archive& WriteStringSlow(const UT_String& text);
    DB_Archive& ReadStringSlow(UT_String& text);
    // text.resize(count), or an empty text and the exception when that throws.
    [[gnu::noinline]] static void ResizeText(UT_String& text, std::size_t count);
    [[nodiscard]] bool HasMemFile() const noexcept { return m_onMemFile; }
    void BindStream(DB_Stream* stream);
    // The type id registered for the object's exact class; false when there is none. Objects
    // written in a row are mostly of one class: its type_info is compared by address here and
    // in full only out of line. (A plain flag rather than an optional: this is on the path of
    // every object written.)
    [[nodiscard]] bool FindTypeId(const CPersistentObjBase& object, std::uint16_t& id) {
        const std::type_info& cls = typeid(object);
        if (m_lastWrittenClass == &cls) [[likely]] {
            id = m_lastWrittenId;
            return true;
        }
        return LookUpTypeId(cls, id);
    }
    [[nodiscard]] bool LookUpTypeId(const std::type_info& cls, std::uint16_t& id);
    // The type registered under the id, or null; the last one found is kept at hand.
    [[nodiscard]] const CPersistentTypeBase* TypeOf(std::uint16_t typeId) {
        if (m_lastReadType != nullptr && m_lastReadId == typeId) [[likely]] return m_lastReadType;
        return LookUpType(typeId);
    }
    [[nodiscard]] const CPersistentTypeBase* LookUpType(std::uint16_t typeId);
    // The flags that open a shared reference.
    static constexpr std::uint16_t kKnownObjectFlag = 0;
    static constexpr std::uint16_t kNewObjectFlag = 1;
    // A shared reference to an object that its own index does not find in the table: by the
    // index the table finds otherwise, or else in full.
    bool WriteNewSharedRef(CPersistentObjBase* object);
    // The object of a shared reference that brings it in full, after its flag and type id.
    [[nodiscard]] UT_MaybeOwnedPtr<CPersistentObjBase> ReadNewSharedRef(std::uint16_t typeId);
    // A new object of the class registered under the type id, which has just been read.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> ReadNewObjectOfType(std::uint16_t typeId);
    void ReadNarrowString(std::size_t count, UT_String& text);

    // Counts the nesting of objects being read.
    class NestingGuard;

    // Stands in for the memory file when the stream is none: empty and without a buffer, so
    // that every value falls through to the slow path, which never changes it.
    static DB_MemFile s_noMemFile;

    DB_Stream* m_stream = nullptr;
    // The inline path's bytes, never null: m_stream when it is a memory file, a disk file's
    // read-ahead, or s_noMemFile.
    DB_MemFile* m_memFile = &s_noMemFile;
    bool m_onMemFile = false;               // m_stream is the memory file m_memFile
    DB_BufferFile* m_bufferFile = nullptr;  // m_stream when it is a buffer file
    DB_File* m_file = nullptr;              // m_stream when it is a disk file

    std::int32_t m_version = kCurrentVersion;
    bool m_copyMode = false;
    bool m_headerFlag = false;
    CM_PaletteList* m_paletteList = nullptr;
    std::int32_t m_contextValue = -1;
    DB_ObjectTable m_objects;
    std::map<UT_String, UT_String> m_fileMap;
    int m_nesting = 0;
    std::array<std::uint8_t, kMaxRunBytes> m_runBytes{};  // see ReadRunSlow

    // The last class looked up on each side (entries are never replaced once registered).
    const std::type_info* m_lastWrittenClass = nullptr;
    std::uint16_t m_lastWrittenId = 0;
    const CPersistentTypeBase* m_lastReadType = nullptr;
    std::uint16_t m_lastReadId = 0;
};
