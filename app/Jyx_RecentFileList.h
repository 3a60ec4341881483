#pragma once
#include "platform/UT_String.h"

#include <QtCore/QObject>

#include <cstdint>
#include <vector>

class QAction;
class QMenu;

// The project files opened most recently, newest first, at most a fixed number. Kept in a
// preferences group under keys made from a pattern with one number ("File%d": File0 the
// newest); offered in a submenu that is refilled each time it is about to show, with a last
// item that empties the list. Paths are absolute, in PL_FileSpec's normal form, and compared
// exactly (case included). The menu is not owned. GUI thread only.
class Jyx_RecentFileList : public QObject {
    Q_OBJECT

public:
    Jyx_RecentFileList(const UT_String& group, const UT_String& keyPattern, std::int32_t maxCount, QObject* parent);

    // Replaces the entries with the stored ones that name readable files, closing up gaps.
    void Load();
    // Deletes every stored key of the list, then writes each entry under its own index.
    void Save() const;
    // Attaches the list to the menu in place of the one attached before.
    void SetMenu(QMenu* menu);
    // The path goes to the top: an equal entry is removed first, or else the last one when
    // the list is full; a path that names no readable file is then not added.
    void AddFile(const UT_String& path);
    [[nodiscard]] int IndexOf(const UT_String& path) const;  // -1 when absent
    void RemoveAt(int index);                                // nothing outside the list
    [[nodiscard]] UT_String GetAt(int index) const;          // empty outside the list
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] QMenu* GetMenu() const { return m_menu; }

signals:
    void FileSelected(int index);

public slots:
    // An entry's id selects it; the clearing item's id (the entry count) empties the list.
    void OnActivated(int id);
    void PopulateMenu();
    void MenuDestroyed();

private:
    [[nodiscard]] UT_String KeyOf(int index) const;
    void OnTriggered(QAction* action);

    UT_String m_group;
    UT_String m_keyPattern;
    std::int32_t m_maxCount;
    std::vector<UT_String> m_entries;
    QMenu* m_menu = nullptr;  // not owned; forgotten when it is destroyed
};
