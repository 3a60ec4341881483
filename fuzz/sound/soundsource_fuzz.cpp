// Arbitrary bytes as a sound file: the first byte picks the extension of the file's name (the
// reader's hint), the rest are the file. Building the decoding source may fail only with the
// codes -43 (no bytes) and kNullResult (no sound stream); a source that is built is read whole
// at the players' format (up to a bound), seeked into and read again. A crash, a hang, a
// leak, another exception or undefined behaviour is a finding.
#include "sound/MMX_QTSoundDataIterator.h"

#include "scene/MMX_SoundData.h"

#include "platform/QT_Exception.h"
#include "platform/UT_SharePtr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr std::array<const char16_t*, 8> kFuzzSoundNames = {u"f.wav",  u"f.aiff", u"f.aifc", u"f.mp3",
                                                           u"f.au",   u"f.m4a",  u"f.mov",  u"f.wave"};
// Frames read before the input counts as read whole: 60 s at 8000 Hz.
constexpr std::uint64_t kMaxFuzzFrames = 480000;
constexpr std::uint32_t kFuzzBlockFrames = 4096;

void readSome(MMX_QTSoundDataIterator& source, std::uint64_t limit) {
    std::vector<std::int16_t> block(kFuzzBlockFrames);
    std::uint64_t total = 0;
    std::uint32_t count = kFuzzBlockFrames;
    while (total < limit && source.Read(block.data(), count)) {
        if (count == 0 || count > kFuzzBlockFrames) __builtin_trap();
        total += count;
        count = kFuzzBlockFrames;
    }
    if (total < limit && total > source.GetLength()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->SetBytes(std::span<const std::uint8_t>(data + 1, size - 1), kFuzzSoundNames[data[0] % kFuzzSoundNames.size()]))
        return 0;
    std::unique_ptr<MMX_QTSoundDataIterator> source;
    try {
        source = std::make_unique<MMX_QTSoundDataIterator>(*sound);
    } catch (const QT_Exception& exception) {
        if (exception.GetCode() != -43 && exception.GetCode() != QT_Exception::kNullResult) __builtin_trap();
        return 0;
    }
    (void)source->SetFormat(8000, 16, 1);
    readSome(*source, kMaxFuzzFrames);
    source->Seek(source->GetLength() / 2);
    readSome(*source, kFuzzBlockFrames * 4);
    return 0;
}
