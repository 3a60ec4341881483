#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/UT_ShareBase.h"
#include "platform/UT_String.h"

#include <cstdint>

// The content that clones of a level share: its name, a content id by which levels tell
// shared content apart, and the counter that numbers the clones (-1 at construction, so the
// first level made on new content gets 0). Counted: the last level that lets go deletes it.
// Written once per archive as a shared object, so clones stay clones after a save.
class AS_CommonLevel : public CPersistentObjBase, public UT_ShareBase {
public:
    AS_CommonLevel() = default;
    AS_CommonLevel(const UT_String& name, std::int32_t contentId) : m_name(name), m_contentId(contentId) {}
    AS_CommonLevel(const AS_CommonLevel&) = delete;
    AS_CommonLevel& operator=(const AS_CommonLevel&) = delete;
    ~AS_CommonLevel() override;

    // Name, clone counter and content id (files before version 32 hold an unused int32 in
    // place of the id, which then stays as it was).
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    // Drag data of the kinds: StoreCommonFields writes the fields as Store does;
    // SkipCommonFields reads them (as Load does) and keeps nothing, so that content receiving
    // drag data keeps its own name, counter and id.
    void StoreCommonFields(DB_Archive& archive);
    static void SkipCommonFields(DB_Archive& archive);

    // Replaces the name; 0.
    virtual int SetName(const UT_String& name);
    [[nodiscard]] virtual UT_String GetName() const { return m_name; }
    // Hook over the content's drawings, which the drawing banks fill (they clear their
    // drawings' modified marks after a save); nothing here.
    virtual void MarkSaved(int flag);
    // The extension and sub-folder of the content's files; none here.
    [[nodiscard]] virtual UT_String GetFileExtension() const { return {}; }
    [[nodiscard]] virtual UT_String GetContentFolderName() const { return {}; }

    [[nodiscard]] std::int32_t GetContentId() const noexcept { return m_contentId; }
    void SetContentId(std::int32_t id) noexcept { m_contentId = id; }
    [[nodiscard]] std::int32_t GetCloneCounter() const noexcept { return m_cloneCounter; }
    // Increments the clone counter and returns the new value: the number of a new clone.
    std::int32_t NextCloneNumber() noexcept { return ++m_cloneCounter; }
    // Puts the counter at a value read or kept elsewhere.
    void SetCloneCounter(std::int32_t value) noexcept { m_cloneCounter = value; }

private:
    UT_String m_name;
    std::int32_t m_cloneCounter = -1;
    std::int32_t m_contentId = -1;
};
