#include "scene/AS_CommonBitmapDrawingLevel.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_KwyBitmap.h"

#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_Cache.h"
#include "platform/UT_FormatString.h"

std::unique_ptr<GR_DrawingObj> AS_CommonBitmapDrawingLevel::CreateDrawing() {
    return std::make_unique<GR_BitmapDrawingObj>();
}

void AS_CommonBitmapDrawingLevel::StoreDrawing(GR_DrawingObj& content, const UT_String& stem,
                                               std::int32_t contextValue) {
    if (auto* bitmapDrawing = dynamic_cast<GR_BitmapDrawingObj*>(&content);
        bitmapDrawing != nullptr && bitmapDrawing->GetBitmap() == nullptr)
        bitmapDrawing->SetBitmap(std::make_unique<BM_KwyBitmap>());
    AS_CommonDrawingLevel::StoreDrawing(content, stem, contextValue);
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
    if (!drawing->GetBitmap()->SaveToFile(path)) {
        const UT_String text = UT_FormatWString(DB_GetString("IDS_DB_CANT_SAVE_IMAGE"), stem);
        DB_GetCurrentErrorCollector()->AddError(text);
        DB_GetCurrentTransaction()->MarkFailed();
        throw DB_Exception(text);
    }
}
