#pragma once
#include "import/plugins/sdk/SDK_ImporterPlugin.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class CM_PaletteList;
class IM_FrameworkImpl;
class UT_CommandHistory;

// The program's one palette manager for importer plug-ins (made with the framework): it finds
// and makes palettes, solid colours, gradients and textures in the palette list of the
// framework's current project for one plug-in file at a time, records the undo steps of the
// changes, and at the end of the file announces the palettes it made or drops those left
// empty. A palette handle it is given must be one it returned during the current file and
// still in the list; any other answers null and changes nothing. The handles it returns
// belong to the list. GUI thread only.
class IM_PaletteManagerImpl : public SDK_PaletteManager {
public:
    // Undo kinds of RecordImportUndo.
    static constexpr std::int32_t kUndoRemovePalette = 0;
    static constexpr std::int32_t kUndoRemoveColor = 1;
    // The notification code that announces a palette made for an import.
    static constexpr std::int32_t kCodePaletteImported = 7;
    // The largest texture a plug-in may make, in bytes of pixels: a pixel map's size limit.
    static constexpr std::int64_t kMaxTextureBytes = 0x7fffffff;

    IM_PaletteManagerImpl();
    ~IM_PaletteManagerImpl() override;
    IM_PaletteManagerImpl(const IM_PaletteManagerImpl&) = delete;
    IM_PaletteManagerImpl& operator=(const IM_PaletteManagerImpl&) = delete;

    // The framework whose project the manager works on; null (the default) means the
    // process's framework. Not owned.
    void SetFramework(IM_FrameworkImpl* framework) noexcept { m_framework = framework; }

    // Names are UTF-8. Null without a palette list or for a null name.
    CM_Palette* FindPalette(const char* name) override;
    CM_Palette* CreatePalette(const char* name) override;
    CM_BaseColorObj* FindColor(CM_Palette* palette, const std::uint8_t* rgba) override;
    CM_BaseColorObj* CreateColor(CM_Palette* palette, const std::uint8_t* rgba) override;
    // Null for a record whose count is below 1 or above 8.
    CM_BaseColorObj* FindGradient(CM_Palette* palette, const SDK_GradientRecord* record) override;
    CM_BaseColorObj* CreateGradient(CM_Palette* palette, const SDK_GradientRecord* record) override;
    // Null for a width or height of 0 or less, or a texture above kMaxTextureBytes.
    CM_BaseColorObj* CreateTexture(CM_Palette* palette, std::int32_t width, std::int32_t height,
                                   const std::uint8_t* pixels, std::int32_t tile) override;

    // Ends one plug-in file: each palette made for it is announced (code 7) with the undo
    // step that removes it, or, left empty, removed without a word or an undo step. The
    // manager then forgets the file.
    void EndImport();
    // Records the undo step of one change in the project's command history: kind 0 removes the
    // palette, kind 1 the colour of the palette; other kinds do nothing.
    void RecordImportUndo(std::int32_t kind, CM_Palette* palette, CM_BaseColorObj* color);

private:
    using Rgba = std::array<std::uint8_t, 4>;
    // A gradient record reduced to what its equality looks at: the first count stops.
    struct GradientKey {
        std::vector<std::pair<float, Rgba>> stops;
        bool operator<(const GradientKey& other) const;
    };
    struct RgbaHash {
        std::size_t operator()(const Rgba& value) const noexcept;
    };
    using SolidIndex = std::unordered_map<Rgba, CM_BaseColorObj*, RgbaHash>;

    [[nodiscard]] IM_FrameworkImpl& Framework() const;
    [[nodiscard]] CM_PaletteList* PaletteList() const;
    // The palette when it was handed out during this file and the current list holds it;
    // null otherwise.
    [[nodiscard]] CM_Palette* Checked(CM_Palette* palette) const;
    [[nodiscard]] bool IsInList(const CM_Palette* palette) const;
    CM_Palette* HandOut(CM_Palette* palette);
    [[nodiscard]] bool IsCreated(const CM_Palette* palette) const;
    // The first solid colour of the palette equal to the value in its current flavour.
    [[nodiscard]] CM_BaseColorObj* FindSolid(CM_Palette& palette, const Rgba& rgba);
    [[nodiscard]] static GradientKey KeyOf(const SDK_GradientRecord& record);
    [[nodiscard]] static bool IsValidRecord(const SDK_GradientRecord* record) noexcept;

    IM_FrameworkImpl* m_framework = nullptr;
    std::vector<CM_Palette*> m_createdPalettes;  // in creation order
    std::set<const CM_Palette*> m_handedOut;     // every palette returned during this file
    std::map<std::pair<CM_Palette*, Rgba>, CM_BaseColorObj*> m_colorCache;
    std::map<std::pair<CM_Palette*, GradientKey>, CM_BaseColorObj*> m_gradientCache;
    // The solid colours of palettes that existed before the file, by value, the first one of
    // each value: built on a palette's first scan, forgotten with the file (the file changes a
    // palette only by appending, which leaves the first colour of a value the first).
    std::map<CM_Palette*, SolidIndex> m_solidIndex;
};
