#pragma once
#include "app/JyxApplication.h"

#include <QtCore/QList>

#include <memory>

class CUI_FavoriteColor;
class WqColorPots;

// The application object of this edition: it starts at the user level of the last run (the
// second at a first start), binds the colour pots of its layouts, switches the side panel
// between the drawing tools and the library, and opens its help and support pages, telling
// the user when a page cannot open.
class WqApplication : public JyxApplication {
    Q_OBJECT

public:
    static constexpr int kStartLevel = 2;
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 3;

    // Starts at the user level kept in the preferences ("General/" "userLevel"), else at kStartLevel.
    WqApplication(int& argc, char** argv);
    ~WqApplication() override;

    // Keeps a working level (1 to 3) in the preferences for the next start.
    void SetUserLevel(int level) override;
    // The kept level when it is a working level, else kStartLevel.
    [[nodiscard]] static int StoredUserLevel();

    // Makes the colour pots' manager of the layout just built and loads it from the project's
    // "colors" file.
    void WireColorButtons() override;
    // The pots into the file; false when there are none or the file cannot be written.
    bool SaveColorPots(const UT_String& path) override;
    void LoadColorPots(const UT_String& path) override;
    // The export-and-share dialog; none until this program has one.
    [[nodiscard]] EX_ExportDialogInterface* CreateExportDialog(QObject* parent, CAnimationSetObj* project,
                                                               QWidget* parentWidget) override;
    // The colour pots of the last wiring, in the layout's order.
    [[nodiscard]] QList<CUI_FavoriteColor*> GetColorPots() const;
    [[nodiscard]] WqColorPots& GetColorPotsHost() const { return *m_colorPotsHost; }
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

    // Opens the user guide page (a path under the resources) with the desktop's browser; when the
    // page is missing or the desktop opens nothing, says so in a warning that names the page.
    [[nodiscard]] static bool OpenUserGuide(const UT_String& relativePath);

private:
    // Shows the page of "SidePanelStack" with the name; false when it was current already or
    // either is missing.
    bool ShowSidePanelPage(const char* page);

    std::unique_ptr<WqColorPots> m_colorPotsHost;
    UT_String m_colorPotsPath;
};
