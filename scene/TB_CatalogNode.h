#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <utility>

// A node of the template and art library as the scene model sees it: its identifier, its
// name, its full path name ("Global/..." or "Local/...") and whether it is a template (an
// animation that media objects can stand for). The library's own nodes derive from it; the
// library owns them.
class TB_CatalogNode {
public:
    TB_CatalogNode(UT_UniqueId id, UT_String name, UT_String fullPathName, bool isTemplate)
        : m_id(id), m_name(std::move(name)), m_fullPathName(std::move(fullPathName)), m_isTemplate(isTemplate) {}
    TB_CatalogNode(const TB_CatalogNode&) = delete;
    TB_CatalogNode& operator=(const TB_CatalogNode&) = delete;
    virtual ~TB_CatalogNode() = default;

    [[nodiscard]] const UT_UniqueId& GetId() const noexcept { return m_id; }
    [[nodiscard]] virtual UT_String GetName() const { return m_name; }
    [[nodiscard]] virtual UT_String GetFullPathName() const { return m_fullPathName; }
    [[nodiscard]] virtual bool IsTemplate() const { return m_isTemplate; }

private:
    UT_UniqueId m_id;
    UT_String m_name;
    UT_String m_fullPathName;
    bool m_isTemplate;
};
