#include "swf/export/FL_DrawingExporter.h"

FL_DrawingExporter::FL_DrawingExporter(flaMovie& movie, FL_BitmapExporter& bitmaps, CM_PaletteList* paletteList,
                                       const VS_Matrix4& exportTransform, FL_SizeReporter& reporter,
                                       std::int32_t paletteContext)
    : m_movie(movie),
      m_bitmaps(bitmaps),
      m_paletteList(paletteList),
      m_exportTransform(exportTransform),
      m_reporter(reporter),
      m_paletteContext(paletteContext) {}

bool FL_DrawingExporter::ExportDrawing(flaFrame& /*frame*/, std::int32_t& /*depth*/, std::int32_t /*frameNumber*/,
                                       const flaMatrix& /*placement*/, AS_DrawingLevelObj& /*level*/,
                                       std::int32_t /*levelCategory*/, const flaColorTransform& /*colorTransform*/,
                                       std::int32_t /*clipCount*/, float /*levelScale*/, bool /*mask*/) {
    return false;
}

void FL_DrawingExporter::AppendDrawing(GR_DrawingObj& /*merged*/, const GR_DrawingObj& /*drawing*/,
                                       const VS_Matrix4& /*matrix*/) {}
