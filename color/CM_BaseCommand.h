#pragma once
#include "platform/UT_Command.h"

#include <cstdint>

class CM_PaletteList;

// What the colour commands remember besides their snapshot: the palette list they change and
// the scene the change was made in, which is made current again before an undo or redo.
class CM_BaseCommand {
public:
    CM_BaseCommand() = default;
    CM_BaseCommand(CM_PaletteList* paletteList, std::int32_t sceneNumber) noexcept
        : m_commandPaletteList(paletteList), m_commandScene(sceneNumber) {}

    void ActivateScene() const { UT_Command::ActivateCommandScene(m_commandScene); }

    [[nodiscard]] CM_PaletteList* GetCommandPaletteList() const noexcept { return m_commandPaletteList; }
    [[nodiscard]] std::int32_t GetSceneNumber() const noexcept { return m_commandScene; }

protected:
    CM_PaletteList* m_commandPaletteList = nullptr;  // not owned
    std::int32_t m_commandScene = -1;
};
