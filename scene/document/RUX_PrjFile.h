#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <map>

// One packed project file: the path of the zip archive, its working folder (unpacked by the
// packing service, UT_UnzipMgr) and the index of the added files that travel inside the
// project beside the scene (thumbnail, template copy, colours, ...), kept in the working
// folder's "AddedFiles/" with the index file "addedFilesInfo.afi". The path never changes
// after construction; copies share the working folder through the packing service.
class RUX_PrjFile {
public:
    static constexpr char16_t kAddedFilesFolderName[] = u"AddedFiles";
    static constexpr char16_t kIndexFileName[] = u"addedFilesInfo.afi";
    static constexpr char16_t kThumbnailId[] = u"thumbnailFile";
    static constexpr char16_t kTemplateId[] = u"templateFile";
    static constexpr char16_t kColorsId[] = u"colors";

    using AddedFiles = std::map<UT_String, UT_String>;  // identifier -> path below "AddedFiles/"

    // An existing project file is unpacked (or its unpacked copy reused) and its index read;
    // a path naming no file gets a fresh empty working folder when create is set, else one
    // on first demand. A relative path (the untitled project) is never looked up on disk.
    RUX_PrjFile(const UT_String& path, bool create);
    RUX_PrjFile(const RUX_PrjFile&) = default;
    RUX_PrjFile& operator=(const RUX_PrjFile&) = default;
    virtual ~RUX_PrjFile();

    [[nodiscard]] const UT_String& GetPath() const noexcept { return m_path; }
    // The path in normal form; empty for an empty or relative path.
    [[nodiscard]] PL_FileSpec GetPathSpec() const { return PL_FileSpec(m_path); }
    // True when the path names a place on disk (absolute), as a saved project's path does.
    [[nodiscard]] bool HasFilePath() const { return GetPathSpec().IsSet(); }

    // The working folder, ending in "/"; empty without a path or when it cannot be made.
    [[nodiscard]] UT_String GetWorkingFolder() const;
    // The working folder's "AddedFiles" folder (created when missing), ending in "/"; empty
    // when there is no working folder or the folder cannot be created.
    [[nodiscard]] UT_String GetAddedFilesFolder() const;

    // The path has the project extension and names an existing file.
    [[nodiscard]] virtual bool IsValid() const;

    // When the identifier is in the index, out = added-files folder + its relative path.
    [[nodiscard]] bool GetAddedFilePath(const UT_String& identifier, UT_String& out) const;
    // The thumbnail's path, or the resource picture "icons/TemplateBrowserLib/large_error.png".
    [[nodiscard]] UT_String GetThumbnailPath() const;
    [[nodiscard]] UT_String GetTemplatePath() const;  // empty without a template entry
    [[nodiscard]] const AddedFiles& GetAddedFiles() const noexcept { return m_addedFiles; }

    // Records a readable file lying below the added-files folder under the identifier; a
    // writable file is first renamed to "<identifier>.<its complete suffix>" in its folder.
    // False, index unchanged, for a file outside the folder or an identifier that is no
    // plain file name.
    [[nodiscard]] bool AddFile(const UT_String& identifier, const UT_String& filePath);
    bool SetThumbnailFile(const UT_String& filePath) { return AddFile(kThumbnailId, filePath); }
    bool SetTemplateFile(const UT_String& filePath) { return AddFile(kTemplateId, filePath); }

    // Writes the index into the added-files folder (UTF-8, with an XML declaration); an empty
    // index leaves no index file.
    void WriteAddedFilesIndex() const;
    // Reads the index back. Entries whose identifier is no plain file name, or whose path is
    // empty, leaves the added-files folder or names no readable file, are dropped. A missing
    // index gives an empty one; so does a damaged one (not well-formed, too large, nested too
    // deep), which IsIndexDamaged then reports.
    void ReadAddedFilesIndex();
    // The last reading of the index refused it as damaged.
    [[nodiscard]] bool IsIndexDamaged() const noexcept { return m_indexDamaged; }
    // An identifier becomes a file name: it must name no folder and leave none.
    [[nodiscard]] static bool IsPlainIdentifier(const UT_String& identifier);

    // Packs the working folder into the project file, writing the index first. A failure
    // (also: no absolute path) is shown to the user and leaves the project file as it was.
    bool Save() const;

private:
    UT_String m_path;
    AddedFiles m_addedFiles;
    bool m_indexDamaged = false;
};
