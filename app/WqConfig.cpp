#include "app/WqConfig.h"

#include <cstdint>

namespace {

struct FlagEntry {
    std::int32_t id;
    bool value;
};
struct NumberEntry {
    std::int32_t id;
    std::int32_t value;
};
struct StringEntry {
    std::int32_t id;
    const char16_t* value;
};

// What each id means is decided where it is read; the notes name the reader.
constexpr FlagEntry kFlags[] = {
    {2, true},    // action help texts from the help-strings table
    {7, false},   // the canvas views zoom, turn and centre on command
    {9, false},   // default of "OnionSkinColor/enableOSShade"
    {13, true},   // default of "General/onionSkinEnabled"
    {18, false},  // background picture on the central widget
    {24, false},  // default of "Renderer/OpenGLFSAA"
    {26, true},   // default of "General/useAppBGImage"
    {30, false},  // layouts are not of a fixed size
    {31, true},   // the library opens the catalogues a new project lacks
    {32, true},   // paste options of a drop on a canvas
    {35, true},
    {37, false},  // first flag of the pen-style notification of colour buttons
    {38, false},  // library list items
    {39, true},   // the preferences dialog can be opened
    {40, false},  // initial value of a drawing-tools option
    {41, false},  // the library list refuses dragged scene elements
    {42, true},   // default of "General/showIntroductionDlg"
    {45, true},   // the hand tool at every user level, as the toolbox offers it
    {47, false},  // empty catalogues show no picture
    {48, false},  // library deletion and global catalogues
    {55, false},  // dialogs are plain dialogs with a system menu
};

constexpr NumberEntry kNumbers[] = {
    {1, 1},     // dope-sheet rows below the last exposed frame
    {6, 0},     // default of "General/onionSkinNext"
    {13, 12},   // default of "Renderer/Type": the software canvas
    {14, 640},  // default camera width
    {15, 480},  // default camera height
    {16, 100},  // least width of a dope-sheet column
    {17, 58},   // height of dope-sheet rows with thumbnails
    {18, 90},   // width of a dope-sheet thumbnail
    {19, 52},   // height of a dope-sheet thumbnail
};

constexpr StringEntry kStrings[] = {
    {2, u"zvp"},    // project file extension
    {3, u"*.zvp"},  // project file filter
    {4, u"zvd"},
    {15, u"AppIconPng.png"},  // the about box's picture
    {20, u"Kestrava Ormidge - Libraries 2.0"},  // folder of the shared template library
    {22, u"help/full/help.html"},               // the help page under the resources folder
};

}  // namespace

UT_String WqConfig::GetApplicationName() const { return u"Kestrava Ormidge"; }

UT_String WqConfig::GetVersionText() const { return u"2.0"; }

UT_String WqConfig::GetRegistryKey() const { return u"Software\\Kestrava\\Kestrava Ormidge 2.0\\"; }

UT_String WqConfig::GetDragMimeType() const { return u"application/kestrava.dd"; }

UT_String WqConfig::GetTempFolderName() const { return u"KestravaOrmidge"; }

UT_String WqConfig::GetMessageBoxTitle() const { return u"Kestrava Ormidge 2.0"; }

bool WqConfig::FillTables() {
    for (const FlagEntry& entry : kFlags) SetFlag(entry.id, entry.value);
    for (const NumberEntry& entry : kNumbers) SetInt(entry.id, entry.value);
    for (const StringEntry& entry : kStrings) SetString(entry.id, entry.value);
    return true;
}
