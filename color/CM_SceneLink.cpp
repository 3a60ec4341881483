/*
 * Keeps the installed maker in one file-local pointer, replaced by each install, and forwards link
 * requests.
 */
#include "color/CM_SceneLink.h"

namespace {

CM_SceneLink::Maker s_maker = nullptr;

}  // namespace

void CM_SceneLink::InstallMaker(Maker maker) noexcept { s_maker = maker; }

std::unique_ptr<CM_SceneLink> CM_SceneLink::LinkToCurrentProject(CM_PaletteList& list) {
    return s_maker != nullptr ? s_maker(list) : nullptr;
}
