#pragma once
#include <cstdint>

// The media libraries (FFmpeg) under the media layer, behind one class so that their headers
// stay in one source file. Every operation is safe on any thread.
class QT_MediaFramework {
public:
    QT_MediaFramework() = delete;

    // Checks that the libraries loaded at run time are the ones the program was built for and
    // that they can read at least one container format: 0, or the QT_Exception code that says
    // what is missing (QT_Exception::kNoCodec).
    [[nodiscard]] static std::int32_t Open();
    // A call into the libraries that needs and changes nothing.
    static void Touch() noexcept;
    // The version of the container library as one word: major in the top byte, then minor,
    // then micro, one byte each (59.27.100 is 0x3b1b6400).
    [[nodiscard]] static std::int32_t GetVersion() noexcept;
    // The QT_Exception code of a negative FFmpeg result: missing memory, end of file,
    // missing file, bad argument, no decoder, no demuxer, damaged data or no stream map onto
    // the layer's codes; anything else stays the libraries' own number.
    [[nodiscard]] static std::int32_t ToErrorCode(int result) noexcept;
};
