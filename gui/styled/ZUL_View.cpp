#include "gui/styled/ZUL_View.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Layout.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtXml/QDomDocument>

ZUL_View::ZUL_View(QWidget* owner, QWidget* container) : m_owner(owner), m_container(container) {}

ZUL_View::~ZUL_View() = default;

bool ZUL_View::Load(const QString& path) {
    if (m_owner == nullptr || m_container == nullptr || path.isEmpty()) return false;
    const QFileInfo info(path);
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    QDomDocument document;
    const bool parsed = static_cast<bool>(document.setContent(file.readAll()));
    file.close();
    if (!parsed) return false;
    QDomNode first = document.documentElement().firstChild();
    while (first.isComment()) first = first.nextSibling();
    // Checked here as well as by the grid, so that a file without a layout leaves no empty grid behind.
    if (!first.isElement() || first.nodeName() != QLatin1String("layout")) return false;
    const ZUL_BaseFolderScope folder(info.absolutePath());
    ZUL_Layout layout(m_owner, m_container);
    return layout.Parse(first);
}
