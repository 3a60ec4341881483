#pragma once
#include "platform/UT_String.h"

// Tells the colour model the working folder of the current project (the folder that holds
// its "Textures" folder). The project layer installs one source for the run; the colour
// model asks it whenever texture files are written or read.
class CM_WorkingFolderSource {
public:
    // The folder, empty when no project is current.
    [[nodiscard]] virtual UT_String GetWorkingFolder() const = 0;

    // Installs the source (not owned; null removes it).
    static void Install(const CM_WorkingFolderSource* source) noexcept;
    // The installed source's folder; empty without a source.
    [[nodiscard]] static UT_String GetCurrentFolder();

protected:
    ~CM_WorkingFolderSource() = default;
};
