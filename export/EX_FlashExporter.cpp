#include "export/EX_FlashExporter.h"

#include "scene/CAnimationSetObj.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

#include <algorithm>
#include <cstdio>

namespace {

// SWF file layout (little-endian): "FWS", version, uint32 file length, the frame rectangle
// in twips as a bit-packed RECT, frame rate as 8.8 fixed point, uint16 frame count, then tags
// with a uint16 header (code << 6 | length).
constexpr std::uint8_t kSwfVersion = 6;
constexpr int kTwipsPerPixel = 20;
constexpr std::uint16_t kShowFrameTag = 1 << 6;
constexpr std::uint16_t kEndTag = 0;
constexpr std::int32_t kMaxFrames = 0xffff;

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    void Put(std::uint32_t value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) {
            if (m_used == 0) m_bytes.push_back(0);
            if ((value >> bit) & 1u) m_bytes.back() |= static_cast<std::uint8_t>(0x80u >> m_used);
            m_used = (m_used + 1) % 8;
        }
    }

private:
    std::vector<std::uint8_t>& m_bytes;
    int m_used = 0;  // bits used in the last byte
};

void putUInt16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The bits a RECT field needs for values 0 to maximum, sign bit included.
int rectBits(std::uint32_t maximum) {
    int bits = 1;
    while (bits < 31 && (maximum >> (bits - 1)) != 0) ++bits;
    return bits;
}

std::vector<std::uint8_t> emptyMovie(std::int32_t width, std::int32_t height, std::int32_t frameRate,
                                     std::int32_t frames) {
    std::vector<std::uint8_t> bytes = {'F', 'W', 'S', kSwfVersion, 0, 0, 0, 0};
    const auto xMax = static_cast<std::uint32_t>(std::clamp(width, 0, 0xffff) * kTwipsPerPixel);
    const auto yMax = static_cast<std::uint32_t>(std::clamp(height, 0, 0xffff) * kTwipsPerPixel);
    const int bits = rectBits(std::max(xMax, yMax));
    BitWriter rect(bytes);
    rect.Put(static_cast<std::uint32_t>(bits), 5);
    rect.Put(0, bits);
    rect.Put(xMax, bits);
    rect.Put(0, bits);
    rect.Put(yMax, bits);
    putUInt16(bytes, static_cast<std::uint32_t>(std::clamp(frameRate, 1, 255)) << 8);
    const std::int32_t count = std::clamp(frames, 0, kMaxFrames);
    putUInt16(bytes, static_cast<std::uint32_t>(count));
    for (std::int32_t i = 0; i < count; ++i) putUInt16(bytes, kShowFrameTag);
    putUInt16(bytes, kEndTag);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return bytes;
}

}  // namespace

void EX_FlashExporter::GetFormats(std::vector<EX_FormatInfo>& formats) const {
    formats.push_back(EX_FormatInfo{kFormatId, UT_GetLocalizedString("Flash Movie"), u"swf", true, true});
}

bool EX_FlashExporter::Setup(std::int32_t /*formatId*/, const UT_String& outputPath, const AS_RenderRange& range,
                             VL_View* view) {
    m_jpegQuality = kJpegQuality;
    m_protectMovie = false;
    m_exportClip = false;
    m_exportPalette = false;
    m_compression = false;
    m_outputPath = outputPath;
    m_range = range;
    m_view = view;
    SaveOptions();
    return true;
}

void EX_FlashExporter::SaveOptions() const {
    (void)PR_Preferences::WriteInt(u"Export", u"FlashJpegQuality", m_jpegQuality);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashProtectMovie", m_protectMovie ? 1 : 0);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashClip", m_exportClip ? 1 : 0);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashPalette", m_exportPalette ? 1 : 0);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashCompression", m_compression ? 1 : 0);
}

bool EX_FlashExporter::Export(UT_Progress* progress, UT_String* /*messages*/, std::int32_t* /*flags*/) {
    if (progress != nullptr && progress->WasCanceled()) return false;
    const CAnimationSetObj* project = m_range.GetAnimationSet();
    const std::int32_t frameRate = project != nullptr ? project->GetFrameRate() : CAnimationSetObj::kDefaultFrameRate;
    const std::int32_t width = project != nullptr ? project->GetCameraWidth() : CAnimationSetObj::kDefaultCameraWidth;
    const std::int32_t height = project != nullptr ? project->GetCameraHeight() : CAnimationSetObj::kDefaultCameraHeight;
    const std::int32_t frames = project != nullptr ? m_range.CountFrames() : 0;
    if (progress != nullptr && progress->WasCanceled()) return false;

    const std::vector<std::uint8_t> movie = emptyMovie(width, height, frameRate, frames);
    std::FILE* file = PL_FileSpec(m_outputPath).OpenFile("wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(movie.data(), 1, movie.size(), file) == movie.size();
    return std::fclose(file) == 0 && written;
}
