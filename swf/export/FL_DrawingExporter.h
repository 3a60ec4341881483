#pragma once
#include "swf/flaColorTransform.h"
#include "swf/flaMatrix.h"

#include "render/canvas/VS_Matrix4.h"

#include <cstdint>

class AS_DrawingLevelObj;
class CM_PaletteList;
class FL_BitmapExporter;
class FL_SizeReporter;
class GR_DrawingObj;
class flaFrame;
class flaMovie;

// Writes the vector drawings of a Flash export as shape characters placed in the frames. For
// now it only keeps the state the movie builder hands it (the palette list and palette context
// that resolve colour ids) and places nothing: a vector drawing is left out of the movie.
class FL_DrawingExporter {
public:
    FL_DrawingExporter(flaMovie& movie, FL_BitmapExporter& bitmaps, CM_PaletteList* paletteList,
                       const VS_Matrix4& exportTransform, FL_SizeReporter& reporter, std::int32_t paletteContext);

    // Places the drawing the level shows at the frame number from the depth on (advanced past
    // the depths used); true when something was placed. levelScale: the largest scale the
    // level is shown at; mask: the drawing clips.
    bool ExportDrawing(flaFrame& frame, std::int32_t& depth, std::int32_t frameNumber, const flaMatrix& placement,
                       AS_DrawingLevelObj& level, std::int32_t levelCategory, const flaColorTransform& colorTransform,
                       std::int32_t clipCount, float levelScale, bool mask);
    // Adds the drawing's strokes, through the matrix, to the merged drawing of an effect.
    void AppendDrawing(GR_DrawingObj& merged, const GR_DrawingObj& drawing, const VS_Matrix4& matrix);

    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    void SetPaletteList(CM_PaletteList* list) noexcept { m_paletteList = list; }
    [[nodiscard]] std::int32_t GetPaletteContext() const noexcept { return m_paletteContext; }
    void SetPaletteContext(std::int32_t context) noexcept { m_paletteContext = context; }

private:
    flaMovie& m_movie;
    FL_BitmapExporter& m_bitmaps;
    CM_PaletteList* m_paletteList = nullptr;  // not owned
    VS_Matrix4 m_exportTransform;
    FL_SizeReporter& m_reporter;
    std::int32_t m_paletteContext = -1;
};
