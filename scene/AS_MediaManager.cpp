#include "scene/AS_MediaManager.h"

#include "scene/TB_Node.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>

namespace {
// The smallest stored shared reference: a uint16 flag and a uint16 type id (or an int32 index).
constexpr std::size_t kMinSharedRefBytes = 4;
constexpr std::int32_t kOldVersionA = 30;  // the stream versions that named media by path
constexpr std::int32_t kOldVersionB = 31;
}  // namespace

AS_MediaManager::~AS_MediaManager() {
    m_media.clear();
}

void AS_MediaManager::Add(AS_MediaObj* media) {
    if (media == nullptr) return;
    m_media.emplace_back(media);
    NotifyObservers(nullptr, AS_MediaManagerUpdateData{AS_MediaManagerUpdateData::kAdded, media});
}

AS_MediaObj* AS_MediaManager::GetOrCreateForTemplate(TB_Node& node) {
    if (AS_MediaObj* existing = FindByKey(node.GetId())) return existing;
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(&node, TakeNextNumber()));
    Add(media.Get());
    return media.Get();
}

AS_MediaObj* AS_MediaManager::GetOrCreateCopy(const AS_MediaObj& other) {
    if (AS_MediaObj* existing = FindByKey(other.GetMediaId())) return existing;
    const UT_SharePtr<AS_MediaObj> media(new AS_MediaObj(other));
    if (TB_Node* node = m_nodes.FindNode(media->GetMediaId())) media->SetLibraryNode(node);
    Add(media.Get());
    return media.Get();
}

AS_MediaObj* AS_MediaManager::FindById(std::int32_t number) const {
    for (const UT_SharePtr<AS_MediaObj>& media : m_media)
        if (media->GetNumber() == number) return media.Get();
    return nullptr;
}

AS_MediaObj* AS_MediaManager::FindByKey(const UT_UniqueId& key) const {
    for (const UT_SharePtr<AS_MediaObj>& media : m_media)
        if (media->GetMediaId() == key) return media.Get();
    return nullptr;
}

TB_Node* AS_MediaManager::FindTemplateNode(const UT_UniqueId& id) const {
    return m_nodes.FindNode(id);
}

bool AS_MediaManager::RegisterTemplateNode(TB_Node* node) {
    if (node == nullptr) return false;
    const bool inserted = m_nodes.AddNode(node);
    // Only the registered node of an identifier binds media objects.
    if (node->IsTemplate() && m_nodes.FindNode(node->GetId()) == node) {
        for (const UT_SharePtr<AS_MediaObj>& media : m_media)
            if (media->GetMediaId() == node->GetId()) media->SetLibraryNode(node);
    }
    return inserted;
}

TB_Node* AS_MediaManager::UnregisterTemplateNode(const UT_UniqueId& id) {
    if (AS_MediaObj* media = FindByKey(id)) {
        media->ClearLibraryBinding();
        NotifyObservers(nullptr, AS_MediaManagerUpdateData{AS_MediaManagerUpdateData::kUnbound, media});
    }
    return m_nodes.TakeNode(id);
}

void AS_MediaManager::Remove(AS_MediaObj* media) {
    const auto found = std::find_if(m_media.begin(), m_media.end(),
                                    [media](const UT_SharePtr<AS_MediaObj>& held) { return held.Get() == media; });
    if (found != m_media.end() && IsPurgeable(*media) && !IsDropping(media)) Drop(media);
}

void AS_MediaManager::Purge() {
    // Positions are re-checked after every notification: observers may change the list.
    for (std::size_t i = 0; i < m_media.size();) {
        AS_MediaObj* media = m_media[i].Get();
        if (!IsPurgeable(*media) || IsDropping(media)) {
            ++i;
            continue;
        }
        Drop(media);
    }
}

bool AS_MediaManager::IsPurgeable(const AS_MediaObj& media) const noexcept {
    return media.GetReferenceCount() == 1 && !media.IsKept();
}

bool AS_MediaManager::IsDropping(const AS_MediaObj* media) const {
    return std::find(m_dropping.begin(), m_dropping.end(), media) != m_dropping.end();
}

void AS_MediaManager::Drop(AS_MediaObj* media) {
    // An observer that removes the object again while it hears of its removal changes nothing.
    m_dropping.push_back(media);
    struct Unmark {
        std::vector<AS_MediaObj*>& dropping;
        ~Unmark() { dropping.pop_back(); }
    } unmark{m_dropping};
    NotifyObservers(nullptr, AS_MediaManagerUpdateData{AS_MediaManagerUpdateData::kRemoved, media});
    const auto found = std::find_if(m_media.begin(), m_media.end(),
                                    [media](const UT_SharePtr<AS_MediaObj>& held) { return held.Get() == media; });
    if (found != m_media.end()) m_media.erase(found);
}

void AS_MediaManager::Store(DB_Archive& archive) {
    Purge();
    archive.WriteInt32(static_cast<std::int32_t>(m_media.size()));
    for (const UT_SharePtr<AS_MediaObj>& media : m_media)
        if (!archive.WriteSharedRef(media.Get())) throw DB_Exception("AS_MediaObj is not a registered persistent type");
}

void AS_MediaManager::Load(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kMinSharedRefBytes);
    MediaList loaded;
    for (std::size_t i = 0; i < count; ++i) {
        UT_SharePtr<AS_MediaObj> media;
        ReadMediaRef(archive, media);
        if (media) loaded.push_back(std::move(media));
    }
    const std::size_t first = m_media.size();
    m_media.insert(m_media.end(), loaded.begin(), loaded.end());
    const bool oldFile = IsOldFile(archive);
    for (std::size_t i = first; i < m_media.size(); ++i) Relink(*m_media[i], oldFile);
}

void AS_MediaManager::AddAndRelink(DB_Archive& archive, AS_MediaObj* media) {
    if (media == nullptr) return;
    Relink(*media, IsOldFile(archive));
    Add(media);
}

void AS_MediaManager::ReadMediaRef(DB_Archive& archive, UT_SharePtr<AS_MediaObj>& ref) {
    ref.Reset(archive.ReadSharedRefOf<AS_MediaObj>(DB_Archive::ForeignRef::kDrop).Release());  // counted from here on
}

void AS_MediaManager::Relink(AS_MediaObj& media, bool oldFile) {
    if (media.GetNumber() == AS_MediaObj::kNoNumber) media.SetNumber(TakeNextNumber());
    if (oldFile) {
        if (const TB_Node* node = m_nodes.FindNodeByPath(media.GetLibraryPath(), media.IsLocalBank()))
            media.SetMediaId(node->GetId());
    }
    if (TB_Node* node = m_nodes.FindNode(media.GetMediaId())) media.SetLibraryNode(node);
}

std::int32_t AS_MediaManager::TakeNextNumber() {
    // Media read from memory copies bring their numbers: never hand one out twice.
    while (FindById(m_nextNumber) != nullptr) --m_nextNumber;
    return m_nextNumber--;
}

bool AS_MediaManager::IsOldFile(const DB_Archive& archive) noexcept {
    return archive.GetVersion() == kOldVersionA || archive.GetVersion() == kOldVersionB;
}
