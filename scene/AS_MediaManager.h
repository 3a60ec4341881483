#pragma once
#include "scene/AS_MediaManagerObserverInterface.h"
#include "scene/AS_MediaManagerUpdateData.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_NodeRegistry.h"
#include "platform/OB_Observable.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <vector>

class DB_Archive;
class TB_Node;

// The media objects of one project, owned by the project object: a list saved with the
// project (one counted reference each), the numbers handed to new media objects (counting
// down from 2147483647, never one in use), and the library's template nodes known to the
// project, to which media objects are bound by key. Media objects that only the manager
// holds, and that are not marked kept, leave at the next store (or Remove / Purge); its
// observers hear of additions, removals (before they happen) and lost nodes.
class AS_MediaManager : public OB_Observable<AS_MediaManagerObserverInterface, AS_MediaManagerUpdateData> {
public:
    static constexpr std::int32_t kFirstMediaNumber = 2147483647;
    using MediaList = std::vector<UT_SharePtr<AS_MediaObj>>;

    AS_MediaManager() = default;
    AS_MediaManager(const AS_MediaManager&) = delete;
    AS_MediaManager& operator=(const AS_MediaManager&) = delete;
    // Releases the media objects and forgets the nodes, telling nobody.
    ~AS_MediaManager() override;

    // Appends a reference (no check for duplicates) and tells the observers.
    void Add(AS_MediaObj* media);
    // The media object standing for the node, made (with a new number) when there is none.
    AS_MediaObj* GetOrCreateForTemplate(TB_Node& node);
    // The media object with the other's key; otherwise a copy of it is added, bound to the
    // registered node of that key when there is one.
    AS_MediaObj* GetOrCreateCopy(const AS_MediaObj& media);
    [[nodiscard]] AS_MediaObj* FindById(std::int32_t number) const;      // null when absent
    [[nodiscard]] AS_MediaObj* FindByKey(const UT_UniqueId& key) const;  // null when absent
    [[nodiscard]] TB_Node* FindTemplateNode(const UT_UniqueId& id) const;
    // Registers the node under its identifier (false when the identifier is taken); a
    // registered template node becomes the node of every media object with its key.
    bool RegisterTemplateNode(TB_Node* node);
    // The first media object with that key loses its library binding (observers told), then
    // the node leaves the registry and is returned (null when it was not registered).
    TB_Node* UnregisterTemplateNode(const UT_UniqueId& id);
    // Drops the media object when only the manager holds it and it is not kept.
    void Remove(AS_MediaObj* media);
    // Remove for every media object, in list order.
    void Purge();

    [[nodiscard]] const MediaList& GetMediaList() const noexcept { return m_media; }
    [[nodiscard]] MediaList::const_iterator MediaBegin() const noexcept { return m_media.begin(); }
    [[nodiscard]] MediaList::const_iterator MediaEnd() const noexcept { return m_media.end(); }

    // Purges, then writes the count and each media object as a shared reference.
    void Store(DB_Archive& archive);
    // Reads the count and the shared references, appends the media objects (other objects
    // are dropped) and relinks them; versions 30 and 31 find their nodes by library path.
    void Load(DB_Archive& archive);
    // Relinks a media object read with a level, then adds it.
    void AddAndRelink(DB_Archive& archive, AS_MediaObj* media);
    // One shared reference into ref (new reference taken, old released); an object of
    // another class leaves ref empty.
    static void ReadMediaRef(DB_Archive& archive, UT_SharePtr<AS_MediaObj>& ref);

private:
    [[nodiscard]] bool IsPurgeable(const AS_MediaObj& media) const noexcept;
    [[nodiscard]] bool IsDropping(const AS_MediaObj* media) const;
    // Tells the observers, then takes the object out of the list; the list may have changed
    // during the notification.
    void Drop(AS_MediaObj* media);
    void Relink(AS_MediaObj& media, bool oldFile);
    std::int32_t TakeNextNumber();
    [[nodiscard]] static bool IsOldFile(const DB_Archive& archive) noexcept;

    MediaList m_media;
    std::int32_t m_nextNumber = kFirstMediaNumber;
    AS_NodeRegistry m_nodes;
    std::vector<AS_MediaObj*> m_dropping;  // objects whose removal is being announced
};
