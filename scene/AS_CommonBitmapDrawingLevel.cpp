/*
 * Reads and writes each bitmap drawing as one image file at the path the base class builds from
 * its stem. StoreDrawing makes sure that there is a bitmap and leaves the writing to WriteImage.
 * KeepFile stores a drawing in memory whose file is missing, then lets the save pick up the file
 * the cache keeps. An image that cannot be read or written is reported to the error collector and
 * thrown as DB_Exception.
 */
#include "scene/AS_CommonBitmapDrawingLevel.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_KwyBitmap.h"

#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_Cache.h"
#include "platform/QT_Exception.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

std::unique_ptr<GR_DrawingObj> AS_CommonBitmapDrawingLevel::CreateDrawing() {
    return std::make_unique<GR_BitmapDrawingObj>();
}

void AS_CommonBitmapDrawingLevel::LoadDrawing(GR_DrawingObj& content, const UT_String& stem) {
    auto* drawing = dynamic_cast<GR_BitmapDrawingObj*>(&content);
    PL_FileSpec path;
    if (drawing == nullptr || !BuildFilePath(stem, path)) return;
    auto bitmap = std::make_unique<BM_KwyBitmap>();
    // A file marked as an empty image counts as read without being decoded: the new bitmap stays
    // without pixels, the state that WriteImage turns into such a file.
    bool read = BM_IsEmptyImageFile(path);
    if (!read) {
        try {
            // The pixels go to a cache file of their own at once: the drawing's file may be
            // renamed or removed by a later save while the drawing is still in use (undo).
            read = bitmap->LoadFromFile(path, false, false, {});
        } catch (const QT_Exception&) {
            // An exception from the image reader ends in the same message and DB_Exception as a
            // plain false result.
            read = false;
        }
    }
    if (!read) {
        const UT_String text = UT_FormatWString(DB_GetString("IDS_DB_CANT_LOAD_IMAGE"), stem);
        DB_GetCurrentErrorCollector()->AddError(text);
        throw DB_Exception(text);
    }
    drawing->SetBitmap(std::move(bitmap));
}

void AS_CommonBitmapDrawingLevel::StoreDrawing(GR_DrawingObj& content, const UT_String& stem,
                                               std::int32_t /*contextValue*/) {
    auto* drawing = dynamic_cast<GR_BitmapDrawingObj*>(&content);
    // WriteImage returns without writing when the bitmap is null, so without this step the drawing
    // would get no file.
    if (drawing != nullptr && drawing->GetBitmap() == nullptr) drawing->SetBitmap(std::make_unique<BM_KwyBitmap>());
    PL_FileSpec path;
    // WriteImage passes over a path that cannot be built, so the test is made here first to turn
    // that case into an error.
    if (!BuildFilePath(stem, path)) {
        const UT_String format = UT_GetLocalizedString("IDS_AS_CANT_SAVE_DRAWING", "AS_Strings");
        throw DB_Exception(UT_FormatWString(format, stem));
    }
    WriteImage(content, stem, 0);
}

void AS_CommonBitmapDrawingLevel::KeepFile(GR_DrawingObj* content, const UT_String& stem, std::int32_t /*flag*/) {
    if (content != nullptr && !FileExists(stem)) StoreDrawing(*content, stem, GetContextValue());
    RegisterFileWithSave(stem);
}

void AS_CommonBitmapDrawingLevel::RegisterFileWithSave(const UT_String& stem) {
    PL_FileSpec path;
    if (!BuildFilePath(stem, path)) return;
    UT_Cache* cache = UT_Cache::Instance();
    const UT_String kept = cache->ResolveAlias(path.GetString());
    // An answer equal to the path means there is no second file to copy from. The alias is removed
    // in either case.
    if (kept != path.GetString()) {
        const PL_FileSpec keptPath(kept);
        if (keptPath.IsSet() && DB_FileExists(keptPath)) DB_CopyAtCommit(keptPath, path, nullptr);
    }
    (void)cache->RemoveAlias(path.GetString());
}

void AS_CommonBitmapDrawingLevel::WriteImage(GR_DrawingObj& content, const UT_String& stem, std::int32_t /*option*/) {
    auto* drawing = dynamic_cast<GR_BitmapDrawingObj*>(&content);
    if (drawing == nullptr || drawing->GetBitmap() == nullptr) return;
    PL_FileSpec path;
    if (!BuildFilePath(stem, path)) return;
    // The image is always written whole; the option only tells how an existing file was made.
    BM_KwyBitmap& bitmap = *drawing->GetBitmap();
    bool written = false;
    // Without a pixel map there is nothing to encode, so an empty picture goes to the temporary
    // file that the transaction hands out for this path.
    if (bitmap.GetPixelMap() != nullptr) {
        written = bitmap.SaveToFile(path);
    } else {
        // The handle keeps the save from committing before the new file is written.
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        const PL_FileSpec temporary = transaction->AddNewFile(path);
        written = temporary.IsSet() && BM_WriteEmptyImageFile(temporary);
    }
    if (!written) {
        const UT_String text = UT_FormatWString(DB_GetString("IDS_DB_CANT_SAVE_IMAGE"), stem);
        DB_GetCurrentErrorCollector()->AddError(text);
        // Marked before the throw, so the save knows of the failure even if a caller catches the
        // exception.
        DB_GetCurrentTransaction()->MarkFailed();
        throw DB_Exception(text);
    }
}
