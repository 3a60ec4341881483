// Scanner source manager over SANE.
//
// Method: a transfer reads the whole image from the device first (sane_start, then
// sane_read to the end of each frame; three-pass devices send a red, a green and a blue
// frame, which are interleaved here), and then hands it out in strips of whole rows. After
// each image the device is started again for the next document while the page count allows;
// SANE_STATUS_NO_DOCS (or any failure to start) means no image is pending.
// Data layout: an image is kept as rows of bytesPerRow bytes; 16-bit samples stay in host
// order as SANE delivers them; 1-bit rows are inverted because SANE sets a bit for black.
// Limits: an image larger than kMaxImageBytes, a device reporting inconsistent parameters
// or an unknown frame format fails the transfer, and the acquisition disables the source.
#include "bitmap/scanner/UT_SaneSourceManager.h"

#include "bitmap/scanner/UT_ScannerOptionsDialog.h"
#include "bitmap/scanner/UT_ScannerSelectDialog.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Largest image read into memory: far beyond a drawing scanned at 1200 dpi.
constexpr std::size_t kMaxImageBytes = std::size_t{1} << 30;
// Bytes asked for in one sane_read.
constexpr SANE_Int kReadChunk = 64 * 1024;
// Transfer buffer the source proposes; never less than one row.
constexpr std::uint32_t kPreferredStripBytes = 256 * 1024;

// Frames of red, green, blue and infrared, and of grey and infrared: sent by some backends
// though the standard header does not name them yet.
constexpr int kFrameRgbi = 0x10;
constexpr int kFrameGrayi = 0x11;

SANE_Handle asHandle(void* handle) { return static_cast<SANE_Handle>(handle); }

// Index of the option with the given name; 0 (the option count, never settable) when the
// device has none.
SANE_Int findOption(SANE_Handle handle, const std::string& name) {
    // Numbering is dense from 1, and SANE returns a null descriptor past the last index, which
    // ends the loop.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
        if (!option) return 0;
        // A descriptor may have no name, and comparing a std::string with a null pointer would be
        // undefined, so the pointer is tested first.
        if (option->name && name == option->name) return i;
    }
}

// Accepts null, so callers can pass a descriptor lookup straight in. Setting one option can
// activate or deactivate others, so the answer holds just for the moment and is asked again before
// each use.
bool isUsable(const SANE_Option_Descriptor* option) {
    return option && SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap) &&
           option->size > 0;
}

bool setNumber(SANE_Handle handle, SANE_Int index, double value) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
    // At least one whole word must fit, or the value array below would be empty.
    if (!isUsable(option) || option->size < static_cast<SANE_Int>(sizeof(SANE_Word))) return false;
    if (!std::isfinite(value) || std::fabs(value) > 32767.0) return false;  // SANE_Fixed holds 16 integer bits
    SANE_Word word = 0;
    // A fixed-point word holds the value times 65536, so 8.5 becomes 557056. An integer option
    // gets the nearest whole number, so 299.6 becomes 300.
    if (option->type == SANE_TYPE_FIXED)
        word = SANE_FIX(value);
    else if (option->type == SANE_TYPE_INT)
        word = static_cast<SANE_Word>(std::lround(value));
    else
        return false;
    // Word arrays (such as per-channel values) take the value in every element.
    std::vector<SANE_Word> words(static_cast<std::size_t>(option->size) / sizeof(SANE_Word), word);
    // The null last argument means SANE's report on rounding or reloaded options is not collected.
    // Callers therefore look up the next option afresh instead of keeping descriptors.
    return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, words.data(), nullptr) == SANE_STATUS_GOOD;
}

// Converts the text according to the option's own type, so a caller can set an option it knows
// just by name and text. False covers an unusable option, text that does not parse and a refusal
// by the device.
bool setText(SANE_Handle handle, SANE_Int index, const std::string& value) {
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
    if (!isUsable(option)) return false;
    switch (option->type) {
        case SANE_TYPE_STRING: {
            // The option size counts the terminating zero: with a size of 6, "Color" (5 + 1) fits
            // and "Lineart" (7 + 1) is refused rather than cut short.
            if (value.size() + 1 > static_cast<std::size_t>(option->size)) return false;
            // The buffer has the full option size, not the text length, because a backend may
            // access that many bytes. The zero fill also terminates the string.
            std::vector<char> text(static_cast<std::size_t>(option->size), '\0');
            std::memcpy(text.data(), value.data(), value.size());
            return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, text.data(), nullptr) ==
                   SANE_STATUS_GOOD;
        }
        case SANE_TYPE_BOOL: {
            SANE_Bool flag = SANE_FALSE;
            // The comparison is exact and case-sensitive, so "Yes" is refused.
            if (value == "yes" || value == "true" || value == "1")
                flag = SANE_TRUE;
            else if (value != "no" && value != "false" && value != "0")
                return false;
            return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &flag, nullptr) == SANE_STATUS_GOOD;
        }
        case SANE_TYPE_INT:
        case SANE_TYPE_FIXED: {
            // strtod stops at the first character it cannot use. "300" ends on the terminator and
            // passes, while "300dpi" stops at the d and is refused. The decimal separator follows
            // the C locale.
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            if (value.empty() || !end || *end != '\0') return false;
            return setNumber(handle, index, number);
        }
        // Buttons and group headings have no value that text could set.
        default: return false;
    }
}

// Reads the current value of a numeric option. Unlike setNumber it does not ask for a settable
// option, so a value the device fixes itself can still be read.
std::optional<double> getNumber(SANE_Handle handle, const char* name) {
    const SANE_Int index = findOption(handle, name);
    const SANE_Option_Descriptor* option = index ? sane_get_option_descriptor(handle, index) : nullptr;
    if (!option || !SANE_OPTION_IS_ACTIVE(option->cap) || option->size < static_cast<SANE_Int>(sizeof(SANE_Word)))
        return std::nullopt;
    if (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED) return std::nullopt;
    // The backend fills the whole option, so the buffer must hold all its words even though just
    // the first is returned.
    std::vector<SANE_Word> words(static_cast<std::size_t>(option->size) / sizeof(SANE_Word));
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, words.data(), nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(words[0]) : static_cast<double>(words[0]);
}

// Gives the lowest and highest value an option accepts, from either kind of numeric constraint. An
// option without such a constraint yields none.
std::optional<UT_ScanOptionsInfo::Range> getRange(SANE_Handle handle, const char* name) {
    const SANE_Int index = findOption(handle, name);
    const SANE_Option_Descriptor* option = index ? sane_get_option_descriptor(handle, index) : nullptr;
    if (!isUsable(option)) return std::nullopt;
    const bool fixed = option->type == SANE_TYPE_FIXED;
    auto toDouble = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : static_cast<double>(w); };
    if (option->constraint_type == SANE_CONSTRAINT_RANGE && option->constraint.range)
        return UT_ScanOptionsInfo::Range{toDouble(option->constraint.range->min), toDouble(option->constraint.range->max)};
    if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST && option->constraint.word_list) {
        // The first word of a SANE word list is the number of values after it. The list {3, 75,
        // 300, 150} gives the range 75 to 300; the gaps between the values are lost, so a number
        // inside the range may still be one the device does not offer.
        const SANE_Word count = option->constraint.word_list[0];
        if (count <= 0) return std::nullopt;
        UT_ScanOptionsInfo::Range range{toDouble(option->constraint.word_list[1]), toDouble(option->constraint.word_list[1])};
        for (SANE_Word i = 2; i <= count; ++i) {
            range.min = std::min(range.min, toDouble(option->constraint.word_list[i]));
            range.max = std::max(range.max, toDouble(option->constraint.word_list[i]));
        }
        return range;
    }
    return std::nullopt;
}

std::string getString(SANE_Handle handle, const char* name) {
    const SANE_Int index = findOption(handle, name);
    const SANE_Option_Descriptor* option = index ? sane_get_option_descriptor(handle, index) : nullptr;
    if (!option || option->type != SANE_TYPE_STRING || option->size <= 0) return {};
    // The extra zero byte ends the string even if the backend fills the whole option without a
    // terminator.
    std::vector<char> text(static_cast<std::size_t>(option->size) + 1, '\0');
    if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, text.data(), nullptr) != SANE_STATUS_GOOD) return {};
    return std::string(text.data());
}

std::vector<std::string> getStringList(SANE_Handle handle, const char* name) {
    const SANE_Int index = findOption(handle, name);
    const SANE_Option_Descriptor* option = index ? sane_get_option_descriptor(handle, index) : nullptr;
    std::vector<std::string> list;
    if (!isUsable(option) || option->constraint_type != SANE_CONSTRAINT_STRING_LIST) return list;
    // SANE ends the list with a null pointer. The strings are copied because the list belongs to
    // the backend.
    for (const SANE_String_Const* s = option->constraint.string_list; s && *s; ++s) list.emplace_back(*s);
    return list;
}

// One frame of a scan as read from the device.
struct Pass {
    SANE_Parameters parameters{};
    // After readPass this holds exactly lines times bytes_per_line bytes, including any padding at
    // the row ends.
    std::vector<std::uint8_t> data;
    // Whole rows actually received, which can be fewer than parameters.lines; later code takes the
    // height from here.
    std::int32_t lines = 0;
};

// Red, green and blue frames carry one band each and so fall under the default with grey. The cast
// to int allows cases for values that are not enumerators of SANE_Frame.
int channelsOf(SANE_Frame format) {
    switch (static_cast<int>(format)) {
        case SANE_FRAME_RGB: return 3;
        case kFrameRgbi: return 4;
        case kFrameGrayi: return 2;
        default: return 1;
    }
}

bool isKnownFormat(SANE_Frame format) {
    switch (static_cast<int>(format)) {
        case SANE_FRAME_GRAY:
        case SANE_FRAME_RGB:
        case SANE_FRAME_RED:
        case SANE_FRAME_GREEN:
        case SANE_FRAME_BLUE:
        case kFrameRgbi:
        case kFrameGrayi: return true;
        default: return false;
    }
}

// Reads the frame the device has started; false on a device error or bad parameters.
bool readPass(SANE_Handle handle, Pass& pass) {
    SANE_Parameters& p = pass.parameters;
    if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD) return false;
    if (!isKnownFormat(p.format) || (p.depth != 1 && p.depth != 8 && p.depth != 16)) return false;
    // SANE reports -1 lines when the height is not known before the scan ends, so that one
    // negative value is let through.
    if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || p.lines < -1) return false;
    // Smallest row in bytes, rounded up: 1001 pixels of 1 bit in one channel need (1001 + 7) / 8 =
    // 126 bytes. A longer row is padding and is accepted; a shorter one would make later code read
    // beyond the row.
    const std::uint64_t needed =
        (static_cast<std::uint64_t>(p.pixels_per_line) * static_cast<std::uint64_t>(p.depth) * channelsOf(p.format) + 7) / 8;
    if (static_cast<std::uint64_t>(p.bytes_per_line) < needed) return false;
    // A known height allows an oversized image to be refused before any data is read. With -1
    // lines the limit is enforced in the read loop instead.
    if (p.lines >= 0 && static_cast<std::uint64_t>(p.lines) * static_cast<std::uint64_t>(p.bytes_per_line) > kMaxImageBytes)
        return false;
    std::array<SANE_Byte, kReadChunk> chunk{};
    for (;;) {
        SANE_Int length = 0;
        // A read may deliver fewer bytes than asked for, and chunks need not end on a row
        // boundary, so bytes are simply appended until the device reports the end of the frame.
        const SANE_Status status = sane_read(handle, chunk.data(), kReadChunk, &length);
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD || length < 0 || length > kReadChunk) return false;
        if (pass.data.size() + static_cast<std::size_t>(length) > kMaxImageBytes) return false;
        pass.data.insert(pass.data.end(), chunk.begin(), chunk.begin() + length);
    }
    // Rows the device promised but did not send stay out; a hand scanner tells none in advance.
    std::uint64_t rows = pass.data.size() / static_cast<std::size_t>(p.bytes_per_line);
    // The division above drops an unfinished last row: 2,500,500 bytes at 1000 per row give 2500
    // rows. Bytes beyond the announced height are dropped too.
    if (p.lines >= 0) rows = std::min<std::uint64_t>(rows, static_cast<std::uint64_t>(p.lines));
    pass.lines = static_cast<std::int32_t>(rows);
    pass.data.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(p.bytes_per_line));
    return true;
}

}  // namespace

// The image being handed out, in the layout of the image information.
struct UT_SaneSourceManager::Frame {
    UT_TWAINImageInfo info;
    // For a single-frame image this is the device's row length, padding included; for an
    // interleaved one it is exactly three samples per pixel.
    std::uint32_t bytesPerRow = 0;
    std::vector<std::uint8_t> data;
    // First row not yet handed out; the transfer is complete once it reaches info.imageLength.
    std::int32_t nextRow = 0;
};

namespace {

// Interleaves three single-band passes of one image into RGB rows.
bool interleave(const std::array<Pass*, 3>& bands, std::vector<std::uint8_t>& out, std::uint32_t& bytesPerRow) {
    const SANE_Parameters& first = bands[0]->parameters;
    // Depth 8 gives 1 and depth 16 gives 2, while depth 1 gives 0 and is turned away on the next
    // line.
    const int bytesPerSample = first.depth / 8;
    if (bytesPerSample == 0) return false;  // three-pass line art is not converted
    // The copy loops use the width, depth and row count of the first band for all three, so a band
    // that differs would be read out of bounds.
    for (const Pass* band : bands) {
        if (band->parameters.depth != first.depth || band->parameters.pixels_per_line != first.pixels_per_line ||
            band->lines != bands[0]->lines)
            return false;
    }
    const std::size_t width = static_cast<std::size_t>(first.pixels_per_line);
    bytesPerRow = static_cast<std::uint32_t>(width * 3 * bytesPerSample);
    out.assign(static_cast<std::size_t>(bands[0]->lines) * bytesPerRow, 0);
    for (std::int32_t y = 0; y < bands[0]->lines; ++y) {
        std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * bytesPerRow;
        for (std::size_t c = 0; c < 3; ++c) {
            const Pass& band = *bands[c];
            // Each band is stepped by its own row length, since padding may differ between passes
            // even when the pixels agree.
            const std::uint8_t* source = band.data.data() + static_cast<std::size_t>(y) * band.parameters.bytes_per_line;
            // With 8-bit samples, pixel 1 of the green band (c = 1) lands at byte (1 * 3 + 1) * 1
            // = 4 of the row; with 16-bit samples it lands at byte 8.
            for (std::size_t x = 0; x < width; ++x)
                std::memcpy(row + (x * 3 + c) * bytesPerSample, source + x * bytesPerSample, bytesPerSample);
        }
    }
    return true;
}

}  // namespace

UT_SaneSourceManager::UT_SaneSourceManager() : m_timerContext(std::make_unique<QObject>()) {}

UT_SaneSourceManager::~UT_SaneSourceManager() {
    // Within a destructor the call resolves to this class's own CloseManager, which also disables
    // and closes an open source.
    if (m_initialised) (void)CloseManager();
}

// The preset is just stored here. It is consulted when a source is selected, opened or enabled and
// when a scan request ends, so a change takes effect at the next of these steps.
void UT_SaneSourceManager::SetPreset(std::optional<UT_ScanPreset> preset) { m_preset = std::move(preset); }

std::vector<UT_ScannerDevice> UT_SaneSourceManager::ListDevices() const {
    std::vector<UT_ScannerDevice> devices;
    if (!m_initialised) return devices;
    const SANE_Device** list = nullptr;
    // SANE owns the returned list and may replace it at the next call, so the strings are copied.
    // SANE_FALSE asks for remote devices as well as local ones.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return devices;
    auto text = [](SANE_String_Const s) { return s ? std::string(s) : std::string(); };
    for (const SANE_Device** d = list; *d; ++d) {
        if (!(*d)->name) continue;
        devices.push_back({text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
    }
    return devices;
}

std::optional<UT_ScanOptionsInfo> UT_SaneSourceManager::GetOptionsInfo() const {
    if (!m_handle) return std::nullopt;
    const SANE_Handle handle = asHandle(m_handle);
    UT_ScanOptionsInfo info;
    info.modes = getStringList(handle, SANE_NAME_SCAN_MODE);
    info.resolution = getRange(handle, SANE_NAME_SCAN_RESOLUTION);
    info.areaX = getRange(handle, SANE_NAME_SCAN_TL_X);
    info.areaY = getRange(handle, SANE_NAME_SCAN_TL_Y);
    info.current.mode = getString(handle, SANE_NAME_SCAN_MODE);
    // 0.0 stands for an unreadable resolution; passed back through ApplyChoices, it leaves the
    // device's setting alone.
    info.current.resolution = getNumber(handle, SANE_NAME_SCAN_RESOLUTION).value_or(0.0);
    const auto left = getNumber(handle, SANE_NAME_SCAN_TL_X);
    const auto top = getNumber(handle, SANE_NAME_SCAN_TL_Y);
    const auto right = getNumber(handle, SANE_NAME_SCAN_BR_X);
    const auto bottom = getNumber(handle, SANE_NAME_SCAN_BR_Y);
    // SANE describes the area by two corners, the choices by a corner and a size: left 10 and
    // right 210 become a width of 200. All four values are needed, or no area is reported.
    if (left && top && right && bottom) info.current.area = UT_ScanArea{*left, *top, *right - *left, *bottom - *top};
    info.current.pageCount = m_pageCount;
    return info;
}

bool UT_SaneSourceManager::ApplyChoices(const UT_ScanChoices& choices) {
    if (!m_handle || choices.pageCount < 0) return false;
    const SANE_Handle handle = asHandle(m_handle);
    auto set = [&](const std::string& name, const std::string& value) {
        const SANE_Int index = findOption(handle, name);
        return index != 0 && setText(handle, index, value);
    };
    // Options are looked up by name for each setting, because an earlier one may have changed the
    // descriptors.
    auto setValue = [&](const char* name, double value) {
        const SANE_Int index = findOption(handle, name);
        return index != 0 && setNumber(handle, index, value);
    };
    // The mode first: it decides which of the other options are active.
    if (!choices.mode.empty() && !set(SANE_NAME_SCAN_MODE, choices.mode)) return false;
    if (choices.depth > 0 && !setValue(SANE_NAME_BIT_DEPTH, choices.depth)) return false;
    // These come after mode and depth, which may activate them, and before resolution and area.
    // The first refusal ends the work, and settings already made are not rolled back.
    for (const auto& [name, value] : choices.deviceOptions)
        if (!set(name, value)) return false;
    if (choices.resolution > 0.0 && !setValue(SANE_NAME_SCAN_RESOLUTION, choices.resolution)) return false;
    if (choices.area) {
        const UT_ScanArea& a = *choices.area;
        if (a.width <= 0.0 || a.height <= 0.0) return false;
        if (!setValue(SANE_NAME_SCAN_TL_X, a.left) || !setValue(SANE_NAME_SCAN_TL_Y, a.top) ||
            !setValue(SANE_NAME_SCAN_BR_X, a.left + a.width) || !setValue(SANE_NAME_SCAN_BR_Y, a.top + a.height))
            return false;
    }
    // Stored last, so a refused choice leaves the previous page count in force. Zero means no
    // limit, as EndXfer reads it.
    m_pageCount = choices.pageCount;
    return true;
}

std::uint16_t UT_SaneSourceManager::OpenManager(const UT_TWAINIdentity&, QWidget* parent) {
    if (m_initialised) return kTwrcFailure;
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return kTwrcFailure;
    m_initialised = true;
    m_parent = parent;
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::CloseManager() {
    if (!m_initialised) return kTwrcFailure;
    // The handle is invalid after sane_exit, so the source must be closed while SANE is still
    // running.
    if (m_handle) (void)CloseSource();
    sane_exit();
    m_initialised = false;
    m_parent = nullptr;
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::UserSelect(UT_TWAINIdentity& source) {
    if (!m_initialised) return kTwrcFailure;
    const std::vector<UT_ScannerDevice> devices = ListDevices();
    std::optional<std::string> chosen;
    // An empty device name in the preset accepts the first device found. A named device that is
    // not found is a failure, not a cancel, since nobody was asked.
    if (m_preset) {
        const std::string& wanted = m_preset->deviceName;
        const auto found = std::find_if(devices.begin(), devices.end(),
                                        [&](const UT_ScannerDevice& d) { return wanted.empty() || d.name == wanted; });
        if (found == devices.end()) return kTwrcFailure;
        chosen = found->name;
    } else {
        UT_ScannerSelectDialog dialog(devices, m_parent);
        if (dialog.exec() != QDialog::Accepted) return kTwrcCancel;
        chosen = dialog.GetChosenName();
        if (!chosen) return kTwrcCancel;
    }
    const auto device = std::find_if(devices.begin(), devices.end(),
                                     [&](const UT_ScannerDevice& d) { return d.name == *chosen; });
    // The caller's identity is overwritten just after a device has been chosen, so a failure or
    // cancel leaves it as it was. The product name carries the SANE device name, which OpenSource
    // passes to sane_open.
    source = UT_TWAINIdentity{};
    source.productName = *chosen;
    if (device != devices.end()) {
        source.manufacturer = device->vendor;
        source.productFamily = device->model;
    }
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::OpenSource(UT_TWAINIdentity& source) {
    if (!m_initialised || m_handle) return kTwrcFailure;
    std::string name = source.productName;
    // The name is taken from the identity first, then from the preset, then from the first device
    // listed. A name that is not in the list is still tried; it merely gets no vendor or model
    // filled in below.
    if (name.empty() && m_preset) name = m_preset->deviceName;
    const std::vector<UT_ScannerDevice> devices = ListDevices();
    if (name.empty()) {
        if (devices.empty()) return kTwrcFailure;
        name = devices.front().name;
    }
    SANE_Handle handle = nullptr;
    if (sane_open(name.c_str(), &handle) != SANE_STATUS_GOOD || !handle) return kTwrcFailure;
    m_handle = handle;
    m_deviceName = name;
    // Each newly opened source starts with one page per request until ApplyChoices sets another
    // count.
    m_pageCount = 1;
    source.productName = name;
    for (const UT_ScannerDevice& d : devices) {
        if (d.name != name) continue;
        source.manufacturer = d.vendor;
        source.productFamily = d.model;
    }
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::CloseSource() {
    if (!m_handle) return kTwrcFailure;
    // Disabling comes first because EndScan needs the open handle to cancel a running scan.
    if (m_enabled) (void)DisableSource(UT_TWAINUserInterface{});
    sane_close(asHandle(m_handle));
    m_handle = nullptr;
    m_deviceName.clear();
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::EnableSource(const UT_TWAINUserInterface& ui) {
    if (!m_handle || m_enabled) return kTwrcFailure;
    m_imagesThisRequest = 0;
    if (m_preset) {
        // Choices the device refuses leave the source disabled, and no message is posted.
        if (!ApplyChoices(m_preset->choices)) return kTwrcFailure;
        m_requestsLeft = std::max(m_preset->scanRequests, 0);
        m_enabled = true;
        // The message is posted, not sent, so that the caller sees this function return before the
        // transfer begins. A preset with no scan requests goes straight to asking for closure.
        PostMessage(m_requestsLeft > 0 ? kMsgXferReady : kMsgCloseDSReq);
        return kTwrcSuccess;
    }
    m_enabled = true;
    if (!ui.showUI) {
        // Without a user interface the source scans once with its current settings.
        m_requestsLeft = 1;
        PostMessage(kMsgXferReady);
        return kTwrcSuccess;
    }
    const std::optional<UT_ScanOptionsInfo> info = GetOptionsInfo();
    m_optionsDialog = std::make_unique<UT_ScannerOptionsDialog>(info.value_or(UT_ScanOptionsInfo{}), ui.parent);
    m_optionsDialog->SetOnScan([this] {
        // If the device refuses the choices the dialog stays open and no transfer is announced, so
        // the user can change them and press Scan again.
        if (!ApplyChoices(m_optionsDialog->GetChoices())) {
            m_optionsDialog->ShowRefused();
            return;
        }
        SendMessage(kMsgXferReady);
    });
    m_optionsDialog->SetOnClose([this] { SendMessage(kMsgCloseDSReq); });
    // Shown once the application has made its own window modal, so that the dialog is the
    // one window that takes input.
    QTimer::singleShot(0, m_timerContext.get(), [this] {
        // The source may have been disabled before this timer fires, in which case the dialog is
        // already gone.
        if (m_optionsDialog) m_optionsDialog->show();
    });
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::DisableSource(const UT_TWAINUserInterface&) {
    if (!m_enabled) return kTwrcFailure;
    EndScan();
    m_frame.reset();
    // The dialog may be the one whose button led here: it is deleted once control is back
    // in the event loop.
    if (m_optionsDialog) {
        // The dialog lives on until the event loop deletes it, so its callbacks are cleared to
        // keep it from calling back into this object.
        m_optionsDialog->SetOnScan({});
        m_optionsDialog->SetOnClose({});
        m_optionsDialog->hide();
        m_optionsDialog.release()->deleteLater();
    }
    m_enabled = false;
    m_requestsLeft = 0;
    return kTwrcSuccess;
}

// Reads and assembles one whole image unless one is already held, so GetSetupMemXfer and
// GetImageInfo can come in either order and describe the same image. On failure the scan is
// cancelled and no frame is kept.
bool UT_SaneSourceManager::EnsureFrame() {
    if (m_frame) return true;
    if (!m_handle || !m_enabled) return false;
    const SANE_Handle handle = asHandle(m_handle);
    std::array<Pass, 3> passes;
    std::array<Pass*, 3> bands{};
    Pass single;
    bool threePass = false;
    for (int passCount = 0;; ++passCount) {
        // EndXfer may already have started this document, and then it must not be started again.
        // After each frame the flag is cleared, so every further pass of a three-pass scan gets
        // its own sane_start.
        if (!m_started && sane_start(handle) != SANE_STATUS_GOOD) {
            EndScan();
            return false;
        }
        m_started = true;
        Pass pass;
        // At most three frames make up an image; a device that has still not marked its last frame
        // by then fails the transfer.
        if (passCount >= 3 || !readPass(handle, pass)) {
            EndScan();
            return false;
        }
        m_started = false;
        const int format = static_cast<int>(pass.parameters.format);
        const bool last = pass.parameters.last_frame != SANE_FALSE;
        if (format == SANE_FRAME_RED || format == SANE_FRAME_GREEN || format == SANE_FRAME_BLUE) {
            threePass = true;
            // The three SANE constants are consecutive, giving 0 for red, 1 for green and 2 for
            // blue. Frames can therefore arrive in any order.
            const int band = format - SANE_FRAME_RED;
            passes[static_cast<std::size_t>(band)] = std::move(pass);
            // The pointers stay valid because passes is a fixed array that outlives the loop. A
            // band that never arrived remains null and is caught before interleaving.
            bands[static_cast<std::size_t>(band)] = &passes[static_cast<std::size_t>(band)];
        } else {
            single = std::move(pass);
        }
        if (last) break;
    }
    auto frame = std::make_unique<Frame>();
    UT_TWAINImageInfo& info = frame->info;
    int depth = 0;
    if (threePass) {
        if (std::any_of(bands.begin(), bands.end(), [](const Pass* b) { return b == nullptr; }) ||
            !interleave(bands, frame->data, frame->bytesPerRow)) {
            EndScan();
            return false;
        }
        depth = bands[0]->parameters.depth;
        info.imageWidth = bands[0]->parameters.pixels_per_line;
        info.imageLength = bands[0]->lines;
        info.samplesPerPixel = 3;
    } else {
        depth = single.parameters.depth;
        info.imageWidth = single.parameters.pixels_per_line;
        info.imageLength = single.lines;
        info.samplesPerPixel = static_cast<std::int16_t>(channelsOf(single.parameters.format));
        frame->bytesPerRow = static_cast<std::uint32_t>(single.parameters.bytes_per_line);
        frame->data = std::move(single.data);
        // SANE sets a bit for black; a set bit is white in our 1-bit images.
        if (depth == 1 && info.samplesPerPixel == 1)
            for (std::uint8_t& byte : frame->data) byte = static_cast<std::uint8_t>(~byte);
    }
    // The loop is also bounded by the size of bitsPerSample, so the channel count cannot write
    // past that array.
    for (int i = 0; i < info.samplesPerPixel && i < static_cast<int>(info.bitsPerSample.size()); ++i)
        info.bitsPerSample[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(depth);
    // Three channels of 8 bits give 24 bits per pixel, and of 16 bits give 48.
    info.bitsPerPixel = static_cast<std::int16_t>(depth * info.samplesPerPixel);
    info.pixelType = info.samplesPerPixel >= 3 ? kTwptRgb : (depth == 1 ? kTwptBw : kTwptGray);
    // The single scan resolution serves both axes; 0 tells the application that the device gave
    // none.
    const double resolution = getNumber(handle, SANE_NAME_SCAN_RESOLUTION).value_or(0.0);
    info.xResolution = static_cast<float>(resolution);
    info.yResolution = static_cast<float>(resolution);
    // The frame becomes visible just when complete, so the other methods never see a half-filled
    // one.
    m_frame = std::move(frame);
    return true;
}

// Cancelling is also how SANE ends a finished scan, so this runs after normal completion as well
// as after errors. It may be called when nothing is running.
void UT_SaneSourceManager::EndScan() {
    if (m_handle) sane_cancel(asHandle(m_handle));
    m_started = false;
}

void UT_SaneSourceManager::ScanRequestDone() {
    m_imagesThisRequest = 0;
    // With the options dialog and no preset the counter is already 0 and no message follows: the
    // dialog stays open for another Scan.
    if (m_requestsLeft > 0) --m_requestsLeft;
    // A preset goes on with its next request or closes; so does the single scan of a
    // source enabled without its user interface.
    if (m_preset || !m_optionsDialog) PostMessage(m_requestsLeft > 0 ? kMsgXferReady : kMsgCloseDSReq);
}

void UT_SaneSourceManager::PostMessage(std::uint16_t message) {
    QTimer::singleShot(0, m_timerContext.get(), [this, message] {
        // Checked on delivery rather than on posting, because the source may be disabled in
        // between.
        if (m_enabled) SendMessage(message);
    });
}

std::uint16_t UT_SaneSourceManager::GetSetupMemXfer(UT_TWAINSetupMemXfer& setup) {
    // The first of these queries for an image performs the scan and does not return until all of
    // it has been read.
    if (!EnsureFrame()) return kTwrcFailure;
    const std::uint32_t row = std::max<std::uint32_t>(m_frame->bytesPerRow, 1);
    setup.minBufSize = row;
    // Rows of 7650 bytes give the default 262144, while rows of 300000 bytes raise both sizes to
    // 300000 so that one row fits.
    setup.maxBufSize = std::max(row, kPreferredStripBytes);
    setup.preferred = std::max(row, kPreferredStripBytes);
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::GetImageInfo(UT_TWAINImageInfo& info) {
    if (!EnsureFrame()) return kTwrcFailure;
    info = m_frame->info;
    return kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::GetImageMemXfer(UT_TWAINImageMemXfer& strip) {
    // The frame must already have been read through GetSetupMemXfer or GetImageInfo; this method
    // does not start a scan. The caller provides the memory and must flag it as a pointer.
    if (!m_frame || !strip.memory.pointer || (strip.memory.flags & kTwmfPointer) == 0) return kTwrcFailure;
    Frame& frame = *m_frame;
    // A buffer of 262144 bytes holds 34 rows of 7650. An image of 3300 such rows goes out as 97
    // full strips and a last one of 2 rows.
    const std::uint32_t rowsThatFit = frame.bytesPerRow ? strip.memory.length / frame.bytesPerRow : 0;
    const std::int32_t rowsLeft = frame.info.imageLength - frame.nextRow;
    // Rows are not split across strips, so a buffer shorter than one row is refused without
    // advancing.
    if (rowsLeft > 0 && rowsThatFit == 0) return kTwrcFailure;
    const auto rows = static_cast<std::uint32_t>(std::min<std::int64_t>(rowsLeft, rowsThatFit));
    const std::size_t offset = static_cast<std::size_t>(frame.nextRow) * frame.bytesPerRow;
    const std::size_t bytes = static_cast<std::size_t>(rows) * frame.bytesPerRow;
    if (bytes > 0) std::memcpy(strip.memory.pointer, frame.data.data() + offset, bytes);
    strip.compression = 0;
    strip.bytesPerRow = frame.bytesPerRow;
    strip.columns = static_cast<std::uint32_t>(frame.info.imageWidth);
    strip.rows = rows;
    strip.xOffset = 0;
    strip.yOffset = static_cast<std::uint32_t>(frame.nextRow);
    strip.bytesWritten = static_cast<std::uint32_t>(bytes);
    frame.nextRow += static_cast<std::int32_t>(rows);
    // The last strip itself carries the done code, so no extra empty call is needed. An image
    // without rows reports done at once with zero bytes.
    return frame.nextRow >= frame.info.imageLength ? kTwrcXferDone : kTwrcSuccess;
}

std::uint16_t UT_SaneSourceManager::EndXfer(UT_TWAINPendingXfers& pending) {
    if (!m_enabled) return kTwrcFailure;
    m_frame.reset();
    ++m_imagesThisRequest;
    pending.count = 0;
    // The image just finished is already counted, so with a page count of 1 the device is not
    // started again.
    if (m_pageCount == 0 || m_imagesThisRequest < m_pageCount) {
        // The next document, if the device has one.
        if (sane_start(asHandle(m_handle)) == SANE_STATUS_GOOD) {
            // Tells EnsureFrame that the next document is already under way.
            m_started = true;
            // -1 announces more images of unknown number. With a limit of 3, the first image
            // leaves 3 - 1 = 2 pending; larger counts are capped at 32767 to fit the 16-bit field.
            pending.count = m_pageCount == 0
                                ? std::int16_t{-1}
                                : static_cast<std::int16_t>(std::min(m_pageCount - m_imagesThisRequest,
                                                                     int{std::numeric_limits<std::int16_t>::max()}));
        }
    }
    // Nothing more is pending, either because the limit is reached or because the device did not
    // start, so the request is closed.
    if (pending.count == 0) {
        EndScan();
        ScanRequestDone();
    }
    return kTwrcSuccess;
}

// Drops the current image and any further pages of this request. Requests still left in a preset
// are not dropped: ScanRequestDone goes on to the next one.
std::uint16_t UT_SaneSourceManager::ResetXfers(UT_TWAINPendingXfers& pending) {
    if (!m_enabled) return kTwrcFailure;
    m_frame.reset();
    EndScan();
    pending.count = 0;
    ScanRequestDone();
    return kTwrcSuccess;
}
