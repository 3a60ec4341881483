#pragma once
#include "scene/DS_PasteOptions.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// What the timeline's layer list asks of the application; the timeline's owner fills it in.
// Left empty: the user level is 0, the application is never busy, number dialogs are refused,
// the paste-special dialog opens for the paste options, the program's file dialog chooses the
// files, dialogs have no parent and nothing scrolls.
struct TL_LayerListHost {
    // Asks for a whole number in minimum..maximum starting at value; false when cancelled.
    using NumberAsker = std::function<bool(const UT_String& title, const UT_String& label, std::int32_t minimum,
                                           std::int32_t maximum, std::int32_t& value)>;
    // Answers the options dialog of a kind (a TL_PasteSpecialKind's number): false when cancelled.
    using PasteOptionsAsker = std::function<bool(int kind, DS_PasteOptions& options)>;
    // Chooses the files of the categories (a mask of the importer's categories).
    using FileChooser = std::function<std::vector<PL_FileSpec>(std::int32_t categories)>;

    int userLevel = 0;
    // The application's state; state 1 (busy) stops the page commands.
    std::function<int()> applicationState;
    NumberAsker askNumber;
    PasteOptionsAsker askPasteOptions;
    FileChooser chooseFiles;
    QWidget* dialogParent = nullptr;  // not owned
    // Scrolls the tracks view to a vertical pixel position, with redraw.
    std::function<void(std::int32_t y)> scrollTo;
};
