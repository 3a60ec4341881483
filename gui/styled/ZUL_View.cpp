#include "gui/styled/ZUL_View.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Layout.h"

#include "platform/UT_XmlReader.h"

#include <QtCore/QFileInfo>
#include <QtXml/QDomDocument>

ZUL_View::ZUL_View(QWidget* owner, QWidget* container) : m_owner(owner), m_container(container) {}

ZUL_View::~ZUL_View() = default;

bool ZUL_View::Load(const QString& path) {
    if (m_owner == nullptr || m_container == nullptr || path.isEmpty()) return false;
    const QFileInfo info(path);
    QDomDocument document;
    QString error;  // names the file; logged by the reader
    if (!UT_XmlReader::ReadFile(info.absoluteFilePath(), document, error)) return false;
    QDomNode first = document.documentElement().firstChild();
    while (first.isComment()) first = first.nextSibling();
    // Checked here as well as by the grid, so that a file without a layout leaves no empty grid behind.
    if (!first.isElement() || first.nodeName() != QLatin1String("layout")) return false;
    const ZUL_BaseFolderScope folder(info.absolutePath());
    ZUL_Layout layout(m_owner, m_container);
    return layout.Parse(first);
}
