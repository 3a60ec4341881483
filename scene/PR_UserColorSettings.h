#pragma once
#include "persistence/CPersistentObjBase.h"

#include <compare>
#include <cstdint>
#include <map>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;

// How the user dressed the elements of a project in the dope sheet and the timeline: per
// (scene number, level id) an element colour with its dope-sheet column width and a row
// background colour, and four display flags of the dope sheet. Persistent type 400,
// "TL_UISettings", owned by the project. The scene number of every key is that of the
// project's current scene at the time of the call; an element without an entry answers the
// preference colour of its kind. Changes are not undoable: they set the changed mark, which
// the project counts as unsaved work. Entries of deleted elements stay until the next store.
class PR_UserColorSettings : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 400;
    // The first file-format version with widths and display flags.
    static constexpr std::int32_t kWidthVersion = 32;
    // Width of a record made without a value, and of an element without an entry.
    static constexpr std::int32_t kDefaultWidth = 100;

    struct ElementKey {
        std::int32_t sceneNumber = 0;
        std::int32_t levelId = 0;
        auto operator<=>(const ElementKey&) const = default;
    };
    // Width in pixels (meaningful in the element-colour map only) and the colour.
    struct ElementColorRecord {
        std::int32_t width = kDefaultWidth;
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        bool operator==(const ElementColorRecord&) const = default;
    };
    using ColorMap = std::map<ElementKey, ElementColorRecord>;

    PR_UserColorSettings() = default;

    void SetProject(CAnimationSetObj* project) noexcept { m_project = project; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    // Whether anything changed since the last store to a file.
    [[nodiscard]] bool IsChanged() const noexcept { return m_changed; }
    // For code that changes a flag without making the project unsaved.
    void SetChanged(bool changed) noexcept { m_changed = changed; }

    // The stored element colour; else width 100 and the preference colour of the kind.
    [[nodiscard]] ElementColorRecord GetElementColor(const AS_DopeSheetLevelObj& level) const;
    void SetElementColor(const AS_DopeSheetLevelObj& level, const ElementColorRecord& record);
    void EraseElementColor(const AS_DopeSheetLevelObj& level);
    // The stored background; else GetDefaultBackgroundColor.
    [[nodiscard]] ElementColorRecord GetBackgroundColor(const AS_DopeSheetLevelObj& level) const;
    void SetBackgroundColor(const AS_DopeSheetLevelObj& level, const ElementColorRecord& record);
    void EraseBackgroundColor(const AS_DopeSheetLevelObj& level);
    [[nodiscard]] bool HasBackgroundColor(const AS_DopeSheetLevelObj& level) const;
    // Width 100 and the preference "timelineBGColor".
    [[nodiscard]] static ElementColorRecord GetDefaultBackgroundColor();
    // The colour of the level's kind from the "UIColors" preferences (grey 128 for an
    // unknown kind), width 100.
    [[nodiscard]] static ElementColorRecord GetKindColor(const AS_DopeSheetLevelObj& level);

    // The stored width; configuration number 16 without an entry.
    [[nodiscard]] std::int32_t GetColumnWidth(const AS_DopeSheetLevelObj& level) const;
    // Creates the entry with the colour GetElementColor gives when there is none.
    void SetColumnWidth(const AS_DopeSheetLevelObj& level, std::int32_t width);
    // Every stored width becomes configuration number 17; leaves the changed mark alone.
    void ResetColumnWidths();

    // Display flags of the dope sheet; plain (the dope sheet marks the change itself).
    [[nodiscard]] bool GetShowElementNames() const noexcept { return m_showElementNames; }
    void SetShowElementNames(bool value) noexcept { m_showElementNames = value; }
    [[nodiscard]] bool GetExposureWithText() const noexcept { return m_exposureWithText; }
    void SetExposureWithText(bool value) noexcept { m_exposureWithText = value; }
    [[nodiscard]] bool GetShowAnnotations() const noexcept { return m_showAnnotations; }
    void SetShowAnnotations(bool value) noexcept { m_showAnnotations = value; }
    [[nodiscard]] bool GetShowThumbnails() const noexcept { return m_showThumbnails; }
    void SetShowThumbnails(bool value) noexcept { m_showThumbnails = value; }

    [[nodiscard]] const ColorMap& GetElementColors() const noexcept { return m_elementColors; }
    [[nodiscard]] const ColorMap& GetBackgroundColors() const noexcept { return m_backgroundColors; }

    // Load reads into an empty object; a count beyond the stream throws DB_Exception.
    // Store drops the entries of scenes and elements that no longer exist (in copy mode they
    // are only left out of the stream) and, to a file, clears the changed mark.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    [[nodiscard]] ElementKey KeyOf(const AS_DopeSheetLevelObj& level) const;
    [[nodiscard]] bool IsLive(const ElementKey& key) const;
    void StoreMap(DB_Archive& archive, const ColorMap& map) const;
    static void LoadMap(DB_Archive& archive, ColorMap& map);

    CAnimationSetObj* m_project = nullptr;  // back-link; the project sets it
    bool m_showElementNames = true;
    bool m_exposureWithText = true;
    bool m_showAnnotations = true;
    bool m_showThumbnails = false;
    ColorMap m_elementColors;
    ColorMap m_backgroundColors;
    bool m_changed = false;  // not stored
};
