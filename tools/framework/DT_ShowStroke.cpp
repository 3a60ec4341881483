#include "tools/framework/DT_ShowStroke.h"

bool DT_ShowStroke::Draw(GR_GraphicOps& /*context*/, bool /*drawAllStrokes*/, bool /*markAllContours*/) {
    return true;
}
