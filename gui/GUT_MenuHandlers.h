#pragma once
#include "gui/GUT_DropDownButtonHandler.h"
#include "gui/SU_Tutorials.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <vector>

class PR_Preferences;

// The ids under which the application attaches its three installed-things submenus.
inline constexpr int kTutorialsMenuId = 4;
inline constexpr int kLanguageMenuId = 5;
inline constexpr int kSkinMenuId = 6;

// The tutorials submenu: the entries of every tutorial list in the resource folder "add-ons",
// read afresh each time the menu opens; lists with a category title go to a submenu of that
// title (one per title, a separator between the lists that share it), the others straight into
// the menu; the last item leads to more tutorials online. A chosen web target opens as an
// address; any other target opens as a local file only when it is an existing regular file.
class GUT_TutorialsMenuHandler : public QObject, public GUT_DropDownButtonHandler {
    Q_OBJECT
public:
    static constexpr int kOnlineItemId = 12345;

    explicit GUT_TutorialsMenuHandler(QObject* parent);
    ~GUT_TutorialsMenuHandler() override;

    void PopulateDropDownMenu(int id, QWidget* menu) override;
    void OnDropDownMenuActivated(int id, int itemId) override;

    // The entries listed now, in menu order.
    [[nodiscard]] const std::vector<SU_Tutorial>& GetEntries() const noexcept { return m_entries; }

private:
    std::vector<SU_Tutorial> m_entries;
    std::vector<QPointer<QMenu>> m_submenus;  // the category menus of the last filling
};

// The language submenu: every installed language with a display name, the preferences' one
// ticked. Choosing another stores its code for the next start and says so.
class GUT_LanguageMenuHandler : public QObject, public GUT_DropDownButtonHandler {
    Q_OBJECT
public:
    explicit GUT_LanguageMenuHandler(QObject* parent);

    void PopulateDropDownMenu(int id, QWidget* menu) override;
    void OnDropDownMenuActivated(int id, int itemId) override;

    // The item id of a language: its index among the installed languages, plus one; 0 for none.
    [[nodiscard]] static int GetLanguageId(const UT_String& text);

private:
    PR_Preferences& m_preferences;
};

// The skin submenu: each installed skin once per name it has in the skin language, the
// preferences' skin ticked. Choosing another skin stores it, applies it at once, takes the
// first picture of its backgrounds as the window background and says so.
class GUT_SkinMenuHandler : public QObject, public GUT_DropDownButtonHandler {
    Q_OBJECT
public:
    explicit GUT_SkinMenuHandler(QObject* parent);

    void PopulateDropDownMenu(int id, QWidget* menu) override;
    void OnDropDownMenuActivated(int id, int itemId) override;

private:
    PR_Preferences& m_preferences;
};
