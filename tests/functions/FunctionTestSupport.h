#pragma once
#include "functions/CFunctionBase.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/PR_Preferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// A frame and a value of a key, for building functions in tests.
struct TestKey {
    double frame;
    double value;
    bool hold = false;
};

// Adds the keys in order, straight (linear) unless told; hold flags set afterwards so that an
// interpolation function's all-or-nothing hold rule does not interfere.
template <class F>
void AddKeys(F& function, const std::vector<TestKey>& keys, bool linear = true) {
    for (const TestKey& k : keys) function.AddKey(linear, false, k.frame, k.value, false);
    for (const TestKey& k : keys)
        if (k.hold) function.EditKey(function.GetKeyIndexAt(k.frame), [](CFunctionPoint& key) { key.SetHold(true); });
}

inline std::vector<double> Frames(const CFunctionBase& function) {
    std::vector<double> frames;
    for (const auto& key : function.GetKeys()) frames.push_back(key->GetFrame());
    return frames;
}

inline std::vector<double> Values(const CFunctionBase& function) {
    std::vector<double> values;
    for (const auto& key : function.GetKeys()) values.push_back(key->GetValue());
    return values;
}

inline std::vector<int> Indices(const CFunctionBase& function) {
    std::vector<int> indices;
    for (const auto& key : function.GetKeys()) indices.push_back(key->GetIndex());
    return indices;
}

// The bytes of a memory file.
inline std::vector<std::uint8_t> BytesOf(const DB_MemFile& file) {
    return {file.GetData(), file.GetData() + file.GetSize()};
}

// Little-endian writer for hand-made streams.
class ByteWriter {
public:
    ByteWriter& Int16(std::int16_t v) { return Put(&v, 2); }
    ByteWriter& Int32(std::int32_t v) { return Put(&v, 4); }
    ByteWriter& Float(float v) { return Put(&v, 4); }
    ByteWriter& Byte(std::uint8_t v) { return Put(&v, 1); }
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    ByteWriter& Put(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

inline std::vector<std::uint8_t> StoredBytes(CFunctionBase& function) {
    DB_MemFile file;
    DB_Archive archive(&file, false);
    function.Store(archive);
    return BytesOf(file);
}

// The stored bytes of any persistent object.
template <class T>
std::vector<std::uint8_t> StoredBytesOf(T& object) {
    DB_MemFile file;
    DB_Archive archive(&file, false);
    object.Store(archive);
    return BytesOf(file);
}

// Loads any persistent object from bytes read as the given file-format version.
template <class T>
void LoadFrom(T& object, const std::vector<std::uint8_t>& bytes, std::int32_t version) {
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    file.Rewind();
    DB_Archive archive(&file, false);
    archive.SetVersion(version);
    object.Load(archive);
}

// Sets the "Scene" preferences the functions read, and forgets them afterwards.
class ScenePreferences {
public:
    ScenePreferences(bool constantKeys, bool linearSplines) {
        PR_Preferences::Instance().SetCreateConstantKeyFrame(constantKeys);
        PR_Preferences::Instance().SetUseLinearSpline(linearSplines);
    }
    ~ScenePreferences() { PR_Preferences::Instance().Reset(); }
    ScenePreferences(const ScenePreferences&) = delete;
    ScenePreferences& operator=(const ScenePreferences&) = delete;
};
