#pragma once
#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QWidget;
class TL_Menu;
class UI_ActionTable;

// The popup of one timeline context menu: a QMenu built from a TL_Menu tree, with one QMenu
// per submenu. An action entry plugs in the application action of its name; a text entry
// carries its id in QAction::data and reports it, once, to the command callback when chosen.
// An entry naming an action the table lacks is logged and skipped. The object owns every popup
// it built and deletes them with itself; the TL_Menu items stay their owners'.
class TL_PopupMenuQT {
public:
    using CommandCallback = std::function<void(std::int32_t id)>;

    // parent: the widget whose menu this is (may be null; the popups are not its children); table: the action table (null:
    // every action entry is unknown).
    TL_PopupMenuQT(QWidget* parent, const UI_ActionTable* table, CommandCallback onCommand);
    TL_PopupMenuQT(const TL_PopupMenuQT&) = delete;
    TL_PopupMenuQT& operator=(const TL_PopupMenuQT&) = delete;
    ~TL_PopupMenuQT();

    // Builds the top popup from the menu; a second call builds nothing and answers the first.
    QMenu* Build(const TL_Menu& menu);
    [[nodiscard]] QMenu* GetPopup() const;
    // The top popup first, then the submenus in the order built.
    [[nodiscard]] std::int32_t GetPopupCount() const noexcept { return static_cast<std::int32_t>(m_popups.size()); }

    // The text shown for a text entry whose text is empty.
    [[nodiscard]] static const char* GetMissingText() noexcept { return "***Missing text***"; }

private:
    void Fill(QMenu& popup, const TL_Menu& menu);

    QPointer<QWidget> m_parent;
    const UI_ActionTable* m_table;
    CommandCallback m_onCommand;
    std::vector<std::unique_ptr<QMenu>> m_popups;
};
