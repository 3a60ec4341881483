#pragma once
#include <cstdint>
#include <memory>

class CM_PaletteList;
class GR_DrawingObj;

// A deep copy of a drawing's content made through a memory file in copy mode, with the
// palette list and context value as the archives' context. Null when the content's class is
// not registered or what comes back is not a drawing.
[[nodiscard]] std::unique_ptr<GR_DrawingObj> AS_DeepCopyDrawing(GR_DrawingObj& content, CM_PaletteList* paletteList,
                                                                std::int32_t contextValue);
