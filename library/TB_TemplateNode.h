#pragma once
#include "scene/TB_Node.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <vector>

class DD_DragDataStore;
class DD_DragFile;
class DD_DragFileDescriptor;
class DD_DragObject;

// An item of a catalogue: a template or an image, movie or sound file, whose content lives in
// a data file of its own inside the catalogue folder. The content is read on demand and, unless
// the node is modified, freed again after each operation. A data file that cannot be read (or
// whose name does not address a plain file in the folder) makes the content unavailable for
// good. Owns its content.
class TB_TemplateNode : public TB_Node {
public:
    // Time value of a file whose modification time is unknown (both 32-bit halves -1).
    static constexpr std::int64_t kUnknownTime = -1;

    ~TB_TemplateNode() override;

    // Copy mode: bool "no content", the content as an object, (from version 10002 the content
    // id and a bool that is not kept), then the node fields. File mode: the node fields only;
    // storing writes the content to the data file through the current save transaction.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] std::int32_t GetDataSize() override;
    void ClearModified() override;
    [[nodiscard]] virtual std::unique_ptr<DD_DragFileDescriptor> CreateFileDescriptor() const = 0;
    [[nodiscard]] virtual std::unique_ptr<DD_DragObject> CreateDragObject() const;

    // Reads the data file into memory unless the content is there or unavailable.
    virtual void LoadData();
    // Writes the content to the file at path; false, after a warning, when it cannot.
    [[nodiscard]] virtual bool WriteDataFile(const PL_FileSpec& path);
    // Reads the whole file as the content; false when it cannot.
    [[nodiscard]] virtual bool ReadDataFile(const PL_FileSpec& path);
    // Reads count bytes of the file as the content, with the file's time; on failure no
    // content, size 0 and an unknown time.
    [[nodiscard]] bool ReadDataFileBytes(const PL_FileSpec& path, std::int64_t count);
    // Frees the content unless the node is modified or no data file holds it yet.
    void ReleaseData();
    // A copy of the content bytes (none without content).
    [[nodiscard]] std::vector<std::uint8_t> GetDataBytes();
    [[nodiscard]] std::vector<std::uint8_t> GetData() override { return GetDataBytes(); }
    // Reads the content once to learn its size and time, keeping nothing.
    void EnsureInfo();

    [[nodiscard]] std::int64_t GetModificationTime() const noexcept { return m_modificationTime; }
    void MarkDataUnavailable() noexcept { m_contentUnavailable = true; }
    [[nodiscard]] bool IsDataUnavailable() const noexcept { return m_contentUnavailable; }
    [[nodiscard]] bool HasData() const noexcept { return m_content != nullptr; }
    [[nodiscard]] bool IsInfoLoaded() const noexcept { return m_infoLoaded; }
    [[nodiscard]] DD_DragDataStore* GetContent() const noexcept { return m_content.get(); }
    void RenewUniqueId() { SetUniqueId(UT_UniqueId::New()); }

protected:
    TB_TemplateNode();  // for loading
    // No content.
    TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified);
    // A copy of the bytes as content (none when null).
    TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified,
                    const DD_DragDataStore* content);
    // The whole file at path as content.
    TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified,
                    const PL_FileSpec& path);
    // A copy of the content of the dragged node, found by its id in the current project.
    TB_TemplateNode(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified,
                    const DD_DragFile& dragged);

    // A node of the same class with the same parent, name and modified flag and a copy of the
    // content (read for the purpose, then released).
    template <class T>
    [[nodiscard]] std::unique_ptr<TB_Node> CloneAs() {
        LoadData();
        auto copy = std::make_unique<T>(GetParent(), GetName(), IsModified(), m_content.get());
        ReleaseData();
        return copy;
    }
    void StoreContentFile();
    void TakeContent(std::unique_ptr<DD_DragDataStore> content);
    void DropContent();

private:

    std::unique_ptr<DD_DragDataStore> m_content;
    bool m_infoLoaded = false;
    bool m_contentUnavailable = false;
    std::int32_t m_contentSize = 0;
    std::int64_t m_modificationTime = 0;  // seconds since the epoch
};
