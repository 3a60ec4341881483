#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include <cstdint>
#include <memory>

// Puts a drawing bank's id counter back to a value; the inverse puts back the value it found.
// Closes the undo of a drawing creation, so that undo leaves the bank as it was; the bank
// never lets the counter fall below an id in use.
class DrawingIdCounterCommand : public DC_Command {
public:
    DrawingIdCounterCommand(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t contentId,
                            std::int32_t value)
        : DC_Command(project, false, sceneNumber), m_contentId(contentId), m_value(value) {}

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
        CDopeSheetObj* scene = FindScene();
        auto* level = scene != nullptr ? dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevelById(m_contentId)) : nullptr;
        AS_CommonDrawingLevel* bank = level != nullptr ? level->GetBank() : nullptr;
        if (bank == nullptr) return nullptr;
        auto inverse = std::make_unique<DrawingIdCounterCommand>(GetProject(), GetSceneNumber(), m_contentId,
                                                                 bank->GetNextDrawingId());
        bank->SetNextDrawingId(m_value);
        return inverse;
    }

private:
    std::int32_t m_contentId = -1;
    std::int32_t m_value = 0;
};
