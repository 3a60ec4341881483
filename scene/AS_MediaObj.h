#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/UT_ShareBase.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;
class CDopeSheetObj;
class CM_PaletteList;
class TB_CatalogNode;

// A template of the library used as media inside one project: the identifier of the library
// node it stands for (its key), its library path with the bank it lives in, the node itself
// while the library knows it, and the number the project's media manager gave it. Shared by
// the media-link levels that show it and by the media manager (counted references).
class AS_MediaObj : public CPersistentObjBase, public UT_ShareBase {
public:
    static constexpr std::uint16_t kTypeId = 17;
    static constexpr std::int32_t kNoNumber = -1;

    AS_MediaObj();
    // Stands for the node (key = the node's identifier); path empty.
    AS_MediaObj(TB_CatalogNode* node, std::int32_t number);
    // Node, key, number, path and bank copied; nothing loaded.
    AS_MediaObj(const AS_MediaObj& other);
    AS_MediaObj& operator=(const AS_MediaObj&) = delete;
    ~AS_MediaObj() override;

    // Key and path, and in memory copies the number.
    void Store(DB_Archive& archive) override;
    // Versions 30 and 31: bank flag, path (back slashes read as "/") and an old file
    // descriptor, which is dropped; no key. Later versions: key, path and, in memory copies,
    // the number.
    void Load(DB_Archive& archive) override;

    [[nodiscard]] std::int32_t GetNumber() const noexcept { return m_number; }
    void SetNumber(std::int32_t number) noexcept { m_number = number; }
    [[nodiscard]] const UT_UniqueId& GetMediaId() const noexcept { return m_mediaId; }
    void SetMediaId(const UT_UniqueId& id) noexcept { m_mediaId = id; }
    // The path within its bank.
    [[nodiscard]] const UT_String& GetLibraryPath() const noexcept { return m_path; }
    [[nodiscard]] bool IsLocalBank() const noexcept { return m_localBank; }  // false: "Global/"
    void SetLibraryPath(const UT_String& path, bool localBank);
    [[nodiscard]] TB_CatalogNode* GetLibraryNode() const noexcept { return m_node; }
    void SetLibraryNode(TB_CatalogNode* node) noexcept { m_node = node; }
    // Kept in the media list even when no level uses it.
    [[nodiscard]] bool IsKept() const noexcept { return m_keep; }
    void SetKept(bool keep) noexcept { m_keep = keep; }
    // Forgets the node, the bank and the embedded scene; number and key stay.
    void ClearLibraryBinding() noexcept;

    // The name of the library node, else the last component of the library path.
    [[nodiscard]] UT_String GetName() const;
    // What the media stands for, for the user: its library path.
    [[nodiscard]] UT_String GetDescription() const { return m_path; }
    // The template's animation, which the library loads into the media; null until then.
    [[nodiscard]] CDopeSheetObj* GetScene() const noexcept { return m_scene.get(); }
    void SetScene(std::unique_ptr<CDopeSheetObj> scene);
    [[nodiscard]] bool IsLoaded() const noexcept { return m_scene != nullptr; }
    // Points the iterator at the embedded scene and its composition order; false without a
    // scene.
    bool ResetCellIterator(AS_CellIterator& cells) const;
    // The palette list of the embedded scene; null without a scene.
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept;
    // The frames of the embedded scene, learnt once per scene: the largest last exposed
    // frame of its levels + 1, 2 for a scene without levels, 0 without a scene.
    [[nodiscard]] std::int32_t GetFrameCount() const;

private:
    bool m_localBank = false;
    bool m_keep = false;
    std::int32_t m_number = kNoNumber;
    UT_UniqueId m_mediaId;
    UT_String m_path;
    TB_CatalogNode* m_node = nullptr;  // the library's node; not owned
    std::unique_ptr<CDopeSheetObj> m_scene;
    mutable std::int32_t m_frameCount = -1;  // -1 until learnt
};
