/*
 * Keeps the content of a catalogue item in step with its data file. LoadData brings the content
 * into memory when an operation needs it, and ReleaseData frees it afterwards unless this node
 * holds the only copy, so the operations here work as load, use, release. Storing either embeds
 * the content in the archive (copy mode) or writes it to a data file through the current
 * transaction. The size outlives the released content, and a failed load is remembered, so that it
 * is not tried again until the node is loaded anew.
 */
#include "library/TB_TemplateNode.h"
#include "library/detail/libraryConstants.h"

#include "library/TB_CatalogRootNode.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <ctime>
#include <fstream>
#include <limits>
#include <span>

namespace {


std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

TB_TemplateNode::TB_TemplateNode() = default;

TB_TemplateNode::TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified)
    : TB_Node(parent, name, kind, modified), m_modificationTime(now()) {}

TB_TemplateNode::TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified,
                                 const DD_DragDataStore* content)
    : TB_TemplateNode(parent, name, kind, modified) {
    // The node then stays without content, with size 0 and the current time.
    if (content == nullptr) return;
    // The bytes are copied, so the caller's store may be freed or changed afterwards.
    TakeContent(std::make_unique<DD_DragDataStore>(
        std::span<const std::uint8_t>(content->GetBytes(), static_cast<std::size_t>(content->GetSize()))));
}

TB_TemplateNode::TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified,
                                 const PL_FileSpec& path)
    : TB_TemplateNode(parent, name, kind, modified) {
    (void)ReadDataFileBytes(path, static_cast<std::int64_t>(path.GetFileSize()));
}

TB_TemplateNode::TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified,
                                 const DD_DragFile& dragged)
    : TB_TemplateNode(parent, name, kind, modified) {
    AS_MediaManager* media = GetCurrentMediaManager();
    // Gives null when there is no media manager, when the id is not found or when the node is of
    // another kind; the new node then stays empty.
    auto* source = dynamic_cast<TB_TemplateNode*>(media != nullptr ? media->FindTemplateNode(dragged.GetId()) : nullptr);
    if (source == nullptr) return;
    // The source may have released its content, so it is loaded for the copy and released again at
    // the end.
    source->LoadData();
    if (source->m_content != nullptr) {
        TakeContent(std::make_unique<DD_DragDataStore>(std::span<const std::uint8_t>(
            source->m_content->GetBytes(), static_cast<std::size_t>(source->m_content->GetSize()))));
    }
    m_contentSize = source->m_contentSize;
    // The copy shares the source's unique id, as both hold the same content, and records the
    // source's node id as its origin.
    SetUniqueId(source->GetUniqueId());
    SetSourceId(source->GetId());
    source->ReleaseData();
}

TB_TemplateNode::~TB_TemplateNode() = default;

void TB_TemplateNode::Load(DB_Archive& archive) {
    // The content and its id stand before the node fields in the archive, so they wait in locals
    // until the base class has loaded and the old state is cleared. Archives older than
    // kSourceIdVersion carry no id, and the node keeps the one it had.
    std::unique_ptr<DD_DragDataStore> content;
    UT_UniqueId contentId = GetUniqueId();
    if (archive.IsCopyMode()) {
        const bool noContent = archive.ReadBool();
        if (!noContent) content = archive.ReadNewObjectOf<DD_DragDataStore>();
    }
    if (archive.GetVersion() >= kSourceIdVersion) {
        contentId = archive.ReadUniqueId();
        (void)archive.ReadBool();
    }
    TB_Node::Load(archive);
    SetUniqueId(contentId);
    m_infoLoaded = false;
    m_contentUnavailable = false;
    m_contentSize = 0;
    m_content.reset();
    if (content != nullptr) TakeContent(std::move(content));
    // A data file name that does not address a plain file inside the folder is never used.
    if (!GetDataFileName().empty() && !IsPlainFileName(GetDataFileName())) m_contentUnavailable = true;
}

void TB_TemplateNode::Store(DB_Archive& archive) {
    SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    // Archive errors do not leave this method. The caller learns of them from the failed
    // transaction and the collector, so storing can go on to other nodes and gather their errors
    // too.
    try {
        if (archive.IsCopyMode()) {
            if (m_content == nullptr) LoadData();
            archive.WriteBool(m_content == nullptr);
            if (m_content != nullptr && !archive.WriteObject(*m_content)) archive.ThrowUnexpectedData();
        } else {
            // Runs before the base class stores the node fields, because it may give the node a
            // new data file name.
            StoreContentFile();
        }
        TB_Node::Store(archive);
        ReleaseData();
    } catch (const DB_Exception& exception) {
        transaction->MarkFailed();
        collector->AddException(exception);
    }
}

void TB_TemplateNode::StoreContentFile() {
    // A renamed node gets a file under its new name, so the content must be fetched while the data
    // file name still leads to the old one. Without a rename, content that is not in memory needs
    // no writing, and the existing file stays.
    if (IsRenamed() && m_content == nullptr) LoadData();
    if (m_content != nullptr) {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        auto* root = dynamic_cast<TB_CatalogRootNode*>(GetRoot());
        PL_FileSpec target = GetDataFilePath();
        // No data file yet (the path names the folder), or one named after the old name.
        if (root != nullptr && (!IsPlainFileName(GetDataFileName()) || IsRenamed()))
            target = root->MakeUniqueFilePath(GetName());
        if (root == nullptr || !root->GetFolder().IsSet() || !IsPlainFileName(target.GetFileName(true))) {
            // Nowhere inside a catalogue folder to keep the content.
            transaction->MarkFailed();
            DB_GetCurrentErrorCollector()->AddError(
                UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", kTB_StringTable), GetName()));
            return;
        }
        // The bytes go to the path the transaction hands out, while the node records the name of
        // the target.
        if (!WriteDataFile(transaction->AddNewFile(target))) {
            transaction->MarkFailed();
            DB_GetCurrentErrorCollector()->AddError(UT_FormatWString(
                UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", kTB_StringTable), target.GetString()));
        }
        SetDataFileName(target.GetFileName(true));
    }
    const PL_FileSpec current = GetDataFilePath();
    std::int64_t created = 0;
    std::int64_t modified = 0;
    // The time follows the file on disk; when no file can be examined there, the former time
    // stays.
    if (IsPlainFileName(GetDataFileName()) && current.IsFile() && current.GetFileTimes(created, modified) == 0)
        m_modificationTime = modified;
}

std::int32_t TB_TemplateNode::GetDataSize() {
    EnsureInfo();
    return m_contentSize;
}

void TB_TemplateNode::ClearModified() {
    // Must come first: ReleaseData keeps the content as long as the node counts as modified.
    TB_Node::ClearModified();
    ReleaseData();
}

std::unique_ptr<DD_DragObject> TB_TemplateNode::CreateDragObject() const {
    return std::make_unique<DD_DragObject>(CreateDragFile(), CreateFileDescriptor(), nullptr, 0);
}

void TB_TemplateNode::LoadData() {
    // Content in memory wins over the file, so unsaved changes are not overwritten by a load.
    if (m_content != nullptr || m_contentUnavailable) return;
    if (IsPlainFileName(GetDataFileName()) && ReadDataFile(GetDataFilePath())) {
        m_infoLoaded = true;
        return;
    }
    DropContent();
    // Only Load clears this flag, so a file that turns up later is not noticed by this node.
    m_contentUnavailable = true;
}

bool TB_TemplateNode::WriteDataFile(const PL_FileSpec& path) {
    std::ofstream out;
    path.OpenStream(out, std::ios::binary | std::ios::trunc);
    if (out.good() && m_content != nullptr && m_content->GetSize() > 0)
        out.write(reinterpret_cast<const char*>(m_content->GetBytes()), m_content->GetSize());
    // Closing flushes the buffer, and a full disk may show only then, so the result is checked
    // after it.
    if (out.is_open()) out.close();
    if (!out.fail()) return true;
    UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", kTB_StringTable), path.GetString()));
    return false;
}

bool TB_TemplateNode::ReadDataFile(const PL_FileSpec& path) {
    return ReadDataFileBytes(path, static_cast<std::int64_t>(path.GetFileSize()));
}

bool TB_TemplateNode::ReadDataFileBytes(const PL_FileSpec& path, std::int64_t count) {
    std::int64_t created = 0;
    std::int64_t modified = 0;
    bool read = false;
    std::vector<std::uint8_t> bytes;
    // The content size is an int32; a larger file cannot be content.
    if (count >= 0 && count <= std::numeric_limits<std::int32_t>::max() && path.IsFile() &&
        path.GetFileTimes(created, modified) == 0) {
        std::ifstream in;
        path.OpenStream(in, std::ios::binary);
        if (in.good()) {
            bytes.resize(static_cast<std::size_t>(count));
            if (count > 0) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
            // A short read counts as failure: asking for 100 bytes of a 60-byte file drops the
            // content instead of keeping the 60. A count of 0 succeeds and gives an empty store,
            // which is not the same as no content.
            read = !in.fail() && in.gcount() == static_cast<std::streamsize>(count);
        }
    }
    if (!read) {
        DropContent();
        m_modificationTime = kUnknownTime;
        return false;
    }
    TakeContent(std::make_unique<DD_DragDataStore>(std::span<const std::uint8_t>(bytes)));
    m_modificationTime = modified;
    return true;
}

void TB_TemplateNode::ReleaseData() {
    // Content that no data file holds yet (a node made from a file and not saved) stays.
    if (!IsModified() && IsPlainFileName(GetDataFileName())) m_content.reset();
}

std::vector<std::uint8_t> TB_TemplateNode::GetDataBytes() {
    LoadData();
    // Copied out before ReleaseData, which may free the store the bytes come from.
    std::vector<std::uint8_t> bytes;
    if (m_content != nullptr && m_content->GetSize() > 0)
        bytes.assign(m_content->GetBytes(), m_content->GetBytes() + m_content->GetSize());
    ReleaseData();
    return bytes;
}

void TB_TemplateNode::EnsureInfo() {
    // Set only by a successful read from the data file, so the whole file is read once for its
    // size, and later calls return here.
    if (m_infoLoaded) return;
    LoadData();
    ReleaseData();
}

void TB_TemplateNode::TakeContent(std::unique_ptr<DD_DragDataStore> content) {
    // The size is taken before the move, which leaves the parameter null. The content must not be
    // null.
    m_contentSize = content->GetSize();
    m_content = std::move(content);
}

// Unlike ReleaseData, this also forgets the size and does not ask whether the content was saved.
void TB_TemplateNode::DropContent() {
    m_content.reset();
    m_contentSize = 0;
}
