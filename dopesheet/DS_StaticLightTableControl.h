#pragma once
#include "drawing/GR_VersionId.h"
#include "render/views/DS_StaticLightTableInterface.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

class AS_DopeSheetDrawingObj;
class CAnimationSetObj;
class GR_GraphicOps;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;
struct DS_LightTablePassPicture;

// Which drawing a light-table entry pins: scene number, level id, drawing id.
struct DS_LightTableKey {
    std::int32_t scene = -1;
    std::int32_t level = -1;
    std::int32_t drawing = -1;

    auto operator<=>(const DS_LightTableKey&) const = default;
};

// One pinned drawing: its small picture, its name and how it is shown. The drawing itself is
// never held: it is found again through the project by its key whenever it is needed.
struct DS_LightTableEntry {
    QPixmap picture;  // kPictureWidth x kPictureHeight
    DS_LightTableKey key;
    QString name;
    GR_VersionId stamp;             // the drawing's version id when the picture was rendered
    std::uint32_t background = 0;  // 0xBBGGRR
    std::int32_t visible = 1;      // 1 shown, 0 hidden
    std::int32_t overlay = 0;      // 1 over the current drawing, 0 under it
};

// The drawings the user pinned in the exposure sheet's light-table list, drawn washed out
// under or over the current drawing of the drawing view, whatever the current frame. Owned
// by the drawing view, which gives it its canvas widget (repainted when the set changes).
// Entries belong to the project that was current when they were pinned: once another project
// (or none) is current the set is emptied, and drawings are always reached through the
// current project by id, so no pass reads a drawing that is gone. GUI thread only.
class DS_StaticLightTableControl : public DS_StaticLightTableInterface {
public:
    static constexpr int kPictureWidth = 64;
    static constexpr int kPictureHeight = 61;
    static constexpr float kShadeAmount = 0.7f;  // how far pinned drawings are washed out

    DS_StaticLightTableControl();
    DS_StaticLightTableControl(const DS_StaticLightTableControl&) = delete;
    DS_StaticLightTableControl& operator=(const DS_StaticLightTableControl&) = delete;
    ~DS_StaticLightTableControl() override;

    void SetWidget(QWidget* widget) override { m_widget = widget; }
    [[nodiscard]] QWidget* GetWidget() const { return m_widget.data(); }

    // Pins the drawing of the current project under the key; null without a drawing or when
    // the key is already pinned.
    DS_LightTableEntry* AddDrawing(AS_DopeSheetDrawingObj* drawing, const DS_LightTableKey& key, const QString& name,
                                   std::uint32_t background, bool visible);
    // Pins the drawing the key names in the current project under its file stem; null when
    // the key names no drawing or is already pinned.
    DS_LightTableEntry* AddByKey(const DS_LightTableKey& key, std::uint32_t background);
    [[nodiscard]] DS_LightTableEntry* Find(const DS_LightTableKey& key);
    [[nodiscard]] const std::map<DS_LightTableKey, DS_LightTableEntry>& GetEntries() const noexcept { return m_entries; }

    bool Remove(const DS_LightTableKey& key);
    void RemoveAll();
    void SetAllOverlay(bool overlay);
    void SetAllVisible(bool visible);
    void ToggleVisible(const DS_LightTableKey& key);
    void ToggleOverlay(const DS_LightTableKey& key);
    void ShowOnly(const DS_LightTableKey& key);

    // Renders the entry's picture again and takes the drawing's version id.
    void Rerender(DS_LightTableEntry& entry);
    // Every entry whose drawing is in memory; true when any was rendered.
    bool RerenderAll();
    // Every entry whose drawing changed since its picture was made; true when any was.
    bool RefreshStale();
    // Empties the set when the current project is no longer the one the entries came from.
    void FollowCurrentProject();

    // The canvas passes: the visible entries under (overlay 0) and over (overlay 1) the
    // current drawing, washed out unless the shade preference is off. A pass is rendered
    // once into a picture of the whole canvas and the picture is painted on every frame
    // after, until what it shows changes: the entries shown in the pass, their drawings'
    // version ids, a palette, the view's matrices, viewport or canvas size, or the shade
    // preference. Contexts that do not draw through the software renderer (the OpenGL view
    // replays its own display objects of each layer), picking passes, contexts with a colour
    // transform of their own and, with caching off, every pass render the drawings themselves.
    void DrawUnderlay(GR_GraphicOps& context) override { DrawPass(context, 0); }
    void DrawOverlay(GR_GraphicOps& context) override { DrawPass(context, 1); }
    void SetPassCaching(bool on);
    [[nodiscard]] bool IsPassCaching() const noexcept { return m_passCaching; }
    // How many times a pass picture was rendered since the control was made.
    [[nodiscard]] std::int32_t GetPassRenderCount() const noexcept { return m_passRenders; }

    [[nodiscard]] std::int32_t GetCurrentIndex() const noexcept { return m_currentIndex; }
    void SetCurrentIndex(std::int32_t index) noexcept { m_currentIndex = index; }

private:
    void DrawPass(GR_GraphicOps& context, std::int32_t pass);
    // Paints the pass's picture, rendering it first when stale; false when the context cannot
    // take a picture (the pass is then rendered directly).
    bool DrawCachedPass(GR_GraphicOps& context, std::int32_t pass);
    // Calls visit(key, drawing, scene) for each shown pin of the pass whose drawing is in
    // memory, queueing the load of the others.
    template <typename Visit>
    void ForEachShownDrawing(std::int32_t pass, Visit&& visit);
    // The drawing, when it is in memory; otherwise its loading is queued after the paint.
    [[nodiscard]] AS_DopeSheetDrawingObj* Resolve(const DS_LightTableKey& key) const;
    void QueueLoad(const DS_LightTableKey& key);
    void LoadQueued();
    void Repaint() const;

    std::map<DS_LightTableKey, DS_LightTableEntry> m_entries;
    const CAnimationSetObj* m_project = nullptr;  // compared only, never followed
    std::set<DS_LightTableKey> m_pendingLoads;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // guards queued loads
    QPointer<QWidget> m_widget;
    std::int32_t m_currentIndex = -1;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    std::unique_ptr<DS_LightTablePassPicture> m_passPictures[2];
    bool m_passCaching = true;
    std::int32_t m_passRenders = 0;
};

// Makes every drawing view own a DS_StaticLightTableControl from now on; the start-up calls it.
void DS_InstallStaticLightTable() noexcept;
