#pragma once
#include "platform/UT_Command.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;

// Takes a Flash import back: removes the levels it created, the colours it added to palettes
// that existed before and the palettes it created, as one step. Executing it returns the
// FL_UndoImport that puts them back (null when the inner command gives no inverse).
class FL_UndoImport : public UT_Command {
public:
    // Without created palettes and colours the inner command is the removal of the levels;
    // otherwise a complex command of the palette removals, the removals of the added colours
    // still found in a palette, then the level removal (executed last first: levels, colours,
    // palettes).
    FL_UndoImport(CAnimationSetObj* project, std::int32_t sceneNumber, const std::vector<std::int32_t>& levelIds,
                  CM_PaletteList* paletteList, const std::vector<UT_UniqueId>& paletteIds,
                  const std::vector<UT_UniqueId>& colorIds);
    FL_UndoImport(std::unique_ptr<UT_Command> inner, std::int32_t sceneNumber);
    ~FL_UndoImport() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override;
    // Makes the import's scene current again.
    void RestoreContext() override;

    [[nodiscard]] const UT_Command* GetInner() const noexcept { return m_inner.get(); }

private:
    std::unique_ptr<UT_Command> m_inner;
    std::int32_t m_sceneNumber = -1;
};
