#include "scene/AS_CommonLevel.h"

#include "persistence/DB_Archive.h"
#include "platform/UT_StringUtils.h"

namespace {

constexpr std::int32_t kContentIdVersion = 32;

}  // namespace

AS_CommonLevel::~AS_CommonLevel() = default;

void AS_CommonLevel::Load(DB_Archive& archive) {
    UT_String name = UT_WithoutControlCharacters(archive.ReadString());
    const std::int32_t counter = archive.ReadInt32();
    const std::int32_t id = archive.ReadInt32();
    m_name = std::move(name);
    m_cloneCounter = counter;
    if (archive.GetVersion() >= kContentIdVersion) m_contentId = id;
}

void AS_CommonLevel::Store(DB_Archive& archive) {
    archive.WriteString(m_name);
    archive.WriteUInt32(static_cast<std::uint32_t>(m_cloneCounter));
    archive.WriteInt32(m_contentId);
}

void AS_CommonLevel::StoreCommonFields(DB_Archive& archive) { AS_CommonLevel::Store(archive); }

void AS_CommonLevel::SkipCommonFields(DB_Archive& archive) {
    (void)archive.ReadString();
    (void)archive.ReadInt32();
    (void)archive.ReadInt32();
}

int AS_CommonLevel::SetName(const UT_String& name) {
    m_name = name;
    return 0;
}

void AS_CommonLevel::MarkSaved(int /*flag*/) {}
