#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <utility>

class CDopeSheetObj;
struct DS_PasteOptions;

// A node of the template and art library as the scene model sees it: its identifier, its
// name, its full path name ("Global/..." or "Local/...") and whether it is a template (an
// animation that media objects can stand for). The library's own nodes derive from it; the
// library owns them. A node that failed to load is marked so.
class TB_Node {
public:
    TB_Node(UT_UniqueId id, UT_String name, UT_String fullPathName, bool isTemplate)
        : m_id(id), m_uniqueId(id), m_name(std::move(name)), m_fullPathName(std::move(fullPathName)),
          m_isTemplate(isTemplate) {}
    TB_Node(const TB_Node&) = delete;
    TB_Node& operator=(const TB_Node&) = delete;
    virtual ~TB_Node() = default;

    [[nodiscard]] const UT_UniqueId& GetId() const noexcept { return m_id; }
    // The id the node was first given, which drawings taken from it keep as their source.
    [[nodiscard]] const UT_UniqueId& GetFirstId() const noexcept { return m_id; }
    // The node's present version: a new one each time the template's content is changed, so
    // that drawings taken from an older version can tell.
    [[nodiscard]] const UT_UniqueId& GetUniqueId() const noexcept { return m_uniqueId; }
    void SetUniqueId(const UT_UniqueId& id) noexcept { m_uniqueId = id; }
    [[nodiscard]] virtual UT_String GetName() const { return m_name; }
    [[nodiscard]] virtual UT_String GetFullPathName() const { return m_fullPathName; }
    [[nodiscard]] virtual bool IsTemplate() const { return m_isTemplate; }
    // The catalogue root kind of node.
    [[nodiscard]] virtual bool IsCatalogRoot() const { return false; }
    // Inserts the node's template content into the scene with the paste options; false when
    // the content cannot be had or inserted. The library's nodes override it.
    virtual bool InsertTemplateInto(CDopeSheetObj& scene, const DS_PasteOptions& options) {
        static_cast<void>(scene);
        static_cast<void>(options);
        return false;
    }
    [[nodiscard]] bool HasFailed() const noexcept { return m_failed; }
    void MarkFailed() noexcept { m_failed = true; }

private:
    UT_UniqueId m_id;
    UT_UniqueId m_uniqueId;
    UT_String m_name;
    UT_String m_fullPathName;
    bool m_isTemplate;
    bool m_failed = false;
};
