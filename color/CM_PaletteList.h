#pragma once
#include "color/CM_Palette.h"
#include "color/CM_PaletteListData.h"
#include "color/CM_PaletteListInterface.h"
#include "color/CM_PaletteListObserverInterface.h"
#include "color/CM_SceneLink.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/OB_Observable.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CM_BaseColorObj;
class CM_Color;
class UT_CommandHistory;

// What CM_PaletteList::FindColor resolves a colour id to: the entry and the version under
// which to read its value. The entry belongs to the list.
struct CM_FoundColor {
    CM_BaseColorObj* color = nullptr;
    UT_UniqueId version;
};

// Every colour a project can draw with: its palettes in display order, the special colours
// "NoColor" (id -1), "EraserColor" (1) and "DefaultColor" (2), and per scene the chosen
// flavour of every palette. Invariants: every scene with choices has one for every palette;
// palette ids are unique in the list. Owned by the project, whose scenes point at it; it
// follows the project's scenes through a CM_SceneLink. Its own operations notify nobody:
// the commands that call them notify the observers. Persistent type 120, "CM_PaletteList".
// GUI thread only.
class CM_PaletteList : public CPersistentObjBase,
                       public CM_PaletteListInterface,
                       public OB_Observable<CM_PaletteListObserverInterface, CM_PaletteListData> {
public:
    static constexpr std::uint16_t kTypeId = 120;
    static constexpr std::int32_t kSceneFlavoursVersion = 55;  // scene flavours are stored from here on
    static constexpr std::int32_t kCodeSceneAdded = 0;
    static constexpr std::int32_t kCodeSceneRemoved = 1;
    static constexpr std::int32_t kCodeSceneMadeCurrent = 5;

    using Choices = std::map<UT_UniqueId, UT_UniqueId>;  // palette id -> flavour version
    using SceneFlavours = std::map<std::int32_t, Choices>;

    // live: the project's own list (a media scene shown apart gets one that is not).
    explicit CM_PaletteList(bool live = true);
    CM_PaletteList(const CM_PaletteList&) = delete;
    CM_PaletteList& operator=(const CM_PaletteList&) = delete;
    ~CM_PaletteList() override;

    // ---- Persistence: the palettes inline, then the scene flavours (read from version 55
    // on). Reading appends the palettes read; a palette whose id repeats one before it gets
    // a new id. Ends by following the current project's scenes.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    // After the project's scenes are read: gives every scene choices for every palette.
    void SyncWithScenes(const std::vector<std::int32_t>& sceneNumbers);

    // The palette named by "IDS_CM_DEFAULT" (made when missing) with the base colours
    // appended; the list starts following the current project's scenes.
    CM_Palette* CreateDefaultPalette();

    // ---- Colour lookup.
    // The entry of the first palette holding the id with the scene's choice for that palette;
    // else a special colour, or "NoColor", with the list id as version.
    [[nodiscard]] CM_FoundColor FindColor(std::int32_t scene, const UT_UniqueId& id) const {
        if (m_indexedPaletteGeneration != CM_Palette::GetEditGeneration() || m_indexedGeneration != m_generation)
            RefreshIndex();
        const auto found = m_index.find(id);
        if (found == m_index.end()) [[unlikely]] return SpecialOrNoColor(id);
        const std::size_t palette = found->second.palette;
        if (!m_cachedSceneKnown || m_cachedScene != scene) [[unlikely]] CacheChoicesOf(scene);
        // Without a choice for the palette the version is a new id, which no value is stored under.
        if (!m_cachedPresent[palette]) [[unlikely]] return {found->second.color, UT_UniqueId::New()};
        return {found->second.color, m_cachedVersions[palette]};
    }
    // The first palette holding the colour and its index there; false, null and -1 otherwise.
    bool FindColorPosition(const UT_UniqueId& id, CM_Palette*& palette, std::int32_t& index) const;
    [[nodiscard]] CM_Palette* FindPaletteOfColor(const UT_UniqueId& id) const override;
    // The solid colours of the rgb (red in the low byte) in the scene's flavours; when none,
    // the gradients whose first stop has it; when none either, a new "Auto" colour appended
    // to the first palette. The list must hold a palette.
    std::vector<UT_UniqueId> FindOrCreateColorsByRGB(std::int32_t scene, std::uint32_t rgb);
    [[nodiscard]] const CM_Color* GetSpecialColor(const UT_UniqueId& id) const;

    // ---- What the drawing model asks (CM_PaletteListInterface).
    // The record gets the entry of the first palette holding the id and the version the scene
    // `context` reads it under; an id no palette holds gives "NoColor" (a special colour's id
    // ("NoColor" itself included) gives null).
    void FindColor(CM_ColorReference& record, std::int32_t context, const UT_UniqueId& colorId) const override;
    void DescribePalette(CM_ColorReference& record, const CM_Palette* palette) const override;
    // Brings back the colours of a drawing's table that no palette holds (into the palette of
    // the recorded name, made when missing; the recovered label stands in for an empty palette
    // or flavour name) and, with the update-existing-colours flag set, gives existing colours
    // the drawing's value for the scene's flavour. A live list records the change in its
    // command history as one undo step and notifies code 6 for every palette touched.
    // Consumes every colour object of the table.
    void RecoverColors(ColorTable& table, std::int32_t context) override;
    // Like FindColor, but never a special colour: null when no palette holds the id. The
    // version is the scene's choice, from the removed scenes' choices when the scene has none.
    [[nodiscard]] CM_FoundColor FindPaletteColor(std::int32_t scene, const UT_UniqueId& id) const;
    // The history that recoveries are recorded in (the project's); null records nothing.
    void SetCommandHistory(UT_CommandHistory* history) noexcept { m_history = history; }
    [[nodiscard]] UT_CommandHistory* GetCommandHistory() const noexcept { return m_history; }
    [[nodiscard]] bool IsTexture(const CPersistentObjBase& colorObject) const override;
    [[nodiscard]] std::int32_t GetGradientType(const CPersistentObjBase& colorObject) const override;

    // ---- Palettes.
    [[nodiscard]] std::size_t GetPaletteCount() const noexcept { return m_palettes.size(); }
    [[nodiscard]] CM_Palette* GetPalette(std::size_t index) const noexcept { return m_palettes[index].get(); }
    [[nodiscard]] std::int32_t GetInitialPaletteIndex() const noexcept { return m_initialPaletteIndex; }
    [[nodiscard]] CM_Palette* FindPalette(const UT_UniqueId& id) const;
    // Exact, case-sensitive names.
    [[nodiscard]] CM_Palette* FindPaletteByName(const UT_String& name) const;
    [[nodiscard]] bool IsPaletteNameUsed(const UT_String& name) const { return FindPaletteByName(name) != nullptr; }
    // The name when free; else "base n" for the first free n (see the .cpp).
    [[nodiscard]] UT_String MakeUniquePaletteName(const UT_String& name) const;
    CM_Palette* CreatePalette(const UT_String& name, const UT_String& flavourName);
    CM_Palette* DuplicatePalette(const CM_Palette& source);
    // False, leaving the palette with the caller, when the list holds its id already;
    // otherwise the list takes it at the index (clamped to the end).
    bool InsertPalette(std::unique_ptr<CM_Palette>& palette, std::size_t index);
    // The id must be in the list. Notifies nobody.
    void RemovePalette(const UT_UniqueId& id);

    // ---- Flavour choices.
    void SetSceneFlavour(std::int32_t scene, const UT_UniqueId& palette, const UT_UniqueId& version);
    void AddPaletteToSceneFlavours(const CM_Palette& palette);
    void ReplaceFlavourInScenes(const CM_Palette& palette, const UT_UniqueId& oldVersion);
    void RemoveFlavour(CM_Palette& palette, const UT_UniqueId& version);
    [[nodiscard]] const SceneFlavours& GetSceneFlavours() const noexcept { return m_sceneFlavours; }
    [[nodiscard]] const SceneFlavours& GetRemovedSceneFlavours() const noexcept { return m_removedSceneFlavours; }

    // ---- Scenes.
    void OnSceneAdded(std::int32_t scene);
    void OnSceneRemoved(std::int32_t scene);
    void OnCurrentSceneChanged(std::int32_t scene);
    // A scene-change code of the project's broadcaster (0, 1 and 5 count; others are ignored).
    void OnSceneUpdate(std::int32_t code, std::int32_t scene);
    [[nodiscard]] bool IsFollowingScenes() const noexcept { return m_sceneLink != nullptr; }

    // ---- Flags.
    // Returns the previous value.
    bool SetUpdateExistingColors(bool update) noexcept;
    [[nodiscard]] bool GetUpdateExistingColors() const noexcept { return m_updateExistingColors; }
    [[nodiscard]] bool IsLive() const noexcept { return m_live; }
    [[nodiscard]] const UT_UniqueId& GetListId() const noexcept { return m_listId; }

private:
    // Where the index finds a colour: the entry and its palette's position in the list.
    struct IndexEntry {
        CM_BaseColorObj* color = nullptr;
        std::size_t palette = 0;
    };

    void AddSpecialColor(std::int32_t id, const char16_t* name, CM_ColorRGBA value);
    void FollowCurrentProject();
    void Changed() noexcept { ++m_generation; }
    // Rebuilds the colour index; the cached choices go with it.
    void RefreshIndex() const;
    // Whether a palette holds the id (through the index).
    [[nodiscard]] bool HoldsPaletteColor(const UT_UniqueId& id) const;
    // Caches the scene's choices by palette position.
    void CacheChoicesOf(std::int32_t scene) const;
    [[nodiscard]] CM_FoundColor SpecialOrNoColor(const UT_UniqueId& id) const;
    [[nodiscard]] bool HasPaletteId(const UT_UniqueId& id) const;

    std::vector<std::unique_ptr<CM_Palette>> m_palettes;
    std::map<UT_UniqueId, std::unique_ptr<CM_Color>> m_specialColors;
    CM_Color* m_noColor = nullptr;  // the special colours, at hand for lookups
    CM_Color* m_eraserColor = nullptr;
    CM_Color* m_defaultColor = nullptr;
    UT_UniqueId m_listId;
    bool m_updateExistingColors = false;
    bool m_live = true;
    UT_CommandHistory* m_history = nullptr;  // not owned
    std::int32_t m_initialPaletteIndex = 0;
    SceneFlavours m_sceneFlavours;
    SceneFlavours m_removedSceneFlavours;
    Choices m_legacyFlavours;
    std::unique_ptr<CM_SceneLink> m_sceneLink;

    // The lookup index: kept for the palettes' edit generation and the list's own.
    std::uint64_t m_generation = 0;
    mutable std::unordered_map<UT_UniqueId, IndexEntry> m_index;
    mutable std::uint64_t m_indexedPaletteGeneration = ~std::uint64_t{0};
    mutable std::uint64_t m_indexedGeneration = ~std::uint64_t{0};
    // The choices of the scene asked last, by palette position; m_cachedPresent tells which exist.
    mutable std::int32_t m_cachedScene = 0;
    mutable bool m_cachedSceneKnown = false;
    mutable std::vector<UT_UniqueId> m_cachedVersions;
    mutable std::vector<bool> m_cachedPresent;
};
