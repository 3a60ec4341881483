#pragma once
#include "library/TB_TemplateNode.h"

#include "scene/AS_MediaObj.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CDopeSheetObj;
class DD_DragBmpList;
class PL_FileSpec;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class TB_LeftTreeCtrlIntr;
class TB_RightListCtrlIntr;
class UT_Command;

// A template of the library: a piece of a scene kept as the bytes of a template file (head
// and data; the attached files stay in the data file until a drop extracts them). Its head
// gives the author, copyright, version and attached-file map.
// Persistent type 105, "TB_PlumvaleTemplate".
class TB_PlumvaleTemplate : public TB_TemplateNode {
public:
    static constexpr std::uint16_t kTypeId = 105;

    TB_PlumvaleTemplate() = default;  // for loading
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified)
        : TB_TemplateNode(parent, name, kTemplateKind, modified) {}
    // A copy of the bytes of a template file; the head is parsed.
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified, const DD_DragDataStore* content);
    // From parts (a clone): the content copied, author, copyright and version text given.
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, const UT_String& author, const UT_String& copyright,
                        const std::string& versionText, const DD_DragDataStore* content);
    // The head and data of the template file at path; its attached files go to the run's
    // cache folder, so that the next write attaches them again.
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified, const PL_FileSpec& path);
    // A copy of a dragged library template, with its author, copyright and attached files.
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, bool modified, const DD_DragFile& dragged);
    // Dragged scene data written as a new template (modified); no content when the drag lacks
    // its level list or descriptor list.
    TB_PlumvaleTemplate(TB_Node* parent, const UT_String& name, const DD_DragObject& drag);

    // As the item node; in copy mode the head is parsed after loading.
    void Load(DB_Archive& archive) override;
    // In file mode an older template is first opened as a scene of the current project, so
    // that it is written from that scene at the current version; a template open as a scene
    // is rebuilt from it. Then as the item node.
    void Store(DB_Archive& archive) override;
    // A template open as a scene is rebuilt from it; otherwise the data file is read.
    void LoadData() override;
    // Extracts the attached files of the template file, makes the template's levels new
    // levels at the end of the scene with their nesting, and pastes their frames from frame 0
    // over (the options' paste mode becomes overwrite). Nothing is recorded for undo. False,
    // with the scene as it was, without both lists or when the levels cannot be inserted or
    // their frames pasted.
    bool InsertTemplateInto(CDopeSheetObj& scene, const DS_PasteOptions& options) override;

    [[nodiscard]] std::unique_ptr<TB_Node> Clone() override;
    [[nodiscard]] std::unique_ptr<DD_DragFileDescriptor> CreateFileDescriptor() const override;
    // The drag of the template's levels, with its id and name as the dragged file.
    [[nodiscard]] std::unique_ptr<DD_DragObject> CreateDragObject() const override;
    [[nodiscard]] UT_String GetAuthor() const override;
    [[nodiscard]] UT_String GetCopyright() const override;
    // Writes the content, then (version 58) the attached-files block.
    [[nodiscard]] bool WriteDataFile(const PL_FileSpec& path) override;
    // The head and data of a version 58 file, the whole of an older one; false, dropping the
    // content, when the head is not a valid template head.
    [[nodiscard]] bool ReadDataFile(const PL_FileSpec& path) override;

    // Reads the author, copyright, version and attached files from the content's head; false
    // (version 0) without content or with an invalid head.
    bool ParseHead();
    // The template opened as a scene of the project: the media object it keeps, else (create
    // set) one the project's media manager makes for it; with load set its scene is loaded,
    // after which the scene is the template's source and the in-memory content is dropped.
    // Null when there is none.
    AS_MediaObj* GetMedia(bool create, bool load);
    // The whole scene of the media object written as the content (version 58, "v4.5"); the
    // attached files become those of the scene's file list. Nothing without a scene.
    void RebuildFromMedia();
    // Writes the drag's levels, descriptors and file list as the content.
    void BuildFromDrag(const DD_DragObject& drag);
    // The two lists and the file list of the content (each null when not there), and the
    // version they are written at.
    // ReadContents as plain persistent objects; true when both lists were read.
    bool GetDragContents(std::unique_ptr<CPersistentObjBase>& levels,
                         std::unique_ptr<CPersistentObjBase>& levelDescriptors,
                         std::unique_ptr<CPersistentObjBase>& fileList) override;
    void ReadContents(std::unique_ptr<DD_DragLevelList>& levels,
                      std::unique_ptr<DD_DragLevelDescriptorList>& levelDescriptors,
                      std::unique_ptr<DD_DragBmpList>& fileList, std::int32_t& version);
    // A drag object over the content's levels (levels and levelDescriptors point into it);
    // null without both lists.
    [[nodiscard]] std::unique_ptr<DD_DragObject> CreateDragParts(DD_DragLevelList*& levels,
                                                                 DD_DragLevelDescriptorList*& levelDescriptors,
                                                                 std::int32_t& version);

    [[nodiscard]] std::map<UT_String, UT_String> GetAttachedFiles() const { return m_attachedFiles; }
    [[nodiscard]] std::string GetVersionText() const;
    [[nodiscard]] std::int32_t GetVersion() const noexcept { return m_version; }

private:
    // Author and copyright of the head need the content read once.
    void EnsureHeadInfo() const;
    // The media object is there and has its scene loaded.
    [[nodiscard]] bool HoldsScene() const noexcept;
    // The two lists and the file list written as the content with this template's head.
    void WriteContent(DD_DragLevelDescriptorList& levelDescriptors, DD_DragLevelList& levels,
                      DD_DragBmpList* fileList);

    UT_String m_author;
    UT_String m_copyright;
    std::string m_versionText;
    std::int32_t m_version = 58;
    std::map<UT_String, UT_String> m_attachedFiles;
    UT_SharePtr<AS_MediaObj> m_media;  // the template opened as a scene; null until asked for
};

// A new template node made in the folder from the drag, added under the name through the
// library's new-node command; that command's inverse (deleting the node), null when the drag
// gives no template or the node could not be added. What the scene commands reach through
// TB_TemplateMaker.
[[nodiscard]] std::unique_ptr<UT_Command> TB_MakeTemplateFromDrag(TB_Node& folder, const UT_String& name,
                                                                  const DD_DragObject& drag,
                                                                  TB_RightListCtrlIntr* list,
                                                                  TB_LeftTreeCtrlIntr* selector,
                                                                  std::int32_t sceneNumber);

// Every cell of the scene written to path as a template file: the copy of the scene that a
// saved project carries among its added files, which makes it a project the project browsers
// and the favourite projects take. False, with no file written, when the scene gives no levels
// or the file cannot be written.
[[nodiscard]] bool TB_WriteSceneTemplate(CDopeSheetObj& scene, const PL_FileSpec& path);
