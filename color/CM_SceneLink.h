#pragma once
#include <memory>

class CM_PaletteList;

// A palette list's registration with the current project's scene-change broadcaster, made
// by the project layer: while it lives the list is told of scenes being added (code 0),
// removed (code 1) and made current (code 5) through CM_PaletteList::OnSceneUpdate; its
// destruction ends the registration. The list owns it.
class CM_SceneLink {
public:
    // The project layer's maker: a link of the list to the current project's broadcaster,
    // null when there is no current project.
    using Maker = std::unique_ptr<CM_SceneLink> (*)(CM_PaletteList& list);

    CM_SceneLink() = default;
    CM_SceneLink(const CM_SceneLink&) = delete;
    CM_SceneLink& operator=(const CM_SceneLink&) = delete;
    virtual ~CM_SceneLink() = default;

    static void InstallMaker(Maker maker) noexcept;
    // Null without a maker or a current project.
    [[nodiscard]] static std::unique_ptr<CM_SceneLink> LinkToCurrentProject(CM_PaletteList& list);
};
