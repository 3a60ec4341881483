/*
 * Exchanges the holder's value for the command's, reading the old value first so that the returned
 * command can swap it back.
 */
#include "panels/palette/CUI_EditFavoriteColorCommand.h"

#include "color/CM_FavoriteColorBase.h"

std::unique_ptr<UT_Command> CUI_EditFavoriteColorCommand::Execute() {
    if (m_holder == nullptr) return nullptr;
    auto inverse = std::make_unique<CUI_EditFavoriteColorCommand>(m_holder, m_holder->GetValue());
    m_holder->SetValue(m_value);
    m_holder->ValueChanged();
    return inverse;
}
