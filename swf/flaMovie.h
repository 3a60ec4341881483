#pragma once
#include "swf/flaBitsJpegBase.h"
#include "swf/flaCharacter.h"
#include "swf/flaFont.h"
#include "swf/flaFrame.h"
#include "swf/flaLosslessBits.h"
#include "swf/flaPaletteMap.h"
#include "swf/flaSound.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class PL_FileSpec;
class flaDump;
class flaRead;

// An SWF movie in memory: settings, the character dictionary (ids from 1), the frames with
// their complete display lists, sounds, bitmaps and fonts. Written as the header, the
// definitions and per frame the display-list changes against the previous frame. The most recently built
// top-level movie is known process-wide (text characters read the movie size through it).
class flaMovie {
public:
    // The progress of an import; false stops it.
    class Progress {
    public:
        virtual ~Progress() = default;
        virtual bool progress(float fraction) = 0;
    };

    static constexpr int kVersion = 4;
    static constexpr std::int32_t kMaxFrameCount = 65535;  // the header's 16-bit frame count
    static constexpr std::int32_t kMinFrameRate = 1;
    static constexpr std::int32_t kMaxFrameRate = 100;

    flaMovie();
    flaMovie(const flaMovie&) = delete;
    flaMovie& operator=(const flaMovie&) = delete;
    virtual ~flaMovie();

    [[nodiscard]] virtual flaCharacter* FindCharacter(std::int32_t id) const;  // null for a negative id
    [[nodiscard]] virtual flaSound* FindSound(std::int32_t id) const;
    [[nodiscard]] virtual std::vector<std::int32_t>& GetFeatureSet() { return m_unsupportedFeatures; }

    // The most recently built top-level movie still alive, or null.
    [[nodiscard]] static flaMovie* GetCurrentMovie() noexcept;

    void SetFrameRate(std::int32_t rate);  // ignored outside 1..100
    [[nodiscard]] std::int32_t GetFrameRate() const noexcept { return m_frameRate; }
    void SetSize(std::int32_t width, std::int32_t height);  // ignored unless both are positive
    void GetSize(std::int32_t& width, std::int32_t& height) const noexcept;
    [[nodiscard]] double GetAspect() const noexcept { return m_aspect; }
    [[nodiscard]] std::int32_t GetWidth() const noexcept { return m_width; }  // pixels
    [[nodiscard]] std::int32_t GetHeight() const noexcept { return m_height; }  // pixels
    [[nodiscard]] std::int32_t NextCharacterId() noexcept { return m_nextCharacterId++; }
    void SetStreamSampleCount(std::uint16_t count) noexcept { m_streamSampleCount = count; }
    [[nodiscard]] std::uint16_t GetStreamSampleCount() const noexcept { return m_streamSampleCount; }
    void SetProtected(bool isProtected) noexcept { m_protected = isProtected; }
    // The movie carries the program's own tag.
    void SetOwnTag(bool hasOwnTag) noexcept { m_hasOwnTag = hasOwnTag; }
    [[nodiscard]] bool HasOwnTag() const noexcept { return m_hasOwnTag; }
    // The frame that the next ShowFrame completes while a file is read.
    [[nodiscard]] std::int32_t GetImportFrameIndex() const noexcept { return m_importFrameIndex; }
    void SetImportFrameIndex(std::int32_t index) noexcept { m_importFrameIndex = index; }
    [[nodiscard]] bool IsProtected() const noexcept { return m_protected; }
    // The movie carries ActionScript 3 code (a DoABC tag), which the import does not run.
    void SetHasScriptCode(bool hasCode) noexcept { m_hasScriptCode = hasCode; }
    [[nodiscard]] bool HasScriptCode() const noexcept { return m_hasScriptCode; }

    // The character carries its id already.
    std::int32_t AddCharacter(std::unique_ptr<flaCharacter> character);
    [[nodiscard]] const std::vector<std::unique_ptr<flaCharacter>>& GetCharacters() const noexcept {
        return m_characters;
    }
    // Bitmaps get the next id when they have none.
    std::int32_t AddJpeg(std::unique_ptr<flaBitsJpegBase> bitmap);
    std::int32_t AddLossless(std::unique_ptr<flaLosslessBits> bitmap);   // -1 for none
    std::int32_t AddLossless2(std::unique_ptr<flaLosslessBits> bitmap);  // -1 for none
    void SetJpegTables(std::vector<std::uint8_t> tables) { m_jpegTables = std::move(tables); }
    [[nodiscard]] const std::vector<std::uint8_t>& GetJpegTables() const noexcept { return m_jpegTables; }
    // The first JPEG bitmap of the id in list order, or null.
    [[nodiscard]] flaBitsJpegBase* FindJpeg(std::int32_t id) const;
    [[nodiscard]] const std::vector<std::unique_ptr<flaBitsJpegBase>>& GetJpegs() const noexcept { return m_jpegs; }
    [[nodiscard]] const std::vector<std::unique_ptr<flaLosslessBits>>& GetLossless() const noexcept { return m_lossless; }
    [[nodiscard]] const std::vector<std::unique_ptr<flaLosslessBits>>& GetLossless2() const noexcept { return m_lossless2; }
    // Shows frame n's own background colour when it differs from frame 0's: a placement at
    // depth 1 of the movie's single background shape, tinted by the colour's add terms.
    void SetFrameBackground(int index);
    [[nodiscard]] flaCharacter* GetBackgroundShape() const noexcept { return m_backgroundShape; }
    // A sound already in the list gives its id; any other is taken over by the movie (it must
    // come from new) and given the next id when it has none. -1 for none.
    std::int32_t AddSound(flaSound* sound);

    // ---- fonts
    // The font tags are kept as pending readers until ResolveFonts makes the fonts.
    void ReadDefineFont(flaRead& in);
    void ReadDefineFont2(flaRead& in);
    void ReadDefineFontInfo(flaRead& in);
    void ReadDefineFontInfo2(flaRead& in);
    // DefineFont fonts first, then DefineFont2 fonts, then the font infos applied to them;
    // an info without its font is reported on standard error and dropped.
    void ResolveFonts();
    // The first font read from the file with the id, or null.
    [[nodiscard]] const flaFont* FindFont(std::int32_t id) const;
    [[nodiscard]] const std::vector<std::unique_ptr<flaFont>>& GetFonts() const noexcept { return m_fonts; }
    // The export font of the key, made with the next character id when missing.
    flaFont& GetExportFont(const flaFontKey& key);
    // The first export font, in key order, with the id, or null.
    [[nodiscard]] const flaFont* FindExportFont(std::int32_t id) const;
    [[nodiscard]] const std::map<flaFontKey, std::unique_ptr<flaFont>>& GetExportFonts() const noexcept {
        return m_exportFonts;
    }

    // ---- sounds
    // DefineSound: a sound appended to the movie's sounds.
    void ReadDefineSound(flaRead& in);
    // SoundStreamHead and SoundStreamHead2: the new head replaces any earlier one.
    void ReadSoundStreamHead(flaRead& in);
    // SoundStreamBlock: the block of the import frame when that frame and a head exist.
    void ReadSoundStreamBlock(flaRead& in);
    // StartSound: kept in the import frame unless it stops its sound or names no sound.
    void ReadStartSound(flaRead& in);
    // Appends the start to the import frame, adding empty frames up to it.
    void AddSoundStart(const flaSoundStart& start);
    [[nodiscard]] const std::vector<std::unique_ptr<flaSound>>& GetSounds() const noexcept { return m_sounds; }
    [[nodiscard]] const flaSound* GetStreamSound() const noexcept { return m_streamSound.get(); }
    // SoundStreamHead2 (22 kHz 16-bit stereo ADPCM) when the stream sample count is not 0.
    void WriteStreamHead(flaDump& dump) const;
    // The frame's SoundStreamBlock when it holds bytes.
    static void WriteStreamBlock(flaDump& dump, const flaFrame& frame);

    // ---- the program's own tag
    // The map, made on first use; null without the own-tag flag.
    flaPaletteMap* GetOrCreatePaletteMap();
    [[nodiscard]] flaPaletteMap* GetPaletteMap() const noexcept { return m_paletteMap.get(); }
    // The own tag (flaTagCode::kOwnTag) holding the map; nothing without one.
    void WriteOwnTag(flaDump& dump) const;
    // The own tag from after its header: the map of the first tag with our maker name.
    void ReadOwnTag(flaRead& in);

    // ---- reading a file
    // The whole file, or the bytes, read into this movie. False when the data cannot be
    // opened, inflated or read (a message on standard error) or its header is refused (a
    // message on standard output). A protected movie reads as true and IsProtected tells.
    [[nodiscard]] bool ImportFile(const PL_FileSpec& path, Progress* progress);
    [[nodiscard]] bool ImportMemory(const std::uint8_t* bytes, std::int32_t length, Progress* progress);
    // The header, the tags and the finishing pass that re-centres the placements on the stage.
    [[nodiscard]] bool ReadMovie(flaRead& in, Progress* progress);
    // The tags up to End, the end of the data, a Protect tag or a progress that says stop;
    // every tag is left at its stated end whatever its handler read.
    void ReadTags(flaRead& in, Progress* progress);
    // Unsupported-feature kinds of the tags and fields the reader does not convert; the values
    // are those the import's report and its tests have always used.
    enum UnsupportedKind : std::int32_t {
        kUnsupportedFont = 0,             // DefineText2, DefineEditText
        kUnsupportedMorphShape = 1,       // DefineMorphShape
        kUnsupportedAction = 2,           // DoAction, in the movie or a sprite
        kUnsupportedButton = 3,           // DefineButton, DefineButtonSound, DefineButtonCxform, DefineButton2
        kUnsupportedMask = 4,             // a PlaceObject2 with a clip depth
        kUnsupportedLossless = 5,         // no tag raises it
        kUnsupportedNameCharacter = 6,
        kUnsupportedFrameLabel = 7,
        kUnsupportedFreeCharacter = 8,
        kUnsupportedExportAssets = 9,
        kUnsupportedImportAssets = 10,
        kUnsupportedEnableDebugger = 11,
        kUnsupportedDoInitAction = 12,
        kUnsupportedDefineVideoStream = 13,
        kUnsupportedVideoFrame = 14,
        kUnsupportedEnableDebugger2 = 15,
        kUnsupportedScriptLimits = 16,
        kUnsupportedSetTabIndex = 17,
        kUnsupportedFileAttributes = 18,
        kUnsupportedPlaceObject3 = 19,
        kUnsupportedImportAssets2 = 20,
        kUnsupportedDefineFontAlignZones = 21,
        kUnsupportedCsmTextSettings = 22,
        kUnsupportedDefineFont3 = 23,
        kUnsupportedMetadata = 24,
        kUnsupportedDefineScalingGrid = 25,
        kUnsupportedDefineShape4 = 26,    // only by the table: the reader converts DefineShape4
        kUnsupportedDefineMorphShape2 = 27,
        kUnsupportedClipActions = 28,     // a PlaceObject2 with clip actions
    };
    // The kind a tag code reports, or -1 for a code the reader handles or skips silently.
    [[nodiscard]] static std::int32_t UnsupportedKindOfTag(int code) noexcept;

    // ---- the display-list tags while a file is read
    void ReadShowFrame();
    void ReadPlaceObject(flaRead& in);
    void ReadPlaceObject2(flaRead& in);
    void ReadRemoveObject(flaRead& in);
    void ReadRemoveObject2(flaRead& in);
    // Records an unsupported-feature kind once, in the order met.
    void ReportUnsupported(std::int32_t kind);
    [[nodiscard]] const std::vector<flaPlacedObject>& GetImportDisplayList() const noexcept { return m_importDisplayList; }

    void AddFrames(int count);
    // Drops the frames from count on; nothing when the movie has no more.
    void TruncateFrames(int count);
    [[nodiscard]] flaFrame* GetFrame(int index) const;  // null outside
    [[nodiscard]] int GetFrameCount() const noexcept { return static_cast<int>(m_frames.size()); }

    // The whole movie into the dump. False, with a message on standard output and nothing
    // written, when the frames cannot be counted in the header.
    [[nodiscard]] bool Write(flaDump& dump);
    // Write, then the dump's SaveFile (compressed when *compress and smaller).
    [[nodiscard]] bool Save(const PL_FileSpec& path, flaDump& dump, bool* compress);

protected:
    struct SpriteMovieTag {};
    // The movie part of a sprite: never the process-wide movie.
    explicit flaMovie(SpriteMovieTag);

    // The StartSound tags of a frame, each after its sound's definition.
    void WriteSoundStarts(flaDump& dump, const flaFrame& frame) const;
    // A frame's stream block (when the movie has a stream), sound starts and changes.
    void WriteFrameTags(flaDump& dump, const flaFrame& frame, const flaFrame* previous, bool background) const;

private:
    void WriteBitmaps(flaDump& dump) const;
    void ReadTag(flaRead& in, int code);
    // Moves a matrix shared by all placements of a shape into the shape and centres the stage.
    void RecentrePlacements();
    flaPlacedObject* FindImportObject(std::int32_t depth);
    // The frame being read, appended (with any before it) when the header counted fewer; null
    // beyond the frame limit.
    flaFrame* GrowImportFrame();
    void RemoveImportObject(std::int32_t depth);

    std::uint16_t m_streamSampleCount = 0;
    bool m_hasOwnTag = false;
    std::int32_t m_importFrameIndex = 0;
    std::vector<std::unique_ptr<flaFrame>> m_frames;
    std::vector<std::unique_ptr<flaCharacter>> m_characters;
    std::vector<std::unique_ptr<flaSound>> m_sounds;
    std::vector<std::uint8_t> m_jpegTables;
    std::vector<std::unique_ptr<flaBitsJpegBase>> m_jpegs;
    std::vector<std::unique_ptr<flaLosslessBits>> m_lossless;
    std::vector<std::unique_ptr<flaLosslessBits>> m_lossless2;
    std::int32_t m_frameRate = 24;
    std::int32_t m_width = 640;
    std::int32_t m_height = 480;
    double m_aspect = 0.0;
    bool m_protected = false;
    bool m_hasScriptCode = false;
    std::vector<std::int32_t> m_unsupportedFeatures;
    std::int32_t m_nextCharacterId = 1;
    flaCharacter* m_backgroundShape = nullptr;  // in the character list
    std::vector<std::unique_ptr<flaFont>> m_fonts;
    std::vector<std::unique_ptr<ImportFont>> m_pendingFonts;
    std::vector<std::unique_ptr<ImportFont>> m_pendingFonts2;
    std::vector<std::unique_ptr<ImportDefineFontInfo>> m_pendingFontInfos;
    std::vector<std::unique_ptr<ImportDefineFontInfo>> m_pendingFontInfos2;
    std::map<flaFontKey, std::unique_ptr<flaFont>> m_exportFonts;
    std::unique_ptr<flaSound> m_streamSound;
    std::unique_ptr<flaPaletteMap> m_paletteMap;
    std::vector<flaPlacedObject> m_importDisplayList;
};
