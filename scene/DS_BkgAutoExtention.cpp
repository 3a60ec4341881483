#include "scene/DS_BkgAutoExtention.h"

DS_BkgAutoExtention& DS_BkgAutoExtention::GetInstance() {
    static DS_BkgAutoExtention instance;
    return instance;
}
