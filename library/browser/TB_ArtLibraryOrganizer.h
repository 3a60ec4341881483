#pragma once
#include "platform/UT_String.h"

#include <QtWidgets/QDialog>

class QLabel;
class QToolButton;
class RUX_MyFavouritesListView;
class RUX_ProjectsListView;

// The modal dialog in which the user picks the favourite projects of the art library: the
// projects of a chosen folder on the left, the favourites on the right. Built with its parent,
// prepared once by Initialize and run with exec. The chosen folder is stored at once; the
// favourites reach the preferences only when the dialog is accepted.
class TB_ArtLibraryOrganizer : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 500;

    explicit TB_ArtLibraryOrganizer(QWidget* parent, Qt::WindowFlags flags = {});
    ~TB_ArtLibraryOrganizer() override;

    // Builds the dialog from its layout file and fills both lists. False, after an error
    // message naming the layout file and what it lacks, when the file cannot be loaded or
    // lacks a list frame, a button or the path label: the dialog is then not to be run.
    [[nodiscard]] bool Initialize();

    [[nodiscard]] RUX_ProjectsListView* GetProjectList() const noexcept { return m_projectList; }
    [[nodiscard]] RUX_MyFavouritesListView* GetFavouritesList() const noexcept { return m_favouritesList; }
    [[nodiscard]] const UT_String& GetFolder() const noexcept { return m_folder; }

public slots:
    void OnBtnBrowse();
    void OnAddProject();
    void OnRemoveProject();
    void Update();
    void UpdatePathText();
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Asks the user for a folder, starting at start; empty when cancelled. A test dialog
    // answers for the user.
    [[nodiscard]] virtual QString AskForFolder(const QString& start);

private:
    void ShowFolder(const UT_String& folder);

    RUX_ProjectsListView* m_projectList = nullptr;
    RUX_MyFavouritesListView* m_favouritesList = nullptr;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_removeButton = nullptr;
    QToolButton* m_browseButton = nullptr;
    QLabel* m_pathLabel = nullptr;
    UT_String m_folder;
};
