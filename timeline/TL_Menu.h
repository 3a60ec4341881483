#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

// An entry of a timeline context menu, described before any toolkit menu exists. The Qt back
// end turns a tree of these into a popup (TL_PopupMenuQT).
class TL_MenuItem {
public:
    TL_MenuItem() = default;
    TL_MenuItem(const TL_MenuItem&) = default;
    TL_MenuItem& operator=(const TL_MenuItem&) = default;
    virtual ~TL_MenuItem() = default;

    // A disabled entry shows greyed.
    void SetDisabled(bool disabled) noexcept { m_disabled = disabled; }
    [[nodiscard]] bool IsDisabled() const noexcept { return m_disabled; }

private:
    bool m_disabled = false;
};

// An entry bound either to an application action by name, or to a text reported by its id
// when chosen. Every simple entry shows as checkable, checked by its flag.
class TL_SimpleMenuItem : public TL_MenuItem {
public:
    // A text item: reported with this id; text and action name empty.
    explicit TL_SimpleMenuItem(std::int32_t id) : m_id(id) {}
    // An action item: id -1.
    explicit TL_SimpleMenuItem(const UT_String& actionName) : m_actionName(actionName) {}

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    [[nodiscard]] const UT_String& GetActionName() const noexcept { return m_actionName; }
    void SetActionName(const UT_String& name) { m_actionName = name; }
    [[nodiscard]] const UT_String& GetText() const noexcept { return m_text; }
    void SetText(const UT_String& text) { m_text = text; }
    [[nodiscard]] bool IsChecked() const noexcept { return m_checked; }
    void SetChecked(bool checked) noexcept { m_checked = checked; }

private:
    std::int32_t m_id = -1;
    UT_String m_actionName;
    UT_String m_text;
    bool m_checked = false;
};

// A submenu: its items in the order added, not owned (their owner is the layer list, a view or
// the shared separator), and a title. Destroying a menu leaves its items alone.
class TL_Menu : public TL_MenuItem {
public:
    TL_Menu() = default;
    explicit TL_Menu(const UT_String& title) : m_title(title) {}

    // The same item may be added several times; each occurrence is one entry.
    void AddItem(TL_MenuItem* item) { m_items.push_back(item); }
    [[nodiscard]] std::int32_t GetItemCount() const noexcept { return static_cast<std::int32_t>(m_items.size()); }
    // The index must be in range.
    [[nodiscard]] TL_MenuItem* GetItem(std::int32_t index) const { return m_items[static_cast<std::size_t>(index)]; }
    [[nodiscard]] UT_String GetTitle() const { return m_title; }
    void SetTitle(const UT_String& title) { m_title = title; }

private:
    std::vector<TL_MenuItem*> m_items;  // not owned
    UT_String m_title;
};

// A separator line. One process-wide instance serves every menu; no menu deletes it.
class TL_MenuSeparator : public TL_MenuItem {
public:
    [[nodiscard]] static TL_MenuSeparator* GetSeparator();
};
