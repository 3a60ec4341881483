/*
 * Follows a texture and its image through memory, snapshots and project saves. A texture maps
 * versions to values, and each value has a tile flag and a reference to an image that several
 * textures may share. An archive opened with true carries the pixels in its stream. One opened
 * with false writes a picture file into the project's "Textures" folder and stores its name, once
 * the format is new enough. Those file operations take effect when the surrounding transaction
 * commits. The fixture supplies the project folder, and the tests read back pixels, names and the
 * number of files.
 */
#include "ColorTestSupport.h"

#include "color/CM_ShareTextureData.h"
#include "color/CM_Texture.h"
#include "color/CM_WorkingFolderSource.h"

#include "canvas/VS_TextureRegistry.h"
#include "canvas/VS_TextureShader.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_Resample.h"

#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/CM_ColorRGBA.h"

#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/canvas/FakeShader.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Goes through UTF-16, so that a path with characters outside ASCII is kept.
UT_String wide(const std::filesystem::path& path) { return UT_String(path.u16string()); }

// The red channel tells one test's image from another's; green and blue are fixed. With 3 x 2
// pixels, width and height cannot be swapped unnoticed.
std::unique_ptr<BM_UncompressedBitmap> smallImage(std::uint8_t red) {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(3, 2);
    const std::uint8_t pixel[4] = {red, 20, 30, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) map->SetPixelBytes(x, y, pixel);
    return map;
}

// Converts the whole map to RGBA by resizing it to its own size, so maps of different formats can
// be read in the same way. A map without alpha reads as 255 there.
CM_ColorRGBA pixelAt(const BM_UncompressedBitmap& map, int x, int y) {
    BM_PixelMap<BM_PixelRgba32> rgba(map.GetWidth(), map.GetHeight());
    EXPECT_TRUE(BM_ResizeBitmap(map, map.GetWidth(), map.GetHeight(), rgba));
    const std::uint8_t* p = rgba.GetConstPixelAddress(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Stands in for the project: its folder is where the colour model looks for "Textures".
class FolderSource final : public CM_WorkingFolderSource {
public:
    UT_String folder;
    [[nodiscard]] UT_String GetWorkingFolder() const override { return folder; }
};

// A disk cache, the colour types, and a project folder that the colour model writes into.
class CM_TextureTest : public BitmapCacheFixture {
protected:
    void SetUp() override {
        BitmapCacheFixture::SetUp();
        CM_RegisterColorTypes();
        // The folder is filled in before the source is installed, so that no one can ask for it
        // while it is empty.
        m_source.folder = wide(m_project.Path());
        CM_WorkingFolderSource::Install(&m_source);
    }
    void TearDown() override {
        // Uninstalled here, because the source is a member of the fixture and dies with it.
        CM_WorkingFolderSource::Install(nullptr);
        BitmapCacheFixture::TearDown();
    }

    // The fixture does not create this folder, so a test can tell from its absence that no file
    // was written.
    [[nodiscard]] std::filesystem::path Textures() const { return m_project.Path() / "Textures"; }

    // Writes the textures as a project save does and commits the save's file operations.
    void Save(DB_MemFile& file, std::initializer_list<CM_Texture*> textures) {
        {
            // The transaction is held from before the first write until the commit, so the file
            // operations of all the textures belong to one save.
            SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
            DB_Archive archive(&file, false);
            // One archive for all the textures: this is how an image that two of them share is
            // recognised the second time.
            for (CM_Texture* texture : textures) archive.WriteObject(*texture);
            EXPECT_TRUE(transaction->Commit());
        }
        file.Rewind();
    }

    // Writes a 4 x 3 picture of one colour, together with the folders it needs. PNG loses nothing,
    // so tests can compare exact channel values.
    std::filesystem::path SavePicture(const std::filesystem::path& path, const QColor& color) {
        std::filesystem::create_directories(path.parent_path());
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }

    // Kept apart from m_folder, where the tests put pictures that lie outside the project.
    TestFolder m_project;
    FolderSource m_source;
};

TEST_F(CM_TextureTest, ATextureIsNeverOpaque) {
    const UT_UniqueId version = UT_UniqueId::New();
    // Each pixel of this image has alpha 255, so it is being a texture, and not the content, that
    // makes it count as not opaque.
    CM_Texture texture(version, u"t", smallImage(255), true);
    EXPECT_TRUE(texture.IsTexture());
    EXPECT_FALSE(texture.IsOpaque(version));
    EXPECT_FALSE(texture.IsOpaque(UT_UniqueId::New()));
    EXPECT_TRUE(texture.IsTiled(version));
}

TEST_F(CM_TextureTest, AnImageSharedByTwoTexturesIsWrittenOnceAndReadBackShared) {
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Texture first(version, u"a", smallImage(1), false);
    CM_Texture second;
    // The second texture gets a reference to the same image, not a copy of the pixels.
    second.CopyVersionFrom(version, version, first);
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteObject(first);
    const std::size_t oneTexture = file.GetSize();
    writer.WriteObject(second);
    EXPECT_LT(file.GetSize() - oneTexture, 40u);  // a reference, not the pixels again
    file.Rewind();
    // Both textures must be read through the same archive, since the second one names an image
    // that came earlier in the stream.
    DB_Archive reader(&file, true);
    const auto readFirst = reader.ReadNewObjectOf<CM_Texture>();
    const auto readSecond = reader.ReadNewObjectOf<CM_Texture>();
    const CM_TextureData* a = readFirst->FindVersion(version);
    const CM_TextureData* b = readSecond->FindVersion(version);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetData(), b->GetData());
    // The two textures are the owners counted. The reader is still alive, but it holds no
    // reference of its own.
    EXPECT_EQ(a->GetData()->GetReferenceCount(), 2);
    EXPECT_EQ(pixelAt(*a->GetPixelMap(), 2, 1), (CM_ColorRGBA{1, 20, 30, 255}));
}

TEST_F(CM_TextureTest, ACopiedVersionKeepsItsImageWhenTheSourceGoes) {
    const UT_UniqueId version = UT_UniqueId::New();
    const UT_UniqueId other = UT_UniqueId::New();
    CM_Texture copy;
    {
        // The source lives in this inner block only, so that the copy is looked at again after the
        // source is gone.
        CM_Texture source(version, u"s", smallImage(7), true);
        copy.CopyVersionFrom(other, version, source);
        EXPECT_EQ(copy.GetBitmap(other), source.GetBitmap(version));
    }
    // The copy's own reference must keep the image alive; a borrowed pointer would dangle here.
    ASSERT_NE(copy.GetBitmap(other), nullptr);
    EXPECT_EQ(pixelAt(*copy.GetBitmap(other), 0, 0), (CM_ColorRGBA{7, 20, 30, 255}));
    // The tile flag belongs to the value and is copied with it.
    EXPECT_TRUE(copy.IsTiled(other));
}

TEST_F(CM_TextureTest, EveryImageRegistersATextureShaderThatTakesTheTileFlag) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    // Declared outside the block, because the key is looked up once more after the texture is
    // gone.
    std::int32_t key = 0;
    {
        const UT_UniqueId version = UT_UniqueId::New();
        CM_Texture texture(version, u"t", smallImage(1), false);
        key = texture.GetRenderKey(version);
        // The cast gives null both when nothing is registered and when the entry is another kind
        // of shader.
        auto* shader = dynamic_cast<VS_TextureShader*>(registry.FindMatch(key, 0.0f, 2.0f).Get());
        ASSERT_NE(shader, nullptr);
        // The shader draws from the texture's own pixel map and not from a copy.
        EXPECT_EQ(shader->GetPixelMap(), texture.GetBitmap(version));
        EXPECT_FALSE(shader->IsTiled());
        texture.SetTiled(version, true);
        // The same shader object is asked again: the new flag reaches the one already registered.
        EXPECT_TRUE(shader->IsTiled());
    }
    // The entry goes away with the image, so no shader is left pointing at freed pixels.
    EXPECT_EQ(registry.CountEntries(key), 0u);
}

TEST_F(CM_TextureTest, TheArchivesOwnShareTextureDataRegistersOnlyOnceItIsRead) {
    const CM_ShareTextureData empty;
    EXPECT_EQ(VS_TextureRegistry::Instance().CountEntries(empty.GetRenderKey()), 0u);
}

TEST_F(CM_TextureTest, ThePlaceholderIsARedAndClearCheckerboard) {
    const std::unique_ptr<BM_UncompressedBitmap> map = CM_ShareTextureData::MakePlaceholder();
    ASSERT_EQ(map->GetWidth(), 32);
    ASSERT_EQ(map->GetHeight(), 32);
    const CM_ColorRGBA red{255, 0, 0, 255};
    // The clear squares are white with alpha 0, and all four channels are compared, so a
    // transparent black would not pass.
    const CM_ColorRGBA clear{255, 255, 255, 0};
    // The map is four squares of 16 pixels. (0, 0) and (15, 15) are opposite corners of the top
    // left square, and (16, 16) and (31, 31) those of the bottom right one. The other two squares
    // are clear.
    EXPECT_EQ(pixelAt(*map, 0, 0), red);
    EXPECT_EQ(pixelAt(*map, 15, 15), red);
    EXPECT_EQ(pixelAt(*map, 16, 16), red);
    EXPECT_EQ(pixelAt(*map, 31, 31), red);
    EXPECT_EQ(pixelAt(*map, 16, 0), clear);
    EXPECT_EQ(pixelAt(*map, 0, 16), clear);
    EXPECT_EQ(pixelAt(*map, 31, 15), clear);
}

TEST_F(CM_TextureTest, ASnapshotCarriesThePixelsAndTouchesNoFile) {
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Texture texture(version, u"snap", smallImage(99), false);
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteObject(texture);
    file.Rewind();
    DB_Archive reader(&file, true);
    // The record is read field by field here, which pins down its order: type, number of values,
    // version, tile flag, then the image.
    EXPECT_EQ(reader.ReadUInt16(), CM_Texture::kTypeId);
    EXPECT_EQ(reader.ReadInt32(), 1);
    EXPECT_EQ(reader.ReadUniqueId(), version);
    EXPECT_FALSE(reader.ReadBool());                          // tile
    EXPECT_EQ(reader.ReadUInt16(), 1);                        // a new shared object
    EXPECT_EQ(reader.ReadUInt16(), CM_ShareTextureData::kTypeId);
    EXPECT_FALSE(reader.ReadBool());                          // not a file
    file.Rewind();
    // A new archive is needed along with the rewind, because the first one has already read part
    // of the record.
    DB_Archive again(&file, true);
    const auto read = again.ReadNewObjectOf<CM_Texture>();
    EXPECT_EQ(pixelAt(*read->GetBitmap(version), 1, 1), (CM_ColorRGBA{99, 20, 30, 255}));
    // The folder was not even created, so a snapshot leaves the project untouched.
    EXPECT_FALSE(std::filesystem::exists(Textures()));
}

TEST_F(CM_TextureTest, AProjectSaveWritesOneFilePerImageAndStoresItsName) {
    // The picture lies outside the project, so the save has to bring it into "Textures".
    const std::filesystem::path picture = SavePicture(m_folder.Path() / "pictures" / "wood.png", QColor(10, 200, 30));
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Texture first(version, u"wood", PL_FileSpec(wide(picture)), true);
    CM_Texture second;
    // Two textures with one image, which must lead to one file.
    second.CopyVersionFrom(version, version, first);
    DB_MemFile file;
    Save(file, {&first, &second});
    EXPECT_TRUE(std::filesystem::exists(Textures() / "wood.png"));
    // Counts the entries of the folder, as the distance from its first entry to the end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Textures()), std::filesystem::directory_iterator()), 1);

    DB_Archive reader(&file, false);
    // The fields up to the flag are read past without a check, since the snapshot test covers
    // their order.
    EXPECT_EQ(reader.ReadUInt16(), CM_Texture::kTypeId);
    (void)reader.ReadInt32();
    (void)reader.ReadUniqueId();
    (void)reader.ReadBool();
    (void)reader.ReadUInt16();
    (void)reader.ReadUInt16();
    EXPECT_TRUE(reader.ReadBool());
    // A bare name without a folder, so the project folder can be moved as a whole.
    EXPECT_EQ(reader.ReadString(), u"wood.png");

    file.Rewind();
    DB_Archive again(&file, false);
    const auto readFirst = again.ReadNewObjectOf<CM_Texture>();
    const auto readSecond = again.ReadNewObjectOf<CM_Texture>();
    EXPECT_EQ(readFirst->FindVersion(version)->GetData(), readSecond->FindVersion(version)->GetData());
    EXPECT_EQ(pixelAt(*readFirst->GetBitmap(version), 3, 2), (CM_ColorRGBA{10, 200, 30, 255}));
    // The image now belongs to the file in the project and no longer to the picture it was made
    // from.
    EXPECT_EQ(readFirst->GetBitmap(version)->GetBuffer().GetSourceFileName(), wide(Textures() / "wood.png"));

    // Read from "Textures" and saved again: the same name, nothing copied.
    const auto before = std::filesystem::last_write_time(Textures() / "wood.png");
    DB_MemFile resaved;
    Save(resaved, {readFirst.get()});
    // The write time is compared as well, since a file written again under its own name would
    // leave the count at 1.
    EXPECT_EQ(std::filesystem::last_write_time(Textures() / "wood.png"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Textures()), std::filesystem::directory_iterator()), 1);
}

TEST_F(CM_TextureTest, ImagesWithCoincidingFileNamesAreSavedApart) {
    const auto red = SavePicture(m_folder.Path() / "one" / "wood.png", QColor(255, 0, 0));
    const auto blue = SavePicture(m_folder.Path() / "two" / "wood.png", QColor(0, 0, 255));
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Texture first(version, u"red", PL_FileSpec(wide(red)), false);
    CM_Texture second(version, u"blue", PL_FileSpec(wide(blue)), false);
    DB_MemFile file;
    // Both images go into one save, so the second must see the name that the first has just taken.
    Save(file, {&first, &second});
    EXPECT_TRUE(std::filesystem::exists(Textures() / "wood.png"));
    // The number is put before the extension, so the file is still known as a PNG.
    EXPECT_TRUE(std::filesystem::exists(Textures() / "wood 2.png"));
    DB_Archive reader(&file, false);
    const auto readFirst = reader.ReadNewObjectOf<CM_Texture>();
    const auto readSecond = reader.ReadNewObjectOf<CM_Texture>();
    // The colours show that each texture got its own file and that the two names were not
    // exchanged.
    EXPECT_EQ(pixelAt(*readFirst->GetBitmap(version), 0, 0), (CM_ColorRGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*readSecond->GetBitmap(version), 0, 0), (CM_ColorRGBA{0, 0, 255, 255}));

    // A stale file of that name in "Textures" is not taken for a new image either.
    const auto green = SavePicture(m_folder.Path() / "three" / "wood.png", QColor(0, 255, 0));
    CM_Texture third(version, u"green", PL_FileSpec(wide(green)), false);
    DB_MemFile thirdFile;
    // A separate save, so "wood.png" is already on disk from an earlier one and has other pixels.
    Save(thirdFile, {&third});
    DB_Archive thirdReader(&thirdFile, false);
    const auto readThird = thirdReader.ReadNewObjectOf<CM_Texture>();
    // Red here would mean that the file already in the folder was taken for this image.
    EXPECT_EQ(pixelAt(*readThird->GetBitmap(version), 0, 0), (CM_ColorRGBA{0, 255, 0, 255}));
}

// An undone removal puts the texture back from its snapshot: a new image of the same pixels
// under a new key; the pictures drawn with the old image are told to look again.
TEST_F(CM_TextureTest, AnImagePutBackFromASnapshotShowsItsPixelsAndPicturesLookAgain) {
    const UT_UniqueId version = UT_UniqueId::New();
    // Made from pixels in memory, so the image has no file name until the save gives it one.
    auto texture = std::make_unique<CM_Texture>(version, u"clip", smallImage(77), false);
    DB_MemFile saved;
    Save(saved, {texture.get()});
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(Textures()), std::filesystem::directory_iterator()), 1);
    // The count of 1 asserted above makes it valid to take the first entry without comparing it
    // with the end.
    const std::filesystem::path file = std::filesystem::directory_iterator(Textures())->path();
    // The image remembers the name under which it was saved.
    EXPECT_EQ(texture->FindVersion(version)->GetData()->GetFileName(), UT_String(file.filename().u16string()));

    DB_MemFile snapshot;
    {
        // Written after the save but in snapshot mode, so the pixels go into the stream even
        // though a file exists.
        DB_Archive writer(&snapshot, true);
        writer.WriteObject(*texture);
    }
    snapshot.Rewind();
    // Read while the texture still exists, to be compared with the key of the restored image.
    const std::int32_t oldKey = texture->GetRenderKey(version);
    texture.reset();  // the undo removes the palette and the image with it

    // Held here as well as in the registry, so that its state can be asked after the restore.
    const UT_SharePtr<FakeShader> picture(new FakeShader());  // a picture drawn with the old image
    const std::int32_t pictureKey = VS_TextureRegistry::Instance().NewKey();
    VS_TextureRegistry::Instance().Insert(pictureKey, VS_ShaderRef(picture), 0.0f);
    DB_Archive reader(&snapshot, true);
    const auto restored = reader.ReadNewObjectOf<CM_Texture>();  // the redo
    ASSERT_NE(restored->GetBitmap(version), nullptr);
    EXPECT_EQ(pixelAt(*restored->GetBitmap(version), 2, 1), (CM_ColorRGBA{77, 20, 30, 255}));
    // A new key means that a picture drawn with the old one cannot find the image by itself, which
    // is why it has to be marked stale.
    EXPECT_NE(restored->GetRenderKey(version), oldKey);
    EXPECT_TRUE(VS_TextureRegistry::Instance().FindMatch(restored->GetRenderKey(version), 0.0f, 2.0f));
    EXPECT_TRUE(picture->AreColorsStale());
    // The registry is one shared instance, so the entry put in by hand is taken out again before
    // the next test.
    VS_TextureRegistry::Instance().RemoveKey(pictureKey);
}

// A picture decoded without alpha comes back from a snapshot as it was: the same pixels in the
// same format, so that it is drawn as before.
TEST_F(CM_TextureTest, ASnapshotGivesAnOpaquePictureBackInItsOwnFormat) {
    const UT_UniqueId version = UT_UniqueId::New();
    // Three bytes a pixel with no alpha channel, unlike the other images here.
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(3, 2);
    const std::uint8_t pixel[3] = {200, 100, 50};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) map->SetPixelBytes(x, y, pixel);
    CM_Texture texture(version, u"rgb", std::move(map), false);
    DB_MemFile snapshot;
    {
        DB_Archive writer(&snapshot, true);
        writer.WriteObject(texture);
    }
    snapshot.Rewind();
    DB_Archive reader(&snapshot, true);
    const auto restored = reader.ReadNewObjectOf<CM_Texture>();
    // The alpha of 255 comes from the conversion in pixelAt, as the map itself has none.
    EXPECT_EQ(pixelAt(*texture.GetBitmap(version), 1, 1), (CM_ColorRGBA{200, 100, 50, 255}));
    EXPECT_EQ(pixelAt(*restored->GetBitmap(version), 1, 1), (CM_ColorRGBA{200, 100, 50, 255}));
    // The pixel checks above cannot show a change of format, because pixelAt turns both maps into
    // RGBA first.
    EXPECT_EQ(restored->GetBitmap(version)->GetFormat(), texture.GetBitmap(version)->GetFormat());
}

// Save As copies the old project's folder into the new one before the save: the copied
// texture file is the image's own, not a stranger's that the image must be saved apart from.
TEST_F(CM_TextureTest, ATextureFileThatSaveAsCopiedIsNotSavedTwice) {
    const std::filesystem::path old = SavePicture(m_folder.Path() / "old" / "Textures" / "wood.png", QColor(9, 8, 7));
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Texture texture(version, u"wood", PL_FileSpec(wide(old)), false);
    std::filesystem::create_directories(Textures());
    // Plays the part of Save As: the new project has the same name and the same bytes before the
    // save begins.
    std::filesystem::copy_file(old, Textures() / "wood.png");
    DB_MemFile file;
    Save(file, {&texture});
    // Still one file. Treating the copy as a clash would have added "wood 2.png".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Textures()), std::filesystem::directory_iterator()), 1);
    DB_Archive reader(&file, false);
    const auto read = reader.ReadNewObjectOf<CM_Texture>();
    // The name is the same in both projects, so the full path is compared: the image must come
    // from the new one.
    EXPECT_EQ(read->GetBitmap(version)->GetBuffer().GetSourceFileName(), wide(Textures() / "wood.png"));
    EXPECT_EQ(pixelAt(*read->GetBitmap(version), 1, 1), (CM_ColorRGBA{9, 8, 7, 255}));
}

TEST_F(CM_TextureTest, AFileOfVersion57HoldsThePixelsWithoutAFlag) {
    RecordBytes bytes;
    // One value with version (0, 3) and the tile flag set. The 1 after it announces a new shared
    // object, whose type id follows.
    bytes.Int16(CM_Texture::kTypeId).Int32(1).Id(0, 3).Byte(1).Int16(1).Int16(CM_ShareTextureData::kTypeId);
    bytes.Int32(8).Int32(2).Int32(1).Int32(32);  // 8 bytes, 2 x 1, RGBA 32
    // The two pixels differ, so checking the second one also checks the distance between pixels.
    const std::uint8_t pixels[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    bytes.Raw(pixels, sizeof pixels).Byte(0);
    bytes.String(u"old").Id(0, 4);
    DB_MemFile file;
    bytes.FillInto(file);
    DB_Archive archive(&file, false);
    // At this version the image begins with its byte count. Read as a newer file, the first byte
    // of that count would be taken for the flag that tells a file name from pixels.
    archive.SetVersion(57);
    const auto texture = archive.ReadNewObjectOf<CM_Texture>();
    ASSERT_NE(texture->GetBitmap(UT_UniqueId(0, 3)), nullptr);
    EXPECT_EQ(pixelAt(*texture->GetBitmap(UT_UniqueId(0, 3)), 1, 0), (CM_ColorRGBA{4, 5, 6, 255}));
    EXPECT_TRUE(texture->IsTiled(UT_UniqueId(0, 3)));
}

TEST_F(CM_TextureTest, ATextureOlderThan55NumbersItsValuesFromZero) {
    RecordBytes bytes;
    // The index of the current value comes first, then the number of values, and the values carry
    // no version ids.
    bytes.Int16(CM_Texture::kTypeId).Int32(0).Int32(2);
    bytes.Byte(0).Int16(1).Int16(CM_ShareTextureData::kTypeId).Int32(0);  // an empty image
    // A 0 in place of the 1 means an object already read, and the number after it says which;
    // shared objects are counted from 1.
    bytes.Byte(1).Int16(0).Int32(1);                                      // the same image again
    bytes.String(u"old").Id(0, 4);
    DB_MemFile file;
    bytes.FillInto(file);
    DB_Archive archive(&file, false);
    archive.SetVersion(54);
    const auto texture = archive.ReadNewObjectOf<CM_Texture>();
    // The position of a value becomes the second half of its id, so the two values get (0, 0) and
    // (0, 1).
    EXPECT_TRUE(texture->HasVersion(UT_UniqueId(0, 0)));
    EXPECT_TRUE(texture->HasVersion(UT_UniqueId(0, 1)));
    EXPECT_EQ(texture->GetLegacyCurrentVersion(), UT_UniqueId(0, 0));
    // Both values must lead to one object, even though the image in it is empty.
    EXPECT_EQ(texture->FindVersion(UT_UniqueId(0, 0))->GetData(), texture->FindVersion(UT_UniqueId(0, 1))->GetData());
}

TEST_F(CM_TextureTest, AStoredFileNameThatLeavesTexturesIsDamagedData) {
    // Pictures really lie at two of the places named below, so those names are refused for what
    // they are and not because nothing is found.
    SavePicture(m_project.Path() / "x.png", QColor(1, 2, 3));
    SavePicture(m_project.Path() / "Textures" / "a" / "b.png", QColor(1, 2, 3));
    // A step upwards, an absolute path, a subfolder with either kind of slash, and the parent
    // folder alone. The backslash is refused on each platform, even where it could be part of a
    // file name.
    for (const std::u16string name : {u"../x.png", u"/etc/x.png", u"a/b.png", u"a\\b.png", u".."}) {
        RecordBytes bytes;
        bytes.Int16(CM_ShareTextureData::kTypeId).Byte(1).String(name);
        DB_MemFile file;
        bytes.FillInto(file);
        DB_Archive archive(&file, false);
        // An exception and not the placeholder: a name that leads out of the folder is damage,
        // while a picture that cannot be found is not.
        EXPECT_THROW((void)archive.ReadNewObject(), DB_Exception);
    }
}

TEST_F(CM_TextureTest, AnImageStoredAsAFileOutsideAProjectReadsEmpty) {
    // With no source installed there is no folder in which to look for the name.
    CM_WorkingFolderSource::Install(nullptr);
    RecordBytes bytes;
    bytes.Int16(CM_ShareTextureData::kTypeId).Byte(1).String(u"wood.png");
    DB_MemFile file;
    bytes.FillInto(file);
    DB_Archive archive(&file, false);
    const auto image = archive.ReadNewObjectOf<CM_ShareTextureData>();
    // No pixel map at all, unlike a picture not found inside an open project, which gets the
    // placeholder.
    EXPECT_EQ(image->GetPixelMap(), nullptr);
}

TEST_F(CM_TextureTest, AVersionStoredTwiceKeepsItsFirstValueAndTheDroppedImageIsNotReferencedAgain) {
    RecordBytes bytes;
    // Two values are announced and both have the version (0, 3); they differ in the tile flag,
    // which shows which one was kept.
    bytes.Int16(CM_Texture::kTypeId).Int32(2);
    bytes.Id(0, 3).Byte(0).Int16(1).Int16(CM_ShareTextureData::kTypeId).Byte(0).Byte(1).Int32(0);  // image 1
    bytes.Id(0, 3).Byte(1).Int16(1).Int16(CM_ShareTextureData::kTypeId).Byte(0).Byte(1).Int32(0);  // image 2, dropped
    bytes.String(u"twice").Id(0, 4);
    // A second texture that refers back to image 2, which went away with the dropped value.
    bytes.Int16(CM_Texture::kTypeId).Int32(1).Id(0, 3).Byte(1).Int16(0).Int32(2).String(u"late").Id(0, 5);
    DB_MemFile file;
    bytes.FillInto(file);
    DB_Archive archive(&file, true);
    const auto first = archive.ReadNewObjectOf<CM_Texture>();
    ASSERT_EQ(first->GetVersionCount(), 1u);
    // The first value has the flag off and the second has it on, so false means that the first one
    // stayed.
    EXPECT_FALSE(first->IsTiled(UT_UniqueId(0, 3)));
    EXPECT_NE(first->FindVersion(UT_UniqueId(0, 3))->GetData(), nullptr);
    const auto late = archive.ReadNewObjectOf<CM_Texture>();
    // Image 2 is gone, so the reference must read as no image. The freed object or image 1 would
    // both be wrong.
    EXPECT_EQ(late->FindVersion(UT_UniqueId(0, 3))->GetData(), nullptr);
}

TEST_F(CM_TextureTest, ATextureWrittenAtAnOlderVersionReadsBackWithItsPixels) {
    // Files older than 58 hold the pixels inline, so neither mode writes a file there.
    for (const std::int32_t version : {54, 55, 57, DB_Archive::kCurrentVersion}) {
        for (const bool copyMode : {false, true}) {
            if (version == DB_Archive::kCurrentVersion && !copyMode) continue;  // a project save, tested above
            SCOPED_TRACE(testing::Message() << version << (copyMode ? " copy" : " file"));
            const UT_UniqueId version1 = UT_UniqueId::New();
            CM_Texture texture(version1, u"tex", smallImage(77), true);
            const std::unique_ptr<CM_Texture> read = RoundTrip(texture, copyMode, version);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetName(), u"tex");
            EXPECT_EQ(read->GetId(), texture.GetId());
            ASSERT_EQ(read->GetVersionCount(), 1u);
            // Taken from the texture that was read, because at version 54 the id is a number made
            // up by the reader and not the one written.
            const UT_UniqueId readVersion = read->GetVersions().begin()->first;
            if (version >= CM_Texture::kVersionIdsVersion) {
                EXPECT_EQ(readVersion, version1);
            }
            EXPECT_TRUE(read->IsTiled(readVersion));
            ASSERT_NE(read->GetBitmap(readVersion), nullptr);
            EXPECT_EQ(pixelAt(*read->GetBitmap(readVersion), 2, 1), (CM_ColorRGBA{77, 20, 30, 255}));
        }
    }
    // Holds for all the runs together. The project save at the current version had to be left out
    // above, as it would create the folder.
    EXPECT_FALSE(std::filesystem::exists(Textures()));
}

TEST_F(CM_TextureTest, ASavedTextureReadsBackFromTexturesPixelForPixel) {
    // A picture whose rows and channels all differ, as a user's texture does.
    const std::filesystem::path picture = m_folder.Path() / "pictures" / "checkerboard.png";
    std::filesystem::create_directories(picture.parent_path());
    // Squares of 4 pixels take turns. The light ones have a blue of 8 * x + y, so (1, 2) has 10
    // and (2, 1) has 17, and swapped or shifted rows are noticed. The value stays below 132 and
    // fits a channel.
    QImage image(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, (x / 4 + y / 4) % 2 ? QColor(40, 120, 40) : QColor(230, 200, 8 * x + y));
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "PNG"));
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Texture texture(version, u"Texture", PL_FileSpec(wide(picture)), true);
    DB_MemFile file;
    Save(file, {&texture});
    ASSERT_TRUE(std::filesystem::exists(Textures() / "checkerboard.png"));

    DB_Archive reader(&file, false);
    const auto read = reader.ReadNewObjectOf<CM_Texture>();
    ASSERT_NE(read, nullptr);
    const BM_UncompressedBitmap* bitmap = read->GetBitmap(version);
    ASSERT_NE(bitmap, nullptr);
    // The sizes are asserted first, because the loop below reads the bitmap at the picture's
    // coordinates.
    ASSERT_EQ(bitmap->GetWidth(), image.width());
    ASSERT_EQ(bitmap->GetHeight(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor expected = image.pixelColor(x, y);
            ASSERT_EQ(pixelAt(*bitmap, x, y), (CM_ColorRGBA{static_cast<std::uint8_t>(expected.red()),
                                                              static_cast<std::uint8_t>(expected.green()),
                                                              static_cast<std::uint8_t>(expected.blue()), 255}))
                << x << ',' << y;
        }
    EXPECT_TRUE(read->IsTiled(version));
    // The pixels come from the file itself and not from the placeholder.
    EXPECT_FALSE(read->FindVersion(version)->GetData()->IsMissingFile());
}

TEST_F(CM_TextureTest, AMissingOrUnreadableTextureFileIsToldAndTheRestReadsOn) {
    std::filesystem::create_directories(Textures());
    {
        // A file that exists and has the right extension but does not hold a picture. The name
        // "gone.png" is the other case, a file that is not there.
        std::FILE* junk = std::fopen((Textures() / "junk.png").string().c_str(), "wb");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a picture", junk);
        std::fclose(junk);
    }
    SavePicture(Textures() / "here.png", QColor(90, 80, 70));
    for (const std::u16string name : {u"gone.png", u"junk.png"}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        // Taken anew for each name and held from before the read, so that the messages of this
        // read can be counted below.
        const SharedHandle<DB_ErrorCollector> errors = DB_GetCurrentErrorCollector();
        RecordBytes bytes;
        // Two images follow each other in one stream. The second can be read correctly only if the
        // failure of the first left the archive at the right position.
        bytes.Int16(CM_ShareTextureData::kTypeId).Byte(1).String(name);     // the lost picture
        bytes.Int16(CM_ShareTextureData::kTypeId).Byte(1).String(u"here.png");  // what follows it
        DB_MemFile file;
        bytes.FillInto(file);
        DB_Archive archive(&file, false);
        // Declared outside the assertion, because it is filled inside the macro and used long
        // after it.
        std::unique_ptr<CM_ShareTextureData> lost;
        ASSERT_NO_THROW(lost = archive.ReadNewObjectOf<CM_ShareTextureData>());
        const auto next = archive.ReadNewObjectOf<CM_ShareTextureData>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(pixelAt(*next->GetPixelMap(), 3, 2), (CM_ColorRGBA{90, 80, 70, 255}));
        EXPECT_FALSE(next->IsMissingFile());

        ASSERT_NE(lost, nullptr);
        EXPECT_TRUE(lost->IsMissingFile());
        ASSERT_NE(lost->GetPixelMap(), nullptr);  // the placeholder shows where the picture was
        EXPECT_EQ(pixelAt(*lost->GetPixelMap(), 0, 0), (CM_ColorRGBA{255, 0, 0, 255}));
        // One message for two images: the picture that was read well adds none.
        ASSERT_EQ(errors->GetErrors().size(), 1u);
        // The message names the file, so the user knows which picture to put back.
        EXPECT_NE(errors->GetErrors()[0].find(name), UT_String::npos);
        EXPECT_NE(errors->GetErrors()[0].find(u"could not be read"), UT_String::npos);

        // A save names the file again and writes none: the picture put back is found next time.
        const auto filesBefore = std::distance(std::filesystem::directory_iterator(Textures()), std::filesystem::directory_iterator());
        DB_MemFile saved;
        {
            SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
            DB_Archive writer(&saved, false);
            // Written in project mode, where an image with pixels would normally get a file of its
            // own.
            writer.WriteObject(*lost);
            EXPECT_TRUE(transaction->Commit());
        }
        // The placeholder must not be saved as a picture, or it would take the place of the lost
        // one for good.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Textures()), std::filesystem::directory_iterator()), filesBefore);
        saved.Rewind();
        DB_Archive savedReader(&saved, false);
        EXPECT_EQ(savedReader.ReadUInt16(), CM_ShareTextureData::kTypeId);
        EXPECT_TRUE(savedReader.ReadBool());
        // The stored name is still that of the lost picture, although the image now shows the
        // placeholder.
        EXPECT_EQ(savedReader.ReadString(), name);
    }
}

}  // namespace
