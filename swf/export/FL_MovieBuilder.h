#pragma once
#include "swf/export/FL_DisplayEntry.h"
#include "swf/flaMatrix.h"

#include "platform/UT_String.h"

#include "canvas/VS_Matrix4.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class AS_CellIterator;
class AS_ComposedFrame;
class AS_DopeSheetLevelObj;
class AS_RenderEntry;
class AS_VectorGraphicLevelObj;
class CM_PaletteList;
class FL_BitmapExporter;
class FL_DrawingExporter;
class FL_SizeReporter;
class FL_SoundExporter;
class FL_SpriteExporter;
class FL_ViewTransform;
class GR_DrawingObj;
class PL_FileSpec;
class UT_Progress;
class VL_DrawingView;
class flaFrame;
class flaMovie;

// Turns the frames of one or more scenes into one Flash movie. The exporter makes it with the
// export options, runs a scan pass over every frame range, FinishScan, an export pass over the
// same ranges in the same order, Write, and then reads the messages and the size report. Every
// frame is composed, flattened into a display list (back to front, with masks, drop shadows and
// merged effects) and each item handed to the exporter of its kind: vector drawings, bitmaps,
// sounds and media links shown as sprites. The builder writes no bytes itself: the movie does.
class FL_MovieBuilder {
public:
    enum class Pass { None, Scan, Export };

    // The settings of the export. paletteList and paletteContext resolve colour ids; view (may
    // be null) is copied for the frames of selected cells; progress (may be null) is borrowed.
    struct Settings {
        bool wholeScene = true;
        std::int32_t framesPerSecond = 24;
        std::uint32_t width = 640;
        std::uint32_t height = 480;
        bool protect = false;      // "FlashProtectMovie"
        bool sprites = false;      // "FlashClip"
        bool palette = false;      // "FlashPalette"
        std::int32_t jpegQuality = 80;  // "FlashJpegQuality", kept within 0..100
        bool compress = false;     // "FlashCompression"
        CM_PaletteList* paletteList = nullptr;
        std::int32_t paletteContext = -1;
        const VL_DrawingView* view = nullptr;
        UT_Progress* progress = nullptr;
    };

    // What a sprite's frames change in the builder while they are flattened and written.
    struct ViewState {
        ViewState();
        ViewState(ViewState&&) noexcept;
        ViewState& operator=(ViewState&&) noexcept;
        ~ViewState();

        bool wholeScene = false;
        std::unique_ptr<VL_DrawingView> view;
        AS_ComposedFrame* composed = nullptr;
        CM_PaletteList* paletteList = nullptr;
        std::int32_t paletteContext = -1;
    };

    explicit FL_MovieBuilder(const Settings& settings);
    FL_MovieBuilder(const FL_MovieBuilder&) = delete;
    FL_MovieBuilder& operator=(const FL_MovieBuilder&) = delete;
    ~FL_MovieBuilder();

    // The scan pass over one range; false when the progress was cancelled.
    bool ScanRange(const AS_CellIterator& cells);
    // After every scan range: the stream sound of that many frames; frames done back to 0.
    void FinishScan(std::int32_t frameCount);
    // The export pass over one range; false when the progress was cancelled.
    bool ExportRange(const AS_CellIterator& cells);
    // Writes the movie (compressed when asked and smaller), records the report's header line
    // and releases the movie. False, with "Cannot open file for write: <path>" in the
    // messages, when the file cannot be written.
    bool Write(const PL_FileSpec& path);

    [[nodiscard]] FL_SizeReporter& GetSizeReporter() noexcept { return *m_reporter; }
    [[nodiscard]] const std::vector<UT_String>& GetMessages() const noexcept { return m_messages; }
    // Adds the text unless an equal one is there.
    void AddMessage(const UT_String& text);
    [[nodiscard]] bool WasCompressed() const noexcept { return m_compress; }

    // ---- The per-frame work (the sprite exporter uses it for the frames of sprites).
    // Appends the composed frame's items to the list, combined with the parent's matrix and
    // colour; dropShadow: the drop-shadow effect level being drawn, or null.
    void FlattenComposedFrame(FL_DisplayList& list, const AS_ComposedFrame& composed, std::int32_t frame,
                              bool insideClip, const AS_RenderEntry& parent, AS_DopeSheetLevelObj* dropShadow);
    // The depth slots that the items of a composed frame take.
    [[nodiscard]] std::int32_t CountDepthSlots(const AS_ComposedFrame& composed, std::int32_t frame,
                                               bool insideClip) const;
    // Writes the list into the frame from the depth on (advanced past every slot used).
    void ExportDisplayList(flaFrame& frame, std::int32_t frameNumber, const FL_DisplayList& list, std::int32_t& depth,
                           std::int32_t reportParent);
    // Drawing-view mode for a sprite's frames (no composed frame, a fresh view of aspect 1),
    // the drawing exporter resolving colours through the given list; Leave puts back the state.
    [[nodiscard]] ViewState EnterSprite(CM_PaletteList* paletteList, std::int32_t paletteContext);
    void LeaveSprite(ViewState state);

    // The pass that flattening and export follow; ScanRange and ExportRange set it.
    [[nodiscard]] Pass GetPass() const noexcept { return m_pass; }
    void SetPass(Pass pass) noexcept { m_pass = pass; }
    [[nodiscard]] bool IsSpritesOn() const noexcept { return m_sprites; }
    [[nodiscard]] flaMovie* GetMovie() const noexcept { return m_movie.get(); }
    [[nodiscard]] FL_SpriteExporter& GetSpriteExporter() noexcept { return *m_spriteExporter; }
    [[nodiscard]] float GetLevelScale(const AS_DopeSheetLevelObj* level) const;
    [[nodiscard]] bool IsMaskDrawing(const GR_DrawingObj* drawing) const { return m_maskDrawings.count(drawing) != 0; }
    [[nodiscard]] const VS_Matrix4& GetExportTransform() const noexcept { return m_exportTransform; }
    [[nodiscard]] std::int32_t GetFramesDone() const noexcept { return m_framesDone; }
    // The placement of an item matrix at the frame: through the camera (whole scene) or the
    // drawing view; none when the item is not shown.
    [[nodiscard]] std::optional<flaMatrix> MakePlacement(const VS_Matrix4& matrix, std::int32_t frame) const;
    // The report category of the level under the parent category (one per level and parent).
    std::int32_t LevelCategory(const AS_DopeSheetLevelObj& level, std::int32_t parent);

private:
    using FrameStep = bool (FL_MovieBuilder::*)(const AS_CellIterator&, const FL_DisplayList&, flaFrame&, std::int32_t);

    bool RunFrames(const AS_CellIterator& cells, FrameStep step);
    bool ScanFrame(const AS_CellIterator& cells, const FL_DisplayList& list, flaFrame& frame, std::int32_t index);
    bool ExportFrame(const AS_CellIterator& cells, const FL_DisplayList& list, flaFrame& frame, std::int32_t index);
    void ScanList(const FL_DisplayList& list);
    void MakePlacementMaker(const AS_CellIterator& cells);
    bool ExportVectorEntry(flaFrame& frame, std::int32_t frameNumber, AS_DopeSheetLevelObj& level,
                           const FL_DisplayEntry& entry, std::int32_t& depth, std::int32_t category, float scale,
                           bool mask);
    bool ExportEffectEntry(flaFrame& frame, std::int32_t frameNumber, AS_DopeSheetLevelObj& level,
                           const FL_DisplayEntry& entry, std::int32_t& depth, std::int32_t parent);
    // The media-link drawable becomes an entry of its own (a sprite) rather than its content.
    [[nodiscard]] bool IsSpriteEntry(const AS_RenderEntry& drawable) const;

    Pass m_pass = Pass::None;
    std::unique_ptr<FL_SizeReporter> m_reporter;
    std::vector<UT_String> m_messages;
    std::map<std::pair<const AS_DopeSheetLevelObj*, std::int32_t>, std::int32_t> m_categories;
    std::map<const AS_DopeSheetLevelObj*, float> m_levelScales;
    std::set<const GR_DrawingObj*> m_maskDrawings;
    std::unique_ptr<flaMovie> m_movie;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    float m_aspect = 1.0f;
    bool m_sprites = false;
    bool m_compress = false;
    std::int32_t m_sceneCategory = 0;
    UT_Progress* m_progress = nullptr;  // not owned
    bool m_wholeScene = true;
    std::unique_ptr<AS_ComposedFrame> m_composedStore;
    AS_ComposedFrame* m_composed = nullptr;  // the store, or null while a sprite is built
    std::int32_t m_framesDone = 0;
    CM_PaletteList* m_paletteList = nullptr;  // not owned
    std::int32_t m_paletteContext = -1;
    std::unique_ptr<AS_VectorGraphicLevelObj> m_effectLevel;
    // The drawing of the effect level that merged each content (the children's drawings with
    // their matrices): equal content in a later frame is placed again, not merged again.
    std::map<std::vector<std::pair<const GR_DrawingObj*, std::array<float, 16>>>, std::int32_t> m_mergedDrawings;
    VS_Matrix4 m_exportTransform;
    std::unique_ptr<FL_BitmapExporter> m_bitmapExporter;
    std::unique_ptr<FL_DrawingExporter> m_drawingExporter;
    std::unique_ptr<FL_SoundExporter> m_soundExporter;
    std::unique_ptr<FL_SpriteExporter> m_spriteExporter;
    std::unique_ptr<FL_ViewTransform> m_placements;
    std::unique_ptr<VL_DrawingView> m_view;
};
