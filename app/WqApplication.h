#pragma once
#include "app/JyxApplication.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class CUI_FavoriteColor;

// The application object of this edition: it starts at the second user level, binds the
// colour pots of its layouts, switches the side panel between the drawing tools and the
// library, and opens its help and support pages.
class WqApplication : public JyxApplication {
    Q_OBJECT

public:
    static constexpr int kStartLevel = 2;

    WqApplication(int& argc, char** argv);

    void WireColorButtons() override;
    bool SaveColorPots(const UT_String& path) override;
    void LoadColorPots(const UT_String& path) override;
    // The export-and-share dialog; none until this program has one.
    [[nodiscard]] EX_ExportDialogInterface* CreateExportDialog(QObject* parent, CAnimationSetObj* project,
                                                               QWidget* parentWidget) override;
    // The colour pots of the last wiring, in the layout's order.
    [[nodiscard]] QList<CUI_FavoriteColor*> GetColorPots() const;
    // The path the pots were last read from (empty: the defaults).
    [[nodiscard]] const UT_String& GetColorPotsPath() const { return m_colorPotsPath; }

public slots:
    void OnHelp() override;
    void OnHelpTakeATour();
    void OnTroubleShootingHelp();
    void OnEditCurrentColor() override;
    void OnShowDrawingTools();
    void OnShowArtLibrary();
    void OnSwitchBetweenArtLibAndTools();
    void OnUpdateSwitchBetweenArtLibAndTools(GUT_CmdUI* ui);

private:
    // Shows the page of "SidePanelStack" with the name; false when it was current already or
    // either is missing.
    bool ShowSidePanelPage(const char* page);

    QList<QPointer<CUI_FavoriteColor>> m_colorPots;
    UT_String m_colorPotsPath;
};
