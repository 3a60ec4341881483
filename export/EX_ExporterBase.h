#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class AS_RenderRange;
class UT_Progress;
class VL_View;

// One target an exporter offers; a plain value.
struct EX_FormatInfo {
    std::int32_t id = 0;
    UT_String name;       // shown to the user
    UT_String extension;  // without its dot; empty when the format writes no file
    bool hasSettingsDialog = false;
    bool writesMovie = false;
    bool operator==(const EX_FormatInfo&) const = default;
};

// Base of every way of writing the animation out: callers list an exporter's formats, set it
// up for a render range and run it. Created, owned and deleted by its caller; the view given
// to Setup must outlive the export.
class EX_ExporterBase {
public:
    // Bits of the flags word and of the share capabilities.
    static constexpr std::int32_t kForPortablePlayer = 1;
    static constexpr std::int32_t kForVideoSite = 2;

    virtual ~EX_ExporterBase() = default;
    EX_ExporterBase(const EX_ExporterBase&) = delete;
    EX_ExporterBase& operator=(const EX_ExporterBase&) = delete;

    [[nodiscard]] virtual bool ReplacesExistingFile() const { return true; }
    virtual void GetFormats(std::vector<EX_FormatInfo>& formats) const = 0;
    [[nodiscard]] virtual std::int32_t GetShareCapabilities() const = 0;
    [[nodiscard]] virtual bool Setup(std::int32_t formatId, const UT_String& outputPath, const AS_RenderRange& range,
                                     VL_View* view) = 0;
    [[nodiscard]] virtual bool ExportWithSettings(UT_Progress* progress, UT_String* messages, std::int32_t* flags,
                                                  const UT_String& author, const UT_String& title);
    // Writes the export; false when it was cancelled or failed.
    [[nodiscard]] virtual bool Export(UT_Progress* progress, UT_String* messages, std::int32_t* flags) = 0;
    [[nodiscard]] virtual bool CheckOutputFile(std::int32_t formatId, const UT_String& outputPath) const;

protected:
    EX_ExporterBase() = default;
};
