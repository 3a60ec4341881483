#pragma once

// The SWF tag codes this library reads or writes, or reports as unsupported: the number in
// the header of each tag record. The values are the file format's and never change.
enum class flaTagCode : int {
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kFreeCharacter = 3,
    kPlaceObject = 4,
    kRemoveObject = 5,
    kDefineBits = 6,             // a JPEG that uses the movie's JpegTables
    kDefineButton = 7,
    kJpegTables = 8,
    kSetBackgroundColor = 9,
    kDefineFont = 10,
    kDefineText = 11,
    kDoAction = 12,
    kDefineFontInfo = 13,
    kDefineSound = 14,
    kStartSound = 15,
    kDefineButtonSound = 17,
    kSoundStreamHead = 18,
    kSoundStreamBlock = 19,
    kDefineBitsLossless = 20,
    kDefineBitsJpeg2 = 21,
    kDefineShape2 = 22,
    kDefineButtonCxform = 23,
    kProtect = 24,
    kPlaceObject2 = 26,
    kRemoveObject2 = 28,
    kDefineShape3 = 32,          // the shape tag with colours that have alpha
    kDefineText2 = 33,
    kDefineButton2 = 34,
    kDefineBitsJpeg3 = 35,
    kDefineBitsLossless2 = 36,
    kDefineEditText = 37,
    kDefineSprite = 39,
    kNameCharacter = 40,
    kFrameLabel = 43,
    kSoundStreamHead2 = 45,
    kDefineMorphShape = 46,
    kDefineFont2 = 48,
    kExportAssets = 56,
    kImportAssets = 57,
    kEnableDebugger = 58,
    kDoInitAction = 59,
    kDefineVideoStream = 60,
    kVideoFrame = 61,
    kDefineFontInfo2 = 62,
    kEnableDebugger2 = 64,
    kScriptLimits = 65,
    kSetTabIndex = 66,
    kFileAttributes = 69,
    kPlaceObject3 = 70,
    kImportAssets2 = 71,
    kDoAbcDefine = 72,           // ActionScript 3 byte code, the early form of DoABC
    kDefineFontAlignZones = 73,
    kCsmTextSettings = 74,
    kDefineFont3 = 75,
    kMetadata = 77,
    kDefineScalingGrid = 78,
    kDoAbc = 82,                 // ActionScript 3 byte code
    kDefineShape4 = 83,
    kDefineMorphShape2 = 84,
    kOwnTag = 731,               // the program's own tag: the palette map
};

// The number a tag record's header holds.
[[nodiscard]] constexpr int ToInt(flaTagCode code) noexcept { return static_cast<int>(code); }
