#pragma once
#include "color/CM_BaseColorObj.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_Assert.h"
#include "platform/UT_UniqueId.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

// A palette entry that holds one value per version id (a palette's flavour): the stop
// vector of a colour or the image of a texture. Versions are ordered as signed 64-bit ids,
// which fixes the order in which they are stored. An entry never loses its last version
// through EraseVersion.
//
// Stored form of the versions (files of version 55 on): an int32 count, then per version the
// id and its value. Older files hold an int32 current index, an int32 count and the values;
// value i goes under the id (high 0, low i) and the current index becomes the legacy current
// version. The name and id of the entry follow.
template <class Value>
class CM_ColorVersion : public CM_BaseColorObj {
public:
    using VersionMap = std::map<UT_UniqueId, Value>;
    static constexpr std::int32_t kVersionIdsVersion = 55;  // versions keyed by id from here on

    // The value under the version, inserted empty first when there is none.
    Value& GetOrCreateVersion(const UT_UniqueId& version) { return m_versions[version]; }
    [[nodiscard]] bool HasVersion(const UT_UniqueId& version) const { return m_versions.contains(version); }
    // The value under the version; null when there is none.
    [[nodiscard]] const Value* FindVersion(const UT_UniqueId& version) const {
        const auto found = m_versions.find(version);
        return found == m_versions.end() ? nullptr : &found->second;
    }
    [[nodiscard]] Value* FindVersion(const UT_UniqueId& version) {
        const auto found = m_versions.find(version);
        return found == m_versions.end() ? nullptr : &found->second;
    }
    void SetVersion(const UT_UniqueId& version, const Value& value) { m_versions[version] = value; }
    void AddVersionIfAbsent(const UT_UniqueId& version, const Value& value) { m_versions.try_emplace(version, value); }
    // The source version must exist.
    void CopyVersion(const UT_UniqueId& source, const UT_UniqueId& target) {
        const Value* value = FindVersion(source);
        if (!UT_ASSERT(value != nullptr)) return;
        const Value copy = *value;
        AddVersionIfAbsent(target, copy);
    }
    void KeepOnlyVersion(const UT_UniqueId& version) {
        const Value* value = FindVersion(version);
        if (!UT_ASSERT(value != nullptr)) return;
        Value copy = *value;
        m_versions.clear();
        m_versions.emplace(version, std::move(copy));
    }
    void MoveVersion(const UT_UniqueId& source, const UT_UniqueId& target) {
        const Value* value = FindVersion(source);
        if (!UT_ASSERT(value != nullptr)) return;
        if (source == target) return;
        const Value copy = *value;
        AddVersionIfAbsent(target, copy);
        EraseVersion(source);
    }
    // Erases the version only while at least two are held.
    void EraseVersion(const UT_UniqueId& version) {
        if (m_versions.size() < 2) return;
        m_versions.erase(version);
    }
    // Keeps the listed versions alone (each must exist).
    void RetainVersions(std::span<const UT_UniqueId> versions) {
        VersionMap kept;
        for (const UT_UniqueId& version : versions) {
            const Value* value = FindVersion(version);
            if (!UT_ASSERT(value != nullptr)) continue;
            kept.emplace(version, *value);
        }
        m_versions = std::move(kept);
    }
    void CopyVersionsFrom(const CM_ColorVersion& other) {
        if (&other != this) m_versions = other.m_versions;
    }
    void ClearVersions() { m_versions.clear(); }

    [[nodiscard]] const VersionMap& GetVersions() const noexcept { return m_versions; }
    [[nodiscard]] std::size_t GetVersionCount() const noexcept { return m_versions.size(); }
    [[nodiscard]] const UT_UniqueId& GetLegacyCurrentVersion() const noexcept { return m_legacyCurrentVersion; }

    // The versions, then the name and id. A refused read changes nothing.
    void Load(DB_Archive& archive) override {
        VersionMap versions;
        UT_UniqueId legacyCurrent = m_legacyCurrentVersion;
        if (archive.GetVersion() >= kVersionIdsVersion) {
            const std::size_t count = archive.ReadCount(kMinStoredVersionBytes);
            for (std::size_t i = 0; i < count; ++i) {
                const UT_UniqueId version = archive.ReadUniqueId();
                const std::int32_t readCount = archive.GetObjectTable().GetReadCount();
                Value value;
                LoadValue(archive, value);
                // A version stored twice keeps its first value. The shared objects that only
                // the dropped value read leave the archive's table before they die with it.
                if (!versions.try_emplace(version, std::move(value)).second) archive.ForgetObjectsReadSince(readCount);
            }
        } else {
            const std::int32_t currentIndex = archive.ReadInt32();
            const std::size_t count = archive.ReadCount(kMinStoredValueBytes);
            for (std::size_t i = 0; i < count; ++i) {
                Value value;
                LoadValue(archive, value);
                versions.insert_or_assign(UT_UniqueId(0, static_cast<std::uint32_t>(i)), std::move(value));
            }
            legacyCurrent = UT_UniqueId(0, static_cast<std::uint32_t>(currentIndex));
        }
        CM_BaseColorObj::Load(archive);
        m_versions = std::move(versions);
        m_legacyCurrentVersion = legacyCurrent;
    }
    // Writes the form that the archive's version reads, the own versions in id order.
    void Store(DB_Archive& archive) override { StoreInOrder(archive, {}, m_legacyCurrentVersion); }
    // Store for files older than 55, which hold the values by position: order names the
    // version stored at each position (empty: every version in id order; a version the entry
    // lacks stores its first value) and the position of current is stored as the current
    // index (0 when it is not among them). From 55 on both are ignored.
    virtual void StoreInOrder(DB_Archive& archive, std::span<const UT_UniqueId> order, const UT_UniqueId& current) {
        StoreVersions(archive, order, current);
        CM_BaseColorObj::Store(archive);
    }

protected:
    CM_ColorVersion() : m_legacyCurrentVersion(UT_UniqueId::New()) {}
    CM_ColorVersion(const UT_String& name, const UT_UniqueId& id, bool keepId)
        : CM_BaseColorObj(name, id, keepId), m_legacyCurrentVersion(UT_UniqueId::New()) {}

    virtual void LoadValue(DB_Archive& archive, Value& value) = 0;
    virtual void StoreValue(DB_Archive& archive, const Value& value) = 0;

    [[nodiscard]] VersionMap& GetVersionMap() noexcept { return m_versions; }

    // The versions part of StoreInOrder.
    void StoreVersions(DB_Archive& archive, std::span<const UT_UniqueId> order, const UT_UniqueId& current) {
        if (archive.GetVersion() >= kVersionIdsVersion) {
            archive.WriteInt32(static_cast<std::int32_t>(m_versions.size()));
            for (const auto& [version, value] : m_versions) {
                archive.WriteUniqueId(version);
                StoreValue(archive, value);
            }
            return;
        }
        std::vector<UT_UniqueId> positions(order.begin(), order.end());
        if (positions.empty())
            for (const auto& entry : m_versions) positions.push_back(entry.first);
        const auto currentAt = std::find(positions.begin(), positions.end(), current);
        archive.WriteInt32(currentAt == positions.end() ? 0 : static_cast<std::int32_t>(currentAt - positions.begin()));
        archive.WriteInt32(static_cast<std::int32_t>(positions.size()));
        for (const UT_UniqueId& version : positions) {
            const Value* value = FindVersion(version);
            if (value == nullptr && !m_versions.empty()) value = &m_versions.begin()->second;
            StoreValue(archive, value != nullptr ? *value : Value());
        }
    }

private:
    // The least a stored value takes: a colour's stop count or a texture's flag and reference.
    static constexpr std::size_t kMinStoredValueBytes = 3;
    static constexpr std::size_t kMinStoredVersionBytes = 8 + kMinStoredValueBytes;

    VersionMap m_versions;
    UT_UniqueId m_legacyCurrentVersion;
};
