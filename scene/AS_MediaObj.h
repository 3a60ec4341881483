#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/UT_ShareBase.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CellIterator;
class AS_SoundClip;
class AS_SoundPartList;
class C3DBoundingBox;
class CDopeSheetObj;
class CM_PaletteList;
class GR_BezierPath2d;
class GR_GraphicOps;
class TB_Node;

// A template of the library used as media inside one project: the identifier of the library
// node it stands for (its key), its library path with the bank it lives in, the node itself
// while the library knows it, and the number the project's media manager gave it. Shared by
// the media-link levels that show it and by the media manager (counted references). On first
// need it loads the node's template into an embedded scene with a palette list of its own and
// answers for that scene: its length, the rendering, bounds and hit tests of its frames and
// its sound clips. A failed load is shown to the user once and not tried again until
// ClearScene; the media then has length 0, no bounds, no hit and no sound.
class AS_MediaObj : public CPersistentObjBase, public UT_ShareBase {
public:
    static constexpr std::uint16_t kTypeId = 17;
    static constexpr std::int32_t kNoNumber = -1;

    AS_MediaObj();
    // Stands for the node (key = the node's identifier); path empty.
    AS_MediaObj(TB_Node* node, std::int32_t number);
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
    [[nodiscard]] TB_Node* GetLibraryNode() const noexcept { return m_node; }
    void SetLibraryNode(TB_Node* node) noexcept { m_node = node; }
    // Kept in the media list even when no level uses it.
    [[nodiscard]] bool IsKept() const noexcept { return m_keep; }
    void SetKept(bool keep) noexcept { m_keep = keep; }
    // Forgets the node, the bank and the embedded scene; number and key stay.
    void ClearLibraryBinding() noexcept;
    // Deletes the embedded scene and palette list and forgets a failed load and the length.
    void ClearScene() noexcept;
    // ClearScene, and forgets the library node.
    void Detach() noexcept;

    // The name of the library node, else the last component of the library path.
    [[nodiscard]] UT_String GetName() const;
    // What the media stands for, for the user: its library path.
    [[nodiscard]] UT_String GetDescription() const { return m_path; }
    // The template's animation, which the media loads on first need; null until then.
    [[nodiscard]] CDopeSheetObj* GetScene() const noexcept { return m_scene.get(); }
    // Gives the media a loaded scene (its palette list stays the scene's own).
    void SetScene(std::unique_ptr<CDopeSheetObj> scene);
    [[nodiscard]] bool IsLoaded() const noexcept { return m_scene != nullptr; }
    [[nodiscard]] bool HasLoadFailed() const noexcept { return m_loadFailed; }
    // The embedded scene, loaded from the library node when there is none yet; null without
    // a node, after a failed load (shown to the user as it fails) and until ClearScene.
    CDopeSheetObj* EnsureLoaded();
    [[nodiscard]] bool HasScene() { return EnsureLoaded() != nullptr; }
    // Points the iterator at the embedded scene and its composition order; false without a
    // scene.
    bool ResetCellIterator(AS_CellIterator& cells);
    // The palette list of the embedded scene; null without a scene.
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept;
    // The frames of the embedded scene, learnt once per scene: the largest last exposed
    // frame of its levels + 1, 2 for a scene without levels, 0 without a scene.
    [[nodiscard]] std::int32_t GetLength();
    // Names the embedded scene after the library node ("IDS_AS_MEDIA_BASE_NAME").
    void NameEmbeddedScene();
    // Once, when the embedded palette list has no palette, gives it the default one.
    void EnsureDefaultPalette();
    [[nodiscard]] bool HasDefaultPalette() const noexcept { return m_defaultPalette; }

    // ---- The embedded scene's frames (media frames from 0).
    // Composes the frame and draws it with the embedded palette list set on the context,
    // which gets its own list back.
    void RenderFrame(GR_GraphicOps& context, std::int32_t mediaFrame);
    // Grows the box by the drawings of the frame, their depth brought onto the plane z 0 as
    // the camera sees them; drawings at the camera or behind it add nothing.
    void GetFrameBounds(std::int32_t mediaFrame, C3DBoundingBox& box);
    // Whether the path (in the media's plane) touches a drawing of the frame.
    [[nodiscard]] bool HitTest(std::int32_t mediaFrame, const GR_BezierPath2d& path);
    // Appends the clips of the embedded scene's sound levels (only the visible ones when
    // enabledOnly is set).
    void CollectSounds(std::vector<const AS_SoundClip*>& clips, bool enabledOnly);
    // The sound parts of the levels in the iterator's view: sound levels (visible ones only
    // when enabledOnly is set) one per clip; media-link levels, when includeMedia is set, the
    // sounds of each segment's media moved to the segment and cut at its end.
    static void CollectSceneSoundParts(const AS_CellIterator& cells, bool enabledOnly, bool includeMedia,
                                       AS_SoundPartList& parts, std::int32_t track);

private:
    bool m_localBank = false;
    bool m_keep = false;
    std::int32_t m_number = kNoNumber;
    UT_UniqueId m_mediaId;
    UT_String m_path;
    bool m_loadFailed = false;
    bool m_defaultPalette = false;
    TB_Node* m_node = nullptr;  // the library's node; not owned
    std::unique_ptr<CM_PaletteList> m_paletteList;  // of a loaded scene; outlives it
    std::unique_ptr<CDopeSheetObj> m_scene;
    std::int32_t m_length = -1;  // -1 until learnt
};
