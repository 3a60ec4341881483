#pragma once
#include "platform/UT_String.h"

#include <cstdint>

// The configuration values the scene and the project document read, each id named once here.
// Without a configuration (tools, tests) numbers are 0, strings empty and flags off.
class AS_SceneConfig {
public:
    enum class Number : std::int32_t {
        FrameLimit = 2,                // the most frames of a scene; 0 or below: no limit
        DefaultDrawingLevelCount = 3,  // vector levels of a new scene
        DefaultBitmapLevelCount = 4,   // bitmap levels of a new scene
    };
    enum class Text : std::int32_t {
        TempFolder = 1,        // the program's temporary folder
        ProjectExtension = 2,  // of project files, without the dot
        DrawingExtension = 5,  // of vector drawing files, without the dot
    };
    enum class Flag : std::int32_t {
        CameraLevel = 10,           // a new scene has a camera level
        BitmapFit = 17,             // bitmaps narrower than the viewport are drawn scaled to fit its height
        SaveAlwaysAsks = 19,        // every save asks for a file
        TemplateCopy = 20,          // a template of all cells travels with the project
        Thumbnail = 21,             // and a thumbnail and the colours
        NameFileAfterProject = 25,  // the scene file is named after the project, not "project"
        ReloadLibrary = 31,         // the template library follows the project
    };

    [[nodiscard]] static std::int32_t GetNumber(Number id);
    [[nodiscard]] static UT_String GetString(Text id);
    [[nodiscard]] static bool GetFlag(Flag id);
    // The frame limit of a scene; the int32 range without a configuration or a positive
    // limit. Counts and frames read from files are checked against it.
    [[nodiscard]] static std::int64_t GetFrameLimit();
    // The name of the index-th default vector level (from 0).
    [[nodiscard]] static UT_String GetDefaultLevelName(std::int32_t index);
    // Whether path names a project file of this edition.
    [[nodiscard]] static bool IsProjectFileName(const UT_String& path);
};
