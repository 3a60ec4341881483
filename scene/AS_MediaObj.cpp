#include "scene/AS_MediaObj.h"

#include "scene/AS_CellIterator.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_CatalogNode.h"

#include "persistence/DB_Archive.h"

#include <algorithm>

namespace {
constexpr std::int32_t kFirstVersionWithKey = 32;  // versions 30 and 31 name the media by path
}  // namespace

AS_MediaObj::AS_MediaObj() = default;

AS_MediaObj::AS_MediaObj(TB_CatalogNode* node, std::int32_t number) : m_number(number), m_node(node) {
    if (node != nullptr) m_mediaId = node->GetId();
}

AS_MediaObj::AS_MediaObj(const AS_MediaObj& other)
    : CPersistentObjBase(other),
      UT_ShareBase(other),
      m_localBank(other.m_localBank),
      m_number(other.m_number),
      m_mediaId(other.m_mediaId),
      m_path(other.m_path),
      m_node(other.m_node) {}

AS_MediaObj::~AS_MediaObj() = default;

void AS_MediaObj::Store(DB_Archive& archive) {
    archive.WriteUniqueId(m_mediaId);
    archive.WriteString(m_path);
    if (archive.IsCopyMode()) archive.WriteInt32(m_number);
}

void AS_MediaObj::Load(DB_Archive& archive) {
    if (archive.GetVersion() < kFirstVersionWithKey) {
        const bool localBank = archive.ReadBool();
        UT_String path = archive.ReadString();
        std::replace(path.begin(), path.end(), u'\\', u'/');
        { [[maybe_unused]] auto descriptor = archive.ReadNewObject(); }  // the old file descriptor is not needed
        m_localBank = localBank;
        m_path = std::move(path);
        return;
    }
    const UT_UniqueId id = archive.ReadUniqueId();
    UT_String path = archive.ReadString();
    const std::int32_t number = archive.IsCopyMode() ? archive.ReadInt32() : m_number;
    m_mediaId = id;
    m_path = std::move(path);
    m_number = number;
}

void AS_MediaObj::SetLibraryPath(const UT_String& path, bool localBank) {
    m_path = path;
    m_localBank = localBank;
}

void AS_MediaObj::ClearLibraryBinding() noexcept {
    m_node = nullptr;
    m_localBank = false;
    m_scene.reset();
    m_frameCount = -1;
}

UT_String AS_MediaObj::GetName() const {
    if (m_node != nullptr) return m_node->GetName();
    const std::size_t slash = m_path.rfind(u'/');
    return slash == UT_String::npos ? m_path : m_path.substr(slash + 1);
}

bool AS_MediaObj::ResetCellIterator(AS_CellIterator& cells) const {
    if (m_scene == nullptr) return false;
    cells.SetScene(m_scene.get(), m_scene->GetCompositionOrder());
    return true;
}

CM_PaletteList* AS_MediaObj::GetPaletteList() const noexcept {
    return m_scene != nullptr ? m_scene->GetPaletteList() : nullptr;
}

void AS_MediaObj::SetScene(std::unique_ptr<CDopeSheetObj> scene) {
    m_scene = std::move(scene);
    m_frameCount = -1;
}

std::int32_t AS_MediaObj::GetFrameCount() const {
    if (m_frameCount >= 0) return m_frameCount;
    if (!m_scene) return 0;
    constexpr std::int32_t kFramesOfEmptyScene = 2;
    std::int32_t count = kFramesOfEmptyScene;
    bool anyLevel = false;
    for (std::int32_t i = 0; i < m_scene->GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = m_scene->GetEntry(i);
        if (entry.removed || !entry.level) continue;
        const std::int32_t frames = entry.level->GetLastExposedFrame() + 1;
        count = anyLevel ? std::max(count, frames) : frames;
        anyLevel = true;
    }
    m_frameCount = count;
    return count;
}
