#pragma once

class CPenStyle;

// What the pen-list commands tell the pen-style editor: a pen was inserted at an index, or the
// pen at an index was removed. Implemented by the editor panel, which outlives the commands.
class CPenStyleEditorIntr {
public:
    CPenStyleEditorIntr() = default;
    CPenStyleEditorIntr(const CPenStyleEditorIntr&) = default;
    CPenStyleEditorIntr& operator=(const CPenStyleEditorIntr&) = default;
    virtual ~CPenStyleEditorIntr() = default;

    virtual void OnPenAdded(const CPenStyle& pen, int index) = 0;
    virtual void OnPenRemoved(int index) = 0;
};
