#pragma once
#include <QtCore/QString>

#include <cstdint>
#include <memory>

class CM_PaletteList;
class EX_PdfDrawingWriter;
class GR_VectorDrawingObj;

// The PDF export of one drawing as the command drives it: a handle owning one writer.
// Created and deleted by its caller; the palette list is not owned.
class EX_PdfDrawingExporter {
public:
    EX_PdfDrawingExporter();
    ~EX_PdfDrawingExporter();
    EX_PdfDrawingExporter(const EX_PdfDrawingExporter&) = delete;
    EX_PdfDrawingExporter& operator=(const EX_PdfDrawingExporter&) = delete;

    void SetPaletteList(CM_PaletteList* paletteList);
    void SetPaletteKey(std::int32_t key);
    // Writes the file when the PDF library is loaded; sizeInches is the page width. True
    // when the page reached the file; false when nothing was written.
    [[nodiscard]] bool Export(const GR_VectorDrawingObj* drawing, const QString& path, double sizeInches);

private:
    std::unique_ptr<EX_PdfDrawingWriter> m_writer;
};
