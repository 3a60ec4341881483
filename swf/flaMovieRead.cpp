// Reading an SWF file into a movie: the header checks, the tag dispatch and the finishing pass
// that re-centres the placements on the stage.
//
// The input stream bounds every read by its data and throws instead of reading past it, so a
// truncated or lying file ends here as a failed import. Frames are made for the header's count
// (at most 65535) before the tags are read; every other allocation is bounded by a tag's bytes.
#include "swf/flaMovie.h"

#include "platform/PL_FileSpec.h"
#include "swf/flaBitsJpeg.h"
#include "swf/flaGeometry.h"
#include "swf/flaRead.h"
#include "swf/flaSprite.h"
#include "swf/flaTagCode.h"
#include "swf/flaTextGeometry.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

namespace {
constexpr std::int32_t kFlaReadMinFileLength = 21;

// Level 0 is the movie's own frames. The pointer leads into a frame's display list, so no list may
// lose an entry while these are held.
struct FlaReadPlacement {
    flaPlacedObject* object = nullptr;
    int level = 0;
};

// The import's result for any exception of the stream's construction or the reading.
template <class Read>
bool flaReadCatching(Read&& read) {
    // Nothing is rolled back on a throw: frames and characters added by then stay in the movie
    // although the result is false.
    try {
        return read();
    } catch (const flaRead::dekompressError&) {
        std::fputs("Compressed SWF could not be decompressed\n", stderr);
    } catch (...) {
        std::fputs("Some error while importing SWF\n", stderr);
    }
    return false;
}
}  // namespace

// Maps a tag code to the kind passed to ReportUnsupported. Codes outside the table give -1, which
// ReadTag's default branch takes as a tag to skip without a report.
std::int32_t flaMovie::UnsupportedKindOfTag(int code) noexcept {
    using Tag = flaTagCode;
    switch (static_cast<Tag>(code)) {
        case Tag::kDefineText2: case Tag::kDefineEditText: return kUnsupportedFont;
        case Tag::kDefineMorphShape: return kUnsupportedMorphShape;
        case Tag::kDoAction: return kUnsupportedAction;
        case Tag::kDefineButton: case Tag::kDefineButtonSound: case Tag::kDefineButtonCxform:
        case Tag::kDefineButton2: return kUnsupportedButton;
        case Tag::kNameCharacter: return kUnsupportedNameCharacter;
        case Tag::kFrameLabel: return kUnsupportedFrameLabel;
        case Tag::kFreeCharacter: return kUnsupportedFreeCharacter;
        case Tag::kExportAssets: return kUnsupportedExportAssets;
        case Tag::kImportAssets: return kUnsupportedImportAssets;
        case Tag::kEnableDebugger: return kUnsupportedEnableDebugger;
        case Tag::kDoInitAction: return kUnsupportedDoInitAction;
        case Tag::kDefineVideoStream: return kUnsupportedDefineVideoStream;
        case Tag::kVideoFrame: return kUnsupportedVideoFrame;
        case Tag::kEnableDebugger2: return kUnsupportedEnableDebugger2;
        case Tag::kScriptLimits: return kUnsupportedScriptLimits;
        case Tag::kSetTabIndex: return kUnsupportedSetTabIndex;
        case Tag::kFileAttributes: return kUnsupportedFileAttributes;
        case Tag::kPlaceObject3: return kUnsupportedPlaceObject3;
        case Tag::kImportAssets2: return kUnsupportedImportAssets2;
        case Tag::kDefineFontAlignZones: return kUnsupportedDefineFontAlignZones;
        case Tag::kCsmTextSettings: return kUnsupportedCsmTextSettings;
        case Tag::kDefineFont3: return kUnsupportedDefineFont3;
        case Tag::kMetadata: return kUnsupportedMetadata;
        case Tag::kDefineScalingGrid: return kUnsupportedDefineScalingGrid;
        case Tag::kDefineShape4: return kUnsupportedDefineShape4;
        case Tag::kDefineMorphShape2: return kUnsupportedDefineMorphShape2;
        default: return -1;
    }
}

bool flaMovie::ImportFile(const PL_FileSpec& path, Progress* progress) {
    std::ifstream stream;
    path.OpenStream(stream, std::ios::in | std::ios::binary);
    if (!stream.good()) return false;
    // The stream object is built inside the lambda because its constructor already reads and
    // inflates the file and can throw. It holds all the bytes in its own buffer, so the file can
    // be closed before parsing starts.
    return flaReadCatching([&] {
        flaRead in(stream);
        stream.close();
        return ReadMovie(in, progress);
    });
}

bool flaMovie::ImportMemory(const std::uint8_t* bytes, std::int32_t length, Progress* progress) {
    if (!bytes || length < 0) return false;
    return flaReadCatching([&] {
        flaRead in(length, bytes);
        return ReadMovie(in, progress);
    });
}

bool flaMovie::ReadMovie(flaRead& in, Progress* progress) {
    std::uint8_t header[flaRead::kHeaderBytes];
    in.ReadHeader(header);
    if (header[0] != 'F' || header[1] != 'W' || header[2] != 'S') {
        std::fputs("ERROR: Illegal Header - not a Shockwave Flash File\n", stdout);
        return false;
    }
    // Bytes 4 to 7 hold the length, lowest byte first: 15 00 00 00 in hex is 21, the least
    // accepted. A top byte of 80 hex or more makes the signed value negative, so the same test
    // refuses it.
    const auto stated = static_cast<std::int32_t>(static_cast<std::uint32_t>(header[4]) | (header[5] << 8) |
                                                  (header[6] << 16) | (static_cast<std::uint32_t>(header[7]) << 24));
    if (stated < kFlaReadMinFileLength) {
        std::fputs("ERROR: file size is too short\n", stdout);
        return false;
    }
    const flaRead::Rect stage = in.ReadRect();
    // The rectangle is a bit field that may end inside a byte; ReadU16 drops the leftover bits, so
    // the rate starts on the next whole byte.
    const std::uint16_t rate = in.ReadU16();
    const std::uint16_t frameCount = in.ReadU16();
    const std::int64_t twipsWide = static_cast<std::int64_t>(stage.xMax) - stage.xMin;
    const std::int64_t twipsHigh = static_cast<std::int64_t>(stage.yMax) - stage.yMin;
    // A twip is a twentieth of a pixel, so 11000 twips make a width of 550. The division cuts off
    // the fraction: a side under 20 twips becomes 0 and, like one with swapped bounds, is refused
    // below.
    const auto width = static_cast<std::int32_t>(twipsWide / 20);
    const auto height = static_cast<std::int32_t>(twipsHigh / 20);
    // Every coordinate is a fraction of the stage width, and the centre needs its height.
    if (width <= 0 || height <= 0) {
        std::fputs("ERROR: empty stage\n", stdout);
        return false;
    }
    // The rate is 8.8 fixed point and only its whole part is kept: 0x0C80, 12.5 frames a second,
    // becomes 12.
    SetFrameRate(rate >> 8);
    SetSize(width, height);
    m_aspect = static_cast<double>(twipsWide) / static_cast<double>(twipsHigh);
    AddFrames(frameCount);
    // For a width of 550 the scale is 1/11000, so 11000 twips become 1. Heights use the same
    // scale: 8000 twips become about 0.727, which is 1 / m_aspect. It has to be set before the
    // first tag is read.
    in.SetCoordinateScale(1.0f / (static_cast<float>(width) * 20.0f));
    ReadTags(in, progress);
    RecentrePlacements();
    return true;
}

// Stops at the End tag, at the end of the data, when the progress callback returns false, or when
// m_protected is found set between two tags. All of these return normally, so ReadMovie still
// recentres what was read and returns true.
void flaMovie::ReadTags(flaRead& in, Progress* progress) {
    while (!m_protected) {
        if (progress) {
            const float length = static_cast<float>(std::max(in.GetDataLength(), 1));
            if (!progress->progress(std::min(1.0f, static_cast<float>(in.GetPosition()) / length))) return;
        }
        // Some writers leave out the End tag: the end of the data ends the movie as well.
        if (in.GetPosition() >= in.GetDataLength()) return;
        const int code = in.ReadTagHeader();
        if (code == ToInt(flaTagCode::kEnd)) return;
        // Saved before the tag is read, because each ReadTagHeader call overwrites the stream's
        // tag end, including a call for a tag nested in a sprite.
        const std::int32_t end = in.GetTagEnd();
        ReadTag(in, code);
        // Whatever the handler consumed, the next header starts at the stated end. This skips tags
        // that are not read and unread tails, and drops leftover bits.
        in.SetPosition(end);
    }
}

void flaMovie::ReadTag(flaRead& in, int code) {
    using Tag = flaTagCode;
    const auto tag = static_cast<Tag>(code);
    switch (tag) {
        case Tag::kShowFrame: ReadShowFrame(); break;
        case Tag::kDefineShape: case Tag::kDefineShape2: case Tag::kDefineShape3: case Tag::kDefineShape4: {
            const std::int32_t id = in.ReadU16();
            AddCharacter(std::make_unique<flaGeometry>(id, in, tag == Tag::kDefineShape3 ? 1 : 0,
                                                          tag == Tag::kDefineShape4));
            break;
        }
        case Tag::kPlaceObject: ReadPlaceObject(in); break;
        case Tag::kPlaceObject2: ReadPlaceObject2(in); break;
        case Tag::kRemoveObject: ReadRemoveObject(in); break;
        case Tag::kRemoveObject2: ReadRemoveObject2(in); break;
        case Tag::kSetBackgroundColor: {
            std::uint8_t rgba[4];
            in.ReadColor(rgba, false);
            if (flaFrame* frame = GetFrame(m_importFrameIndex)) frame->SetBackground(rgba[0], rgba[1], rgba[2], 255);
            break;
        }
        case Tag::kJpegTables: {
            // The length is never negative, and ReadTagHeader has checked the tag's end against
            // the data, so the buffer cannot outgrow the file's content.
            std::vector<std::uint8_t> tables(static_cast<std::size_t>(in.GetRestOfTagLength()));
            in.ReadRestOfTag(tables.data());
            SetJpegTables(std::move(tables));
            break;
        }
        case Tag::kDefineBits: case Tag::kDefineBitsJpeg2: case Tag::kDefineBitsJpeg3: {
            std::unique_ptr<flaBitsJpegBase> bitmap;
            // A DefineBits image leaves its coding tables to the separate JPEGTables tag, so only
            // this class is handed the movie on which they were set.
            if (tag == Tag::kDefineBits) bitmap = std::make_unique<flaBitsJpeg>(this);
            else if (tag == Tag::kDefineBitsJpeg2) bitmap = std::make_unique<flaBitsJpeg2>();
            else bitmap = std::make_unique<flaBitsJpeg3>();
            bitmap->Read(in);
            AddJpeg(std::move(bitmap));
            break;
        }
        case Tag::kDefineBitsLossless: case Tag::kDefineBitsLossless2: {
            auto bitmap = std::make_unique<flaLosslessBits>();
            bitmap->Read(in);
            if (tag == Tag::kDefineBitsLossless) AddLossless(std::move(bitmap));
            else AddLossless2(std::move(bitmap));
            break;
        }
        case Tag::kDefineFont: ReadDefineFont(in); break;
        case Tag::kDefineFontInfo: ReadDefineFontInfo(in); break;
        case Tag::kDefineFont2: ReadDefineFont2(in); break;
        case Tag::kDefineFontInfo2: ReadDefineFontInfo2(in); break;
        case Tag::kDefineText: {
            const std::int32_t id = in.ReadU16();
            AddCharacter(std::make_unique<flaTextGeometry>(id, in));
            break;
        }
        case Tag::kDefineSound: ReadDefineSound(in); break;
        case Tag::kStartSound: ReadStartSound(in); break;
        case Tag::kSoundStreamHead: case Tag::kSoundStreamHead2: ReadSoundStreamHead(in); break;
        case Tag::kSoundStreamBlock: ReadSoundStreamBlock(in); break;
        case Tag::kDefineSprite: {
            const std::int32_t id = in.ReadU16();
            AddCharacter(std::make_unique<flaSprite>(id, *this, in));
            break;
        }
        case Tag::kProtect: SetProtected(true); break;
        case Tag::kDoAbcDefine: case Tag::kDoAbc: SetHasScriptCode(true); break;
        case Tag::kOwnTag: ReadOwnTag(in); break;
        default: {
            const std::int32_t kind = UnsupportedKindOfTag(code);
            if (kind >= 0) ReportUnsupported(kind);
            break;
        }
    }
}

// Moves the origin from the stage's corner to its centre. The first pass gathers the placements of
// each character; the second moves a matrix common to all of them into the character, or else
// adjusts the placements. It needs complete display lists and must run once, since a second run
// would shift or overwrite matrices already set.
void flaMovie::RecentrePlacements() {
    // The placements of every character in all frames, the movie's at level 0 and a sprite's
    // one deeper than where the sprite is first met; each sprite's frames are walked once.
    std::unordered_map<const flaCharacter*, std::vector<FlaReadPlacement>> placements;
    std::unordered_set<const flaCharacter*> walkedSprites;
    std::vector<std::pair<flaMovie*, int>> pending{{this, 0}};
    while (!pending.empty()) {
        const auto [movie, level] = pending.back();
        pending.pop_back();
        for (int i = 0; i < movie->GetFrameCount(); ++i) {
            for (auto& [depth, object] : movie->GetFrame(i)->GetDisplayList()) {
                if (!object.character) continue;
                // Recorded before the walked test, so a repeated sprite has all its placements
                // listed though its frames are entered once. That test also ends the walk if
                // sprites contain each other.
                placements[object.character].push_back({&object, level});
                if (!object.character->IsSprite() || !walkedSprites.insert(object.character).second) continue;
                if (auto* sprite = dynamic_cast<flaSprite*>(object.character)) pending.emplace_back(sprite, level + 1);
            }
        }
    }
    const double aspect = m_aspect > 0.0 ? m_aspect : 1.0;
    // A stage of 550 by 400 has an aspect of 1.375, which puts the centre at y = 0.3636 in units
    // of the stage width; its x is 0.5 for any stage.
    const auto centreY = static_cast<float>(0.5 / aspect);
    const flaMatrix toCentre(1.0f, 0.0f, 0.0f, 1.0f, -0.5f, -centreY);
    const flaMatrix fromCentre(1.0f, 0.0f, 0.0f, 1.0f, 0.5f, centreY);
    for (const auto& character : m_characters) {
        const auto found = placements.find(character.get());
        if (found == placements.end()) continue;
        std::vector<FlaReadPlacement>& list = found->second;
        const flaMatrix first = list.front().object->matrix;
        // A single placement, or a still shape repeated over ten frames, counts as shared. Sprites
        // never do, so their own matrix is not set here.
        const bool shared = !character->IsSprite() &&
                            std::all_of(list.begin(), list.end(),
                                        [&](const FlaReadPlacement& placement) { return placement.object->matrix == first; });
        if (shared) {
            character->SetMatrix(flaMatrix::Multiply(first, toCentre));
            // The character's new matrix now holds the shift to the centre. Inside a sprite,
            // fromCentre cancels it, because the sprite's own placement at level 0 already brings
            // that shift.
            for (FlaReadPlacement& placement : list) placement.object->matrix = placement.level == 0 ? flaMatrix() : fromCentre;
            continue;
        }
        // Differing matrices stay on the placements. Only those at level 0 take the shift: deeper
        // ones get it through the sprite that holds them, and shifting both would count it twice.
        for (FlaReadPlacement& placement : list)
            if (placement.level == 0) placement.object->matrix = flaMatrix::Multiply(placement.object->matrix, toCentre);
    }
}
