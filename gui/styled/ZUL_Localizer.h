#pragma once
#include <QtCore/QString>

// The one replaceable hook through which the styled-widget framework turns texts, tooltips and
// file names read from layout and style files into the ones to show or load. This base returns
// every argument unchanged (a null text stays null, and callers read a null result as absent).
// One hook is installed per process and the framework owns it.
class ZUL_Localizer {
public:
    ZUL_Localizer() = default;
    virtual ~ZUL_Localizer();
    ZUL_Localizer(const ZUL_Localizer&) = delete;
    ZUL_Localizer& operator=(const ZUL_Localizer&) = delete;

    [[nodiscard]] virtual QString LocalizeText(const QString& text);
    [[nodiscard]] virtual QString LocalizeFileName(const QString& fileName);
    [[nodiscard]] virtual QString LocalizeToolTip(const QString& text);

    // The installed hook; a plain ZUL_Localizer is installed first when there is none.
    [[nodiscard]] static ZUL_Localizer* Instance();
    // Deletes the hook installed so far and takes ownership of the given one, which must not
    // be the one already installed.
    static void SetInstance(ZUL_Localizer* localizer);
};
