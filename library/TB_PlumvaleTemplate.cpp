/*
 * Keeps a library template as the bytes of a template file and converts between those bytes, drags
 * and live scenes. ParseHead copies the head's texts, version and attached-file map into fields,
 * while ReadContents takes out the level lists that drags and insertion need. Once GetMedia has
 * loaded a scene, that scene replaces the bytes as the source, and RebuildFromMedia writes them
 * anew through WriteContent. Clone and ReadContents therefore call LoadData before they touch the
 * content and let it go afterwards. Attached files travel apart from the content and are appended
 * behind the data by WriteDataFile.
 */
#include "library/TB_PlumvaleTemplate.h"
#include "library/detail/libraryConstants.h"

#include "library/TB_NodeCommands.h"
#include "library/TB_TemplateFile.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragObjectDataList.h"
#include "commands/DD_DroppedLevels.h"
#include "commands/DD_ExtractDragContents.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <vector>

namespace {

// The view in which a template's levels are inserted and pasted: every element.
constexpr std::int32_t kInsertView = 1;

// An archive in file mode over a copy of the bytes.
struct ByteReader {
    // The archive is set up with the address of this object's own memory member, so a reader is
    // used where it is built and not copied.
    explicit ByteReader(std::span<const std::uint8_t> bytes) {
        memory.Append(bytes.data(), bytes.size());
        archive.Init(&memory, false);
    }
    // Declared before the archive so that it is destroyed after it: the archive never outlives the
    // memory it was given.
    DB_MemFile memory;
    DB_Archive archive;
};

// The length of head and data of a version 58 template file; 0 for anything else.
std::int64_t bodyLength(std::span<const std::uint8_t> bytes) {
    // Reading the head moves the read position to where the data begins, so position plus data
    // size is the end of the data. With a head of 200 bytes and 1000 bytes of data the result is
    // 1200; a file of only 1100 bytes is cut short and gives 0.
    ByteReader reader(bytes);
    const TB_TemplateHead head(reader.archive, false);
    if (!head.IsValid() || head.GetVersion() != kTB_TemplateVersion) return 0;
    const std::int64_t length = static_cast<std::int64_t>(reader.memory.GetReadPosition()) + head.GetDataSize();
    return length <= static_cast<std::int64_t>(bytes.size()) ? length : 0;
}

}  // namespace

// The head is parsed in the constructor body because the fields it fills do not exist yet while
// the base constructor runs. Content with an invalid head still makes a node, with version 0.
TB_PlumvaleTemplate::TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified,
                                         const DD_DragDataStore* content)
    : TB_TemplateNode(parent, name, kTemplateKind, modified, content) {
    (void)ParseHead();
}

TB_PlumvaleTemplate::TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, const UT_String& author,
                                         const UT_String& copyright, const std::string& versionText,
                                         const DD_DragDataStore* content)
    : TB_TemplateNode(parent, name, kTemplateKind, false, content),
      m_author(author),
      m_copyright(copyright),
      m_versionText(versionText) {
    // The attached-file map lives in the head.
    (void)ParseHead();
    // ParseHead has just replaced these three with the texts in the content's head, so the given
    // values are set a second time to win over them.
    m_author = author;
    m_copyright = copyright;
    m_versionText = versionText;
    m_version = kTB_TemplateVersion;
}

TB_PlumvaleTemplate::TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified, const PL_FileSpec& path)
    : TB_TemplateNode(parent, name, kTemplateKind, modified, path) {
    if (!ParseHead() || m_version != kTB_TemplateVersion) return;
    // The attached files leave the content for the cache folder, from where the next write
    // attaches them again.
    const DD_DragDataStore* content = GetContent();
    const std::int64_t body = bodyLength(std::span<const std::uint8_t>(content->GetBytes(), static_cast<std::size_t>(content->GetSize())));
    // A body as long as the content means that nothing follows the data, and 0 means that the
    // length could not be established; both leave the content whole. With 1500 bytes and a body of
    // 1200, the last 300 are cut off after the attachments have been extracted from the file.
    if (body > 0 && body < content->GetSize()) {
        (void)TB_ExtractTemplateAttachments(path);
        // The shorter store is built from the old content's bytes before TakeContent runs, so the
        // old content is still there while it is read.
        TakeContent(std::make_unique<DD_DragDataStore>(
            std::span<const std::uint8_t>(content->GetBytes(), static_cast<std::size_t>(body))));
    }
}

TB_PlumvaleTemplate::TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified,
                                         const DD_DragFile& dragged)
    : TB_TemplateNode(parent, name, kTemplateKind, modified, dragged) {
    AS_MediaManager* media = GetCurrentMediaManager();
    const auto* source =
        dynamic_cast<const TB_PlumvaleTemplate*>(media != nullptr ? media->FindTemplateNode(dragged.GetId()) : nullptr);
    // Null without a media manager, for an id the manager does not find, and for a node of another
    // class. The texts and the file map then keep their defaults.
    if (source == nullptr) return;
    m_author = source->GetAuthor();
    m_copyright = source->GetCopyright();
    m_versionText = source->GetVersionText();
    // GetAttachedFiles returns the source's map as it stands, without asking for the head, so it
    // is read after the getters above, which call EnsureHeadInfo on the source.
    m_attachedFiles = source->GetAttachedFiles();
    m_version = kTB_TemplateVersion;
}

TB_PlumvaleTemplate::TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, const DD_DragObject& drag)
    : TB_TemplateNode(parent, name, kTemplateKind, true) {
    // No ParseHead is needed here: BuildFromDrag sets the fields itself and writes the head from
    // them. When it finds no lists the node has no data, which callers test with HasData.
    BuildFromDrag(drag);
}

void TB_PlumvaleTemplate::Load(DB_Archive& archive) {
    TB_TemplateNode::Load(archive);
    // Outside copy mode the head is not parsed here; the getters ask for it when they are first
    // used.
    if (archive.IsCopyMode()) (void)ParseHead();
}

void TB_PlumvaleTemplate::Store(DB_Archive& archive) {
    // An older template is opened as a scene and written from it at the current version;
    // changes made to the template's scene are saved.
    if (!archive.IsCopyMode() && m_version >= 1 && m_version < kTB_TemplateVersion) (void)GetMedia(true, true);
    // Has to come before the base class stores the node, because loading the scene dropped the
    // content. An old template whose scene could not be loaded fails this test and is stored with
    // the content it has.
    if (HoldsScene()) RebuildFromMedia();
    TB_TemplateNode::Store(archive);
}

bool TB_PlumvaleTemplate::InsertTemplateInto(CDopeSheetObj& scene, const DS_PasteOptions& options) {
    AS_CompositionOrder* order = scene.GetCompositionOrder();
    CAnimationSetObj* project = GetCurrentAnimationSet();
    if (order == nullptr || project == nullptr) return false;
    std::unique_ptr<DD_DragLevelList> readLevels;
    std::unique_ptr<DD_DragLevelDescriptorList> readDescriptors;
    std::unique_ptr<DD_DragBmpList> fileList;
    std::int32_t version = 0;
    ReadContents(readLevels, readDescriptors, fileList, version);
    if (readLevels == nullptr || readDescriptors == nullptr) return false;
    // The path is the template's data file, set by ReadContents. This is done before the file list
    // is moved into the drag below, after which the pointer is null.
    if (fileList != nullptr && !fileList->GetPath().empty())
        (void)TB_ExtractTemplateAttachments(PL_FileSpec(fileList->GetPath()));
    // The references are bound to the lists themselves, not to the pointers, so they stay valid
    // after the pointers are moved into the drag, which lives until the end of the function.
    const DD_DragLevelList& levels = *readLevels;
    const DD_DragLevelDescriptorList& descriptors = *readDescriptors;
    // The cells travel as a plain drag of the two lists, read with the template's version.
    const DD_DragObject drag(std::move(readLevels), std::move(readDescriptors), std::move(fileList), version);

    std::vector<DD_DropTarget> targets;
    if (!DD_InsertDroppedLevels(levels, descriptors, scene, *order, true, kInsertView, -1, true, targets) ||
        targets.empty())
        return false;
    // Removes the new levels from the last target to the first. It returns false so that each
    // failure below can undo the insertion and report it in one statement.
    auto takeBack = [&] {
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) scene.RemoveLevel(it->levelId, true);
        return false;
    };

    // Levels without frames are complete once inserted.
    std::int32_t firstColumn = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastColumn = 0;
    std::int32_t endFrame = 0;
    descriptors.GetBounds(firstColumn, firstFrame, lastColumn, endFrame);
    // Frames run from firstFrame up to but not including endFrame: bounds of 0 and 0 hold nothing
    // to paste, so the inserted levels are the whole result, while 0 and 1 hold one frame and go
    // on.
    if (endFrame <= firstFrame) return true;

    // A copy, so that the caller's options keep their own paste mode.
    DS_PasteOptions over = options;
    over.pasteMode = DS_PasteOptions::kOverwrite;
    DB_MemFile stream;
    // The cells go through memory: they are written to the stream here and pasted from it below.
    // Writer and reader are given the same mode and version, since the bytes must be read in the
    // layout they were written in.
    try {
        DB_Archive writer(&stream, true);
        writer.SetVersion(DD_DragObject::kVersion);
        if (!DD_WriteCellData(writer, drag, over)) return takeBack();
    } catch (const DB_Exception&) {
        return takeBack();
    }
    // The reader has to start at the first byte written, not at the end where the writer stopped.
    stream.Rewind();
    // The first new level's place in the view is where the paste starts, at frame 0. It is looked
    // up after the insertion because the level has no position before that.
    const AS_ViewPosition first = order->GetViewPosition(kInsertView, targets.front().levelId);
    AS_CellIterator cell(&scene, order);
    cell.SetCurrentCell(0, first.kind, first.index);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    try {
        DB_Archive reader(&stream, true);
        reader.SetVersion(DD_DragObject::kVersion);
        // The scene is new: the paste's undo is not kept.
        if (DD_PasteCellData(project, cell, reader, over, true, false, scene.GetNumber(), columns, frames) == nullptr)
            return takeBack();
    } catch (const DB_Exception&) {
        return takeBack();
    }
    return true;
}

void TB_PlumvaleTemplate::LoadData() {
    // The content was dropped when the scene was loaded, and the data file would not show changes
    // made to the scene since, so the bytes are made from the scene.
    if (HoldsScene()) RebuildFromMedia();
    else TB_TemplateNode::LoadData();
}

// A media object alone is not enough: GetMedia without load can attach one that has no scene yet,
// and until it has one the data file remains the source.
bool TB_PlumvaleTemplate::HoldsScene() const noexcept { return m_media && m_media->GetScene() != nullptr; }

// The media object is kept in m_media, so later calls return the same one. A failed load leaves
// the content in place and still returns the object, so a result that is not null does not prove
// that a scene is there; HoldsScene does.
AS_MediaObj* TB_PlumvaleTemplate::GetMedia(bool create, bool load) {
    if (!m_media && create) {
        AS_MediaManager* manager = GetCurrentMediaManager();
        if (manager != nullptr) m_media = UT_SharePtr<AS_MediaObj>(manager->GetOrCreateForTemplate(*this));
    }
    if (!m_media) return nullptr;
    if (load && m_media->EnsureLoaded() != nullptr) {
        // The scene is now the source of the template.
        DropContent();
    }
    return m_media.Get();
}

void TB_PlumvaleTemplate::RebuildFromMedia() {
    AS_CellIterator cells;
    // Each early return here leaves the fields and any present content as they were.
    if (!m_media || !m_media->ResetCellIterator(cells)) return;
    cells.SelectAll(true);
    const DD_CellItrDragAdapter drag(cells, DS_CellCopyOptions());
    const DD_DragContents parts = DD_ExtractDragContents(drag);
    if (parts.levels == nullptr || parts.levelDescriptors == nullptr) return;
    auto* fileList = dynamic_cast<DD_DragBmpList*>(drag.GetDataObject());
    m_versionText = kTB_TemplateVersionText;
    m_version = kTB_TemplateVersion;
    WriteContent(*parts.levelDescriptors, *parts.levels, fileList);
}

void TB_PlumvaleTemplate::WriteContent(DD_DragLevelDescriptorList& levelDescriptors, DD_DragLevelList& levels,
                                       DD_DragBmpList* fileList) {
    auto content = std::make_unique<DD_DragDataStore>();
    content->GetArchive().SetVersion(kTB_TemplateVersion);
    TB_WriteTemplateData(content->GetArchive(), kTB_TemplateTag, m_copyright, m_author, m_versionText,
                         levelDescriptors, levels, fileList);
    TakeContent(std::move(content));
    // Without a file list the map from before is kept.
    if (fileList != nullptr) m_attachedFiles = fileList->GetFiles();
}

// The copy is made from bytes, not from the media object: for a template open as a scene, LoadData
// first writes the scene's present state, and the clone starts without a scene of its own. Null
// when no content could be loaded.
std::unique_ptr<TB_Node> TB_PlumvaleTemplate::Clone() {
    LoadData();
    std::unique_ptr<TB_Node> copy;
    if (GetContent() != nullptr)
        copy = std::make_unique<TB_PlumvaleTemplate>(GetParent(), GetName(), m_author, m_copyright, m_versionText,
                                                     GetContent());
    ReleaseData();
    return copy;
}

std::unique_ptr<DD_DragFileDescriptor> TB_PlumvaleTemplate::CreateFileDescriptor() const {
    return std::make_unique<DD_DragTemplateFileDescriptor>();
}

std::unique_ptr<DD_DragObject> TB_PlumvaleTemplate::CreateDragObject() const {
    // CreateDragParts needs these outputs, but they are not used here; the returned drag owns the
    // lists they point to.
    DD_DragLevelList* levels = nullptr;
    DD_DragLevelDescriptorList* descriptors = nullptr;
    std::int32_t version = 0;
    // Reading the content for the drag leaves the node as it was.
    return const_cast<TB_PlumvaleTemplate*>(this)->CreateDragParts(levels, descriptors, version);
}

// The getters are const while EnsureInfo is not, since it may have to fill the fields they return.
void TB_PlumvaleTemplate::EnsureHeadInfo() const { const_cast<TB_PlumvaleTemplate*>(this)->EnsureInfo(); }

UT_String TB_PlumvaleTemplate::GetAuthor() const {
    EnsureHeadInfo();
    return m_author;
}

UT_String TB_PlumvaleTemplate::GetCopyright() const {
    EnsureHeadInfo();
    return m_copyright;
}

std::string TB_PlumvaleTemplate::GetVersionText() const {
    EnsureHeadInfo();
    return m_versionText;
}

bool TB_PlumvaleTemplate::WriteDataFile(const PL_FileSpec& path) {
    // The content goes first because the attachments are appended behind it; reading relies on
    // that order to find the end of the data.
    if (!TB_TemplateNode::WriteDataFile(path)) return false;
    // Only a version 58 file carries attachments; an older one ends with its data.
    if (m_version != kTB_TemplateVersion || !path.IsFile()) return true;
    return TB_AppendAttachedFiles(path, m_attachedFiles);
}

// The file is read whole once to parse its head and find how many bytes belong to the template,
// then ReadDataFileBytes is asked for just that count. On each failure the content is dropped, so
// the node does not keep bytes from an earlier read.
bool TB_PlumvaleTemplate::ReadDataFile(const PL_FileSpec& path) {
    const std::uint64_t fileSize = path.GetFileSize();
    std::vector<std::uint8_t> bytes;
    // A file above 2147483647 bytes is not read. Like a missing or unreadable one it leaves the
    // vector empty, which the check below treats as a failure.
    if (path.IsFile() && fileSize <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        std::ifstream in;
        path.OpenStream(in, std::ios::binary);
        if (in.good()) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ByteReader reader(bytes);
    const TB_TemplateHead head(reader.archive, false);
    if (head.HasFailed() || bytes.empty()) {
        (void)UT_ShowWarning(
            UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", kTB_StringTable), path.GetString()));
        DropContent();
        return false;
    }
    // For a version 58 file with a data start of 300 and a data size of 5000, the count is 5300: a
    // file of 9000 bytes leaves 3700 bytes of attachments on disk, and one of 4000 is refused
    // below. An older file has no block after its data, so all of it counts. The sum is made in 64
    // bits so that it cannot wrap.
    std::int64_t count = static_cast<std::int64_t>(bytes.size());
    if (head.IsValid() && head.GetVersion() == kTB_TemplateVersion)
        count = static_cast<std::int64_t>(reader.memory.GetReadPosition()) + head.GetDataSize();
    if (!head.IsValid() || count > static_cast<std::int64_t>(bytes.size())) {
        DropContent();
        return false;
    }
    // ParseHead reads the node's content, so it can only follow the call that fills it. It brings
    // the fields in line with the bytes just read.
    if (!ReadDataFileBytes(path, count) || !ParseHead()) {
        DropContent();
        return false;
    }
    return true;
}

bool TB_PlumvaleTemplate::ParseHead() {
    const DD_DragDataStore* content = GetContent();
    // Failure resets only the version; the texts and the file map keep their earlier values.
    // Callers therefore go by the result or by version 0, not by empty texts.
    if (content == nullptr || content->GetSize() <= 0) {
        m_version = 0;
        return false;
    }
    ByteReader reader(std::span<const std::uint8_t>(content->GetBytes(), static_cast<std::size_t>(content->GetSize())));
    const TB_TemplateHead head(reader.archive, false);
    if (!head.IsValid()) {
        m_version = 0;
        return false;
    }
    m_version = head.GetVersion();
    m_author = head.GetAuthor();
    m_copyright = head.GetCopyright();
    m_versionText = head.GetVersionText();
    if (const DD_DragBmpList* files = head.GetFileList()) m_attachedFiles = files->GetFiles();
    return true;
}

void TB_PlumvaleTemplate::BuildFromDrag(const DD_DragObject& drag) {
    const DD_DragContents parts = DD_ExtractDragContents(drag);
    // Returns before any field is set, leaving the node without content.
    if (parts.levels == nullptr || parts.levelDescriptors == nullptr) return;
    auto* fileList = dynamic_cast<DD_DragBmpList*>(drag.GetDataObject());
    // The names the preferences give, their defaults while the user has stored none: read from
    // the store directly, a new user's first template had none and the next run's the defaults,
    // so the same scene made two different templates.
    const PR_Preferences& preferences = PR_Preferences::Instance();
    m_author = preferences.GetTemplateName();
    m_copyright = preferences.GetTemplateCopyright();
    m_versionText = kTB_TemplateVersionText;
    m_version = kTB_TemplateVersion;
    WriteContent(*parts.levelDescriptors, *parts.levels, fileList);
}

void TB_PlumvaleTemplate::ReadContents(std::unique_ptr<DD_DragLevelList>& levels,
                                       std::unique_ptr<DD_DragLevelDescriptorList>& levelDescriptors,
                                       std::unique_ptr<DD_DragBmpList>& fileList, std::int32_t& version) {
    // Cleared first, so that on every failure the caller finds null and not lists from an earlier
    // call.
    levels.reset();
    levelDescriptors.reset();
    fileList.reset();
    LoadData();
    if (const DD_DragDataStore* content = GetContent(); content != nullptr && content->GetSize() > 0) {
        ByteReader reader(
            std::span<const std::uint8_t>(content->GetBytes(), static_cast<std::size_t>(content->GetSize())));
        // Passes true, unlike the callers that want only the head's fields, because the lists are
        // taken out below. They are moved to the caller since the head is destroyed at the end of
        // this block.
        TB_TemplateHead head(reader.archive, true);
        if (head.IsValid()) {
            levels = head.TakeLevels();
            levelDescriptors = head.TakeLevelDescriptors();
            fileList = head.TakeFileList();
            if (fileList != nullptr) fileList->SetPath(GetDataFilePath().GetString());
        }
    }
    // Read after LoadData, which can change it: rebuilding from a scene sets it to the current
    // version.
    version = m_version;
    // A template open as a scene keeps no content of its own: the scene is its source.
    if (HoldsScene()) DropContent();
    else ReleaseData();
}

bool TB_PlumvaleTemplate::GetDragContents(std::unique_ptr<CPersistentObjBase>& levels,
                                          std::unique_ptr<CPersistentObjBase>& levelDescriptors,
                                          std::unique_ptr<CPersistentObjBase>& fileList) {
    std::unique_ptr<DD_DragLevelList> readLevels;
    std::unique_ptr<DD_DragLevelDescriptorList> readDescriptors;
    std::unique_ptr<DD_DragBmpList> readFiles;
    std::int32_t version = 0;
    ReadContents(readLevels, readDescriptors, readFiles, version);
    // Worked out before the moves below, which leave these pointers null. The file list does not
    // count, as a template may have none.
    const bool complete = readLevels != nullptr && readDescriptors != nullptr;
    levels = std::move(readLevels);
    levelDescriptors = std::move(readDescriptors);
    fileList = std::move(readFiles);
    return complete;
}

std::unique_ptr<DD_DragObject> TB_PlumvaleTemplate::CreateDragParts(DD_DragLevelList*& levels,
                                                                    DD_DragLevelDescriptorList*& levelDescriptors,
                                                                    std::int32_t& version) {
    levels = nullptr;
    levelDescriptors = nullptr;
    std::unique_ptr<DD_DragLevelList> readLevels;
    std::unique_ptr<DD_DragLevelDescriptorList> readDescriptors;
    std::unique_ptr<DD_DragBmpList> fileList;
    ReadContents(readLevels, readDescriptors, fileList, version);
    if (readLevels == nullptr || readDescriptors == nullptr) return nullptr;
    // Taken before the lists are moved into the drag. They point into the returned object and are
    // valid only as long as it lives.
    levels = readLevels.get();
    levelDescriptors = readDescriptors.get();
    auto data = std::make_unique<DD_DragObjectDataList>();
    data->Add(std::move(readLevels));
    // Data and descriptors are added in the same order, levels first and the dragged file second,
    // so that each descriptor stands at the place of its data.
    data->Add(CreateDragFile());
    auto descriptors = std::make_unique<DD_DragObjectDescriptorList>();
    descriptors->Add(std::move(readDescriptors));
    descriptors->Add(std::make_unique<DD_DragTemplateFileDescriptor>());
    return std::make_unique<DD_DragObject>(std::move(data), std::move(descriptors), std::move(fileList), version);
}

std::unique_ptr<UT_Command> TB_MakeTemplateFromDrag(TB_Node& folder, const UT_String& name, const DD_DragObject& drag,
                                                    TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                                                    std::int32_t sceneNumber) {
    // This node is local and is destroyed on return, so its address, given to the command below,
    // must not be used after that.
    TB_PlumvaleTemplate made(&folder, name, drag);
    if (!made.HasData()) return nullptr;
    TB_NewNodeCommand add(&made, list, selector, folder.GetId(), name, sceneNumber);
    return add.Execute();
}

bool TB_WriteSceneTemplate(CDopeSheetObj& scene, const PL_FileSpec& path) {
    if (scene.GetCompositionOrder() == nullptr) return false;
    AS_CellIterator cells;
    cells.Reset(&scene, scene.GetCompositionOrder());
    cells.SelectAll(true);
    // The adapter and the template are built inside the try because the scene is turned into
    // template bytes there, so an exception from that step also ends in false.
    try {
        const DD_CellItrDragAdapter drag(cells, DS_CellCopyOptions());
        TB_PlumvaleTemplate made(nullptr, path.GetFileName(true), drag);
        // HasData is tested first, so a scene that gives no levels does not touch the file at
        // path.
        return made.HasData() && made.WriteDataFile(path);
    } catch (const DB_Exception&) {
        return false;  // content that cannot be written makes no copy; the project is saved all the same
    }
}
