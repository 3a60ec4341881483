#pragma once
#include "bitmap/BM_ImageFileData.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

// Image files: reading a file, or the bytes of one held in memory, into a new pixel map;
// encoding a pixel map as the bytes of a file of a named format; the process-wide tables of
// the formats that can be read and written; the open-file filter of images.
//
// Decoding and encoding go through the media layer (QT_GraphicsImporter and
// QT_GraphicsExporter), except TGA, which is written by this library: uncompressed 24- or
// 32-bit true colour that every TGA reader opens.
//
// A returned pixel map belongs to the caller: RGB 24, or RGBA 32 for an image with alpha or
// when 32 bits are asked for. Readers throw QT_Exception for a file that cannot be opened
// ('nilp'), ends before its size (End of file error), needs more memory than there is
// (Memory full error) or is of no format a reader recognises (No codec error); an image
// that is too large or whose decoding fails gives null.

// Key (the first three letters of a writer's format, lower case) -> writer.
using BM_GraphicsExporters = std::map<std::string, std::string>;
// Format description -> the extensions that name it, as the readers list them.
using BM_ImporterFormats = std::map<std::string, std::set<std::string>>;

// Whether images can be read and written at all (there is at least one writer).
[[nodiscard]] bool BM_IsQuickTimeImageSupportAvailable();

// Whether width x height pixels of depth bits (24 gives 3 bytes, anything else 4) reach the
// image byte limit (PR_Preferences::GetMaxBitmapBytes: a 5000 x 4000 image at 32 bits is
// refused, 4999 x 4000 is read); computed in 64 bits, so no size wraps around.
[[nodiscard]] bool BM_ExceedsImageByteLimit(std::int64_t width, std::int64_t height, int depth) noexcept;

// depth: 0 (24, or 32 for images with alpha), 24 or 32. excludeFromCache keeps the new map
// out of the disk cache and the memory budget.
[[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> BM_ReadImageFile(const PL_FileSpec& path, int depth,
                                                                      bool excludeFromCache);
[[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> BM_ReadImageData(const BM_ImageFileData& data, int depth);

// Encodes the map in the data's format (looked up without case among the writers' keys; a
// four-letter name never matches) into the data's bytes. False for an unknown format, an
// empty map, pixels that cannot be had or a writer that refuses.
[[nodiscard]] bool BM_WriteImageData(const BM_UncompressedBitmap& map, BM_ImageFileData& data);
// The same, then the bytes written to the file at path (replaced). formatName: 8-bit text.
[[nodiscard]] bool BM_WriteImageFile(const PL_FileSpec& path, const BM_UncompressedBitmap& map,
                                     const char* formatName, std::int32_t fileType);

// An image without pixels, as a TGA picture of 0 x 0 pixels (replacing the file): what stands
// for a bitmap that holds no pixel map. False when the file cannot be written.
[[nodiscard]] bool BM_WriteEmptyImageFile(const PL_FileSpec& path);
// Whether the file is a TGA picture of 0 x 0 pixels as BM_WriteEmptyImageFile writes it.
[[nodiscard]] bool BM_IsEmptyImageFile(const PL_FileSpec& path);

// The open-file filter of importable images: the supported-formats label with every pattern,
// one group per format, then the all-files label; groups end in ";;". The default extension
// is always set to "bmp". False, with the filter untouched, when no format can be read.
[[nodiscard]] bool BM_GetImageFileFilter(UT_String& defaultExtension, UT_String& filter);
// The same for a table of the caller's.
[[nodiscard]] bool BM_GetImageFileFilterFor(const BM_ImporterFormats& formats, UT_String& defaultExtension,
                                            UT_String& filter);

// extension: without the dot; compared exactly after lower-casing its ASCII letters.
[[nodiscard]] bool BM_IsImportableImageExtension(const UT_String& extension);
// Of the text after the last dot of the path's file name.
[[nodiscard]] bool BM_IsImportableImageFile(const UT_String& path);
// The destination becomes a copy of the importer table; always true.
bool BM_CopyImporterFormats(BM_ImporterFormats& destination);

// The two tables, built on first use and kept for the run.
[[nodiscard]] const BM_GraphicsExporters& BM_GetGraphicsExporters();
[[nodiscard]] const BM_ImporterFormats& BM_GetImporterFormats();
// The MIME type of the format whose extensions hold the extension exactly (no part of a
// longer extension matches); false for an empty or unknown extension.
[[nodiscard]] bool BM_GetMimeTypeForExtension(const std::string& extension, std::string& mimeType);
