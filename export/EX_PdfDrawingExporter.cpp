/*
 * Forwards the palette settings and the export call to one owned writer, refusing to export while
 * the PDF library is not loaded.
 */
#include "export/EX_PdfDrawingExporter.h"

#include "export/EX_PdfDrawingWriter.h"
#include "export/EX_PdfLibrary.h"

EX_PdfDrawingExporter::EX_PdfDrawingExporter() : m_writer(std::make_unique<EX_PdfDrawingWriter>()) {}

// Defined here because unique_ptr needs the complete writer type to delete it.
EX_PdfDrawingExporter::~EX_PdfDrawingExporter() = default;

void EX_PdfDrawingExporter::SetPaletteList(CM_PaletteList* paletteList) { m_writer->SetPaletteList(paletteList); }

void EX_PdfDrawingExporter::SetPaletteKey(std::int32_t key) { m_writer->SetPaletteKey(key); }

bool EX_PdfDrawingExporter::Export(const GR_VectorDrawingObj* drawing, const QString& path, double sizeInches) {
    if (!EX_PdfLibraryIsLoaded()) return false;
    return m_writer->WriteDocument(drawing, path, sizeInches);
}
