/*
 * Writes the animation to a movie or image sequence through a movie-export component. GetFormats
 * lists the components that can be used, and Setup opens one, gives it default settings, reads
 * back the size and depth it holds and attaches the video and sound sources. Export then runs the
 * component, which draws on those sources, and may pass the file on to the music library. Settings
 * travel as atom containers with big-endian values, so each change is a read, an edit of the copy
 * and a write back. The sources hold pointers to the component, which sets the order in which
 * Close releases them.
 */
#include "export/EX_QuickTimeExporter.h"

#include "export/EX_MovieExportSupport.h"

#include "export/MMX_BitmapExporter.h"
#include "export/MMX_ExportTrackSources.h"
#include "export/MMX_FrameRenderPool.h"
#include "export/MMX_MovieExportSources.h"

#include "scene/CAnimationSetObj.h"

#include "platform/QT_AtomContainer.h"
#include "platform/QT_Exception.h"
#include "platform/UT_ITunes.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"
#include "platform/UT_MessageHandler.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

constexpr std::uint32_t kVideoKind = MMX_FourCC("vide");
constexpr std::uint32_t kSoundKind = MMX_FourCC("soun");
constexpr std::uint32_t kSpatialAtom = MMX_FourCC("sptl");
constexpr std::uint32_t kTemporalAtom = MMX_FourCC("tprl");
constexpr std::uint32_t kWidthAtom = MMX_FourCC("wdth");
constexpr std::uint32_t kHeightAtom = MMX_FourCC("hegt");
constexpr std::uint32_t kSoundSwitchAtom = MMX_FourCC("enso");
constexpr std::uint32_t kCinepak = MMX_FourCC("cvid");
constexpr std::uint32_t kMovieSubtype = MMX_FourCC("MooV");
constexpr std::uint32_t kAviSubtype = MMX_FourCC("VfW ");
constexpr std::uint32_t kDvSubtype = MMX_FourCC("dvc!");
constexpr std::uint32_t kSequenceSubtype = MMX_FourCC("grex");
constexpr std::uint32_t kPortableSubtype = MMX_FourCC("M4V ");
// GetFormats offers a subtype only when it is in this list, however many components are installed.
constexpr std::array<std::uint32_t, 5> kOfferedSubtypes = {kMovieSubtype, kAviSubtype, kDvSubtype, kSequenceSubtype,
                                                           kPortableSubtype};
constexpr std::uint32_t kNormalQuality = 512;
constexpr std::uint32_t kLosslessQuality = 1024;
constexpr std::int16_t kDefaultDepth = 24;
constexpr std::int32_t kFullDepth = 32;
constexpr int kFixedShift = 16;
const char* const kMovieStrings = "MMX_Strings";

// Atom data is stored high byte first whatever the machine's own order, so words are put together
// byte by byte: 00 18 00 00 reads as 0x00180000, which is 24 in 16.16 fixed point.
std::uint32_t readWord(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

void writeWord(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

bool hasAtom(const QT_AtomContainer& settings, std::uint32_t outer, std::uint32_t inner) {
    const QT_AtomContainer* found = settings.FindChild(outer);
    return found != nullptr && found->FindChild(inner) != nullptr;
}

// A 16.16 value of 'vide'; false when the atom is missing.
bool readFixed(const QT_AtomContainer& settings, std::uint32_t code, std::int32_t& value) {
    std::array<std::uint8_t, 4> bytes{};
    if (!QT_GetAtomData(settings, kVideoKind, code, bytes.size(), bytes.data())) return false;
    // The fraction is cut off, not rounded: 0x02808000, which is 640.5, gives 640. When the atom
    // is missing, the caller's value stays as it was.
    value = static_cast<std::int32_t>(readWord(bytes.data()) >> kFixedShift);
    return true;
}

void writeFixed(QT_AtomContainer& settings, std::uint32_t code, std::int32_t value) {
    // Only a value the component already holds is replaced, so no atom is added to settings that
    // have no such field.
    if (!hasAtom(settings, kVideoKind, code)) return;
    std::array<std::uint8_t, 4> bytes{};
    writeWord(bytes.data(), static_cast<std::uint32_t>(value) << kFixedShift);
    QT_SetAtomData(settings, kVideoKind, code, bytes.size(), bytes.data());
}

std::filesystem::path toPath(UT_String text) {
    // Outside Windows a backslash is an ordinary character in a file name, so a path written with
    // backslashes would otherwise become one long name.
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return std::filesystem::path(static_cast<const std::u16string&>(text));
}

void warnExportFailed() {
    (void)UT_ShowMessage(UT_MessageKind::Warning, UT_String(),
                         UT_GetLocalizedString("IDS_QUICKTIME_PLAYBACK_ERROR", kMovieStrings));
}

}  // namespace

EX_QuickTimeExporter::EX_QuickTimeExporter() = default;

EX_QuickTimeExporter::~EX_QuickTimeExporter() { Close(); }

// The tracks were built with the component's pointer and the sound source from m_tracks, so both
// sources go before what they were made from. Setup calls this first, which also empties the track
// list before it is collected again.
void EX_QuickTimeExporter::Close() noexcept {
    m_video.reset();
    m_audio.reset();
    m_component.reset();
    m_tracks.clear();
}

void EX_QuickTimeExporter::GetFormats(std::vector<EX_FormatInfo>& formats) const {
    for (const QT_MovieExportComponent::Description& description : QT_MovieExportComponent::List()) {
        // Frames and sound are supplied by data sources in this program, so a component that
        // cannot export from procedures is of no use here.
        if ((description.flags & QT_MovieExportComponent::kExportsFromProcedures) == 0) continue;
        const std::vector<std::uint32_t> kinds = QT_MovieExportComponent::GetSourceKinds(description.subtype);
        if (std::find(kinds.begin(), kinds.end(), kVideoKind) == kinds.end()) continue;
        if (std::find(kOfferedSubtypes.begin(), kOfferedSubtypes.end(), description.subtype) == kOfferedSubtypes.end())
            continue;
        std::uint32_t extensionCode = 0;
        try {
            // The component is opened just to ask for its extension. One that fails to open is
            // left out, and the rest of the list is still built.
            extensionCode = QT_MovieExportComponent::Open(description.subtype)->GetFileExtension();
        } catch (const QT_Exception&) {
            continue;
        }
        UT_String extension;
        // The code packs up to four characters, first one in the high byte, padded at the end:
        // 'mov ' gives "mov " here and "mov" once the padding is trimmed.
        for (int shift = 24; shift >= 0; shift -= 8) extension.push_back(static_cast<char16_t>((extensionCode >> shift) & 0xffu));
        while (!extension.empty() && (extension.back() == u' ' || extension.back() == u'\t' || extension.back() == 0))
            extension.pop_back();
        EX_FormatInfo format;
        // The subtype serves as the format id, and Setup casts it back, so the value must pass
        // through callers unchanged.
        format.id = static_cast<std::int32_t>(description.subtype);
        format.name = UT_GetLocalizedString(description.name.c_str());
        format.extension = extension;
        format.hasSettingsDialog = (description.flags & QT_MovieExportComponent::kHasSettingsDialog) != 0;
        format.writesMovie = description.subtype != kSequenceSubtype;
        formats.push_back(format);
    }
}

// Enlarges a small picture until one side meets the portable limit, keeping its proportions. With
// limits of 400 by 300, for example, a box of 200 by 100 has shape 2.0 against 1.33, so the width
// becomes 400 and the height 100 * 400 / 200 = 200; a box of 100 by 100 becomes 300 by 300.
void EX_QuickTimeExporter::FitMovieBox(std::int32_t& width, std::int32_t& height) {
    const std::int32_t boxWidth = width;
    const std::int32_t boxHeight = height;
    // A box that reaches the limit on either side stays as it is, so nothing is ever shrunk. The
    // test for zero and below also guards the divisions that follow.
    if (boxWidth >= kPortableWidth || boxHeight >= kPortableHeight || boxWidth <= 0 || boxHeight <= 0) return;
    const float shape = static_cast<float>(boxWidth) / static_cast<float>(boxHeight);
    const float limit = static_cast<float>(kPortableWidth) / static_cast<float>(kPortableHeight);
    if (shape > limit) {
        width = kPortableWidth;
        height = static_cast<std::int32_t>(static_cast<float>(boxHeight) * kPortableWidth / static_cast<float>(boxWidth));
    } else {
        height = kPortableHeight;
        width = static_cast<std::int32_t>(static_cast<float>(boxWidth) * kPortableHeight / static_cast<float>(boxHeight));
    }
}

void EX_QuickTimeExporter::ApplyDefaultSettings(QT_AtomContainer& settings, std::uint32_t subtype, std::int32_t frameRate,
                                                std::int32_t cameraWidth, std::int32_t cameraHeight) {
    try {
        std::array<std::uint8_t, 14> spatial{};
        const bool hasSpatial = QT_GetAtomData(settings, kVideoKind, kSpatialAtom, spatial.size(), spatial.data());
        // This looks at the codec the settings hold on entry, not at the one chosen further down,
        // so it has to come before the rewrite.
        const bool cinepak = hasSpatial && readWord(spatial.data()) == kCinepak;
        std::array<std::uint8_t, 12> temporal{};
        if (QT_GetAtomData(settings, kVideoKind, kTemporalAtom, temporal.size(), temporal.data())) {
            // The temporal block holds three words: quality at byte 0, frame rate in 16.16 at byte
            // 4 and the key frame interval at byte 8. At 24 frames a second the rate is 0x00180000
            // and the interval 48, which puts a key frame every two seconds.
            writeWord(temporal.data() + 4, static_cast<std::uint32_t>(frameRate) << kFixedShift);
            // A zero quality or key frame interval is left at zero, except for Cinepak, which gets
            // both values regardless.
            if (cinepak || readWord(temporal.data()) != 0) writeWord(temporal.data(), kNormalQuality);
            if (cinepak || readWord(temporal.data() + 8) != 0)
                writeWord(temporal.data() + 8, static_cast<std::uint32_t>(2 * frameRate));
            QT_SetAtomData(settings, kVideoKind, kTemporalAtom, temporal.size(), temporal.data());
        }
        writeFixed(settings, kWidthAtom, cameraWidth);
        writeFixed(settings, kHeightAtom, cameraHeight);
        if (hasSpatial) {
            const std::uint32_t codec = subtype == kAviSubtype        ? kCinepak
                                        : subtype == kPortableSubtype ? MMX_FourCC("avc1")
                                                                      : MMX_FourCC("rle ");
            // The spatial block is built afresh from zeros: codec at byte 0, a zero word at byte
            // 4, a two-byte depth at byte 8 and the quality at byte 10. Nothing of the earlier
            // block is carried over.
            std::array<std::uint8_t, 14> rewritten{};
            writeWord(rewritten.data(), codec);
            writeWord(rewritten.data() + 4, 0);
            rewritten[8] = 0;
            rewritten[9] = static_cast<std::uint8_t>(kDefaultDepth);
            writeWord(rewritten.data() + 10, kLosslessQuality);
            QT_SetAtomData(settings, kVideoKind, kSpatialAtom, rewritten.size(), rewritten.data());
        }
    } catch (const std::exception&) {
        // Defaults are a help only: the settings stay as far as they got.
    }
}

// Needs m_range to be set already, since the sound tracks are collected from it. It throws when
// the component accepts no kind of source, and Setup turns that into the warning.
void EX_QuickTimeExporter::OpenExporter(std::uint32_t subtype) {
    m_component = EX_OpenMovieExportComponent(subtype);
    m_subtype = subtype;
    const std::vector<std::uint32_t> kinds = QT_MovieExportComponent::GetSourceKinds(subtype);
    if (kinds.empty()) throw QT_Exception(QT_Exception::kNullResult);
    m_takesVideo = std::find(kinds.begin(), kinds.end(), kVideoKind) != kinds.end();
    m_takesSound = std::find(kinds.begin(), kinds.end(), kSoundKind) != kinds.end();
    MMX_CollectExportSoundTracks(m_range, m_tracks);
    // Sound takes both a component that accepts it and at least one track; Setup adds the sound
    // source on this flag alone.
    m_exportSound = m_takesSound && !m_tracks.empty();
    // With no sound to export, the component's sound switch is turned off, provided its settings
    // have one. Failing to read or write the settings does not stop the export.
    if (m_tracks.empty()) {
        QT_AtomContainer settings;
        if (m_component->Get().GetSettingsAsAtomContainer(settings) == 0) {
            if (QT_AtomContainer* soundSwitch = settings.FindChild(kSoundSwitchAtom)) {
                soundSwitch->SetData(std::vector<std::uint8_t>{0});
                (void)m_component->Get().SetSettingsFromAtomContainer(settings);
            }
        }
    }
}

void EX_QuickTimeExporter::ConfigureSettings() {
    QT_AtomContainer settings;
    // Leaving early just means that the component keeps its own defaults. A missing project is
    // caught in Setup, which throws for it.
    if (m_component->Get().GetSettingsAsAtomContainer(settings) != 0) return;
    const CAnimationSetObj* project = m_range.GetAnimationSet();
    if (project == nullptr) return;
    ApplyDefaultSettings(settings, m_subtype, project->GetFrameRate(), project->GetCameraWidth(),
                         project->GetCameraHeight());
    (void)m_component->Get().SetSettingsFromAtomContainer(settings);
}

bool EX_QuickTimeExporter::Setup(std::int32_t formatId, const UT_String& outputPath, const AS_RenderRange& range,
                                 VL_View* view) {
    try {
        // The order matters from here on: the old export is released, the range is stored, and
        // only then is the component opened and given defaults, because both of those steps read
        // m_range.
        Close();
        m_outputPath = outputPath;
        m_range = range;
        m_view = view;
        OpenExporter(static_cast<std::uint32_t>(formatId));
        ConfigureSettings();

        const CAnimationSetObj* project = m_range.GetAnimationSet();
        if (project == nullptr) throw QT_Exception(QT_Exception::kNullResult);
        const std::int32_t frameRate = project->GetFrameRate();
        QT_MovieExportComponent& component = m_component->Get();
        if (m_takesVideo) {
            // The settings are read again because the component has the last word on what it
            // accepted from the defaults.
            QT_AtomContainer settings;
            if (const std::int32_t error = component.GetSettingsAsAtomContainer(settings); error != 0)
                throw QT_Exception(error);
            std::int32_t width = project->GetCameraWidth();
            std::int32_t height = project->GetCameraHeight();
            // The settings' size is used only when both sides are there and positive; otherwise
            // the camera size stands, so a width is never combined with a height from the other
            // origin.
            if (std::int32_t w = 0, h = 0; readFixed(settings, kWidthAtom, w) && readFixed(settings, kHeightAtom, h) &&
                                           w > 0 && h > 0) {
                width = w;
                height = h;
            }
            std::int32_t depth = EX_GetSettingsDepth(settings, kFullDepth);
            // With a depth of 0 the frames are rendered at 32 bits, and the settings are changed
            // to match.
            if (depth == 0) {
                depth = kFullDepth;
                EX_SetSettingsDepth(settings, depth);
            }
            // The portable player's movie is written once, at the size fitted for it.
            if (m_subtype == kPortableSubtype) {
                std::int32_t fittedWidth = width;
                std::int32_t fittedHeight = height;
                // Works on copies: the fitted size goes into the settings only, while the video
                // source below is still made with width and height.
                FitMovieBox(fittedWidth, fittedHeight);
                writeFixed(settings, kWidthAtom, fittedWidth);
                writeFixed(settings, kHeightAtom, fittedHeight);
            }
            if (const std::int32_t error = component.SetSettingsFromAtomContainer(settings); error != 0)
                throw QT_Exception(error);
            m_video = std::make_unique<MMX_VideoTrackSource>(m_component.get(), width, height, depth, m_range, m_view);
            m_video->SetRenderThreads(MMX_FrameRenderPool::GetDefaultWorkerCount());
            // One frame lasts kSampleDuration time units, so the frame rate times that duration is
            // the number of units in a second.
            component.AddDataSource(kVideoKind, MMX_MakeVideoMovieSource(*m_video, frameRate * MMX_VideoTrackSource::kSampleDuration));
        }
        if (m_exportSound) {
            m_audio = std::make_unique<MMX_AudioTrackSource>(m_component.get(), m_tracks, m_range.CountFrames() - 1, frameRate);
            component.AddDataSource(kSoundKind,
                                    MMX_MakeSoundMovieSource(*m_audio, static_cast<std::int32_t>(MMX_AudioTrackSource::kRate)));
        }
        // Comes last, so that settings are stored only after the component has accepted them and
        // the sources are attached.
        EX_SaveSettings(component, m_subtype);
        return true;
    } catch (...) {
        // With the component gone, a later Export returns false at its first test instead of
        // running a half-built export.
        Close();
        warnExportFailed();
        return false;
    }
}

bool EX_QuickTimeExporter::Export(UT_Progress* progress, UT_String* /*messages*/, std::int32_t* flags) {
    if (!m_component) return false;
    try {
        QT_MovieExportComponent& component = m_component->Get();
        component.SetProgressProc(EX_MovieExportProgress(progress));
        component.ExportToFile(toPath(m_outputPath));
        // The portable player's movie goes to the music library only where there is one.
        const bool toLibrary = flags != nullptr && (*flags & kForPortablePlayer) != 0 && UT_IsITunesInstalled();
        if (toLibrary) {
            // The export has already run the progress to its end, so it is started again for this
            // second step.
            if (progress != nullptr) progress->Start();
            UT_AddToITunes(m_outputPath);
            if (progress != nullptr) progress->ProcessEvents();
        }
        (void)UT_ShowMessage(UT_MessageKind::Information, UT_String(),
                             UT_GetLocalizedString(toLibrary ? "IDS_EXPORT_ADD_TO_ITUNES" : "IDS_EXPORT_SUCCESSFULLY_SAVED",
                                                   kMovieStrings));
        return true;
    } catch (const QT_Exception& error) {
        // A cancel by the user also arrives as an exception; it returns false like a failure but
        // shows no warning.
        if (error.GetCode() != QT_MovieExportComponent::kUserCanceled) warnExportFailed();
        return false;
    } catch (...) {
        warnExportFailed();
        return false;
    }
}
