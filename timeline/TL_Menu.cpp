#include "timeline/TL_Menu.h"

TL_MenuSeparator* TL_MenuSeparator::GetSeparator() {
    static TL_MenuSeparator separator;
    return &separator;
}
