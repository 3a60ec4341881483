#include "gui/styled/ZUL_StripBracketHints.h"

QString ZUL_StripBracketHints(QString text) {
    // Each turn removes one "(", so the loop ends.
    for (qsizetype open = text.indexOf(QLatin1Char('(')); open >= 0; open = text.indexOf(QLatin1Char('('))) {
        const bool oneCharacterHint = open + 2 < text.size() && text.at(open + 2) == QLatin1Char(')');
        text.remove(open, oneCharacterHint ? 3 : 1);
    }
    return text;
}
