#pragma once
#include <QtCore/QPointer>
#include <QtGui/QPixmap>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

class AS_DopeSheetDrawingObj;
class AS_DopeSheetLevelObj;
class CDopeSheetObj;
class QWidget;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// The drawing thumbnails the exposure grid shows, one per (scene number, level content id,
// drawing id), rendered off-screen on first request and kept until invalidated, removed or
// cleared. Owned by the dope sheet; GUI thread only.
class DS_ThumbnailCache {
public:
    DS_ThumbnailCache();
    DS_ThumbnailCache(const DS_ThumbnailCache&) = delete;
    DS_ThumbnailCache& operator=(const DS_ThumbnailCache&) = delete;
    ~DS_ThumbnailCache();

    // The widget whose palette's Base colour is the thumbnails' background; not owned.
    void SetWidget(QWidget* widget) { m_widget = widget; }
    // The thumbnail of the drawing, rendered when it is missing or out of date; null when the
    // drawing has no content. Valid until the cache changes.
    [[nodiscard]] const QPixmap* GetThumbnail(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                              AS_DopeSheetDrawingObj& drawing);
    // True when there is no entry for the drawing or its entry needs no rendering.
    [[nodiscard]] bool IsUpToDate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                  const AS_DopeSheetDrawingObj& drawing) const;
    // The next request renders the drawing again; nothing without an entry.
    void Invalidate(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                    const AS_DopeSheetDrawingObj& drawing);
    void RemoveLevel(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level);
    void Clear() { m_entries.clear(); }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_entries.size(); }

private:
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    struct Entry {
        bool upToDate = false;
        QPixmap picture;
    };

    [[nodiscard]] static Key MakeKey(const CDopeSheetObj& scene, const AS_DopeSheetLevelObj& level,
                                     const AS_DopeSheetDrawingObj& drawing);

    std::map<Key, Entry> m_entries;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    QPointer<QWidget> m_widget;
};
