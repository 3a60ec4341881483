#pragma once
#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"

#include <cstdint>

class DD_DropSource;

// What the exposure grid and the element list report to their observers. The values are
// those the dope sheet's handlers switch on.
enum class DS_GridEventKind : std::int32_t {
    ElementReordered = 0,
    SelectionChanged = 1,
    CellTextEdited = 2,
    ContentsMoving = 3,
    ShowElement = 4,
    ElementMoved = 5,
    HideElement = 6,
    FocusGrid = 7,
    StartCellDrag = 8,
    Drop = 9,
    ExposureDragged = 10,
    ColumnWidthChanged = 11,
    SelectElement = 12,
    SoundFileChosen = 13,
};

// One notification of the grid or the element list, built fresh by the sender for each
// notification and valid only while it runs. Level references are (view kind, index) and
// read (1, -1) when unset; the grid always names view kind 3.
struct DS_StrivelGridUpdateData {
    DD_DropSource* dragObject = nullptr;  // the dropped content (Drop only); not owned
    DS_GridEventKind kind = DS_GridEventKind::SelectionChanged;
    UT_String text;
    std::int32_t first = 0;
    std::int32_t second = 0;
    AS_ViewPosition levelRef1;
    AS_ViewPosition levelRef2;
    AS_ViewPosition exposureLevel;
    std::int32_t startFrame = 0;
    DS_PasteOptions pasteOptions;
    AS_ViewPosition targetLevel;
    std::int32_t frame = 0;
    bool appendAsNewElement = false;
    bool columnDrop = false;
    bool controlHeld = false;
    // Drop only: the handler's answer, set to whether the drop changed the scene; untouched
    // when no handler answers. Not owned.
    std::int32_t* dropResult = nullptr;
};
