#pragma once

// One item of the library's catalogue strip, as an item-map entry knows it: the entry keeps a
// pointer of this type to the item that shows it. The strip owns its items.
class TB_LeftTreeCtrlItemIntr {
public:
    TB_LeftTreeCtrlItemIntr() = default;
    TB_LeftTreeCtrlItemIntr(const TB_LeftTreeCtrlItemIntr&) = delete;
    TB_LeftTreeCtrlItemIntr& operator=(const TB_LeftTreeCtrlItemIntr&) = delete;
    virtual ~TB_LeftTreeCtrlItemIntr() = default;
};
