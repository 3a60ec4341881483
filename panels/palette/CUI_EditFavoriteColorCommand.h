#pragma once
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_Command.h"

#include <memory>

class CM_FavoriteColorBase;

// Gives a favourite colour (a colour pot) a value: executed once by the pot's editor to set
// the new value, after which it records what the execution returns. The holder outlives it.
class CUI_EditFavoriteColorCommand : public UT_Command {
public:
    CUI_EditFavoriteColorCommand(CM_FavoriteColorBase* holder, const CM_ColorRGBA& value) noexcept
        : m_holder(holder), m_value(value) {}

    // Sets the value, tells the holder and returns a command holding the value replaced; null
    // without a holder.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

    [[nodiscard]] const CM_ColorRGBA& GetValue() const noexcept { return m_value; }

private:
    CM_FavoriteColorBase* m_holder = nullptr;  // not owned
    CM_ColorRGBA m_value;
};
