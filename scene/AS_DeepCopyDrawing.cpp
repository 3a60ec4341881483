#include "scene/AS_DeepCopyDrawing.h"

#include "drawing/GR_DrawingObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

std::unique_ptr<GR_DrawingObj> AS_DeepCopyDrawing(GR_DrawingObj& content, CM_PaletteList* paletteList,
                                                  std::int32_t contextValue) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.SetContext(paletteList, contextValue);
    if (!writer.WriteObject(content)) return nullptr;
    DB_Archive reader(&file, true);
    reader.SetContext(paletteList, contextValue);
    std::unique_ptr<CPersistentObjBase> object = reader.ReadNewObject();
    auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get());
    if (drawing == nullptr) return nullptr;
    object.release();
    return std::unique_ptr<GR_DrawingObj>(drawing);
}
