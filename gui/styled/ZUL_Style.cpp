/*
 * Reads the style sheet into a registry of prototypes, hands out copies of them and answers
 * questions about one entry's values and frame geometry. GetStyle loads the sheet on first use,
 * finds the prototype and clones it; LoadStyles does the reading and has ReadEntry fill each style
 * from its element. A missing picture stays a null pixmap, 0 by 0 in size, which lets the size
 * sums and DrawFrame treat it as taking no room.
 */
#include "gui/styled/ZUL_Style.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Localizer.h"

#include "platform/UT_XmlReader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtXml/QDomDocument>

#include <algorithm>
#include <map>

namespace {

// The prototypes by lower-cased name. Emptied when the application object goes, so that no
// picture outlives the GUI.
struct StyleRegistry {
    std::map<QString, std::unique_ptr<ZUL_Style>> styles;
    // Records that a load was tried, not that it worked: after a failed load GetStyle finds
    // nothing and does not read the sheet again until ClearStyles.
    bool loaded = false;
    // Survives ClearStyles, so clearing and loading again does not add the exit routine twice.
    bool cleanupRegistered = false;
};

StyleRegistry& registry() {
    static StyleRegistry instance;
    return instance;
}

void clearRegistryAtExit() { ZUL_Style::ClearStyles(); }

// A picture named by a style attribute: through the localiser, then against the sheet's folder.
QString resolvePicturePath(const QString& value) {
    return ZUL_ResolveFileName(ZUL_Localizer::Instance()->LocalizeFileName(value));
}

QPixmap loadPicture(const QDomElement& element, const char* attribute) {
    const QString name = QString::fromLatin1(attribute);
    if (!element.hasAttribute(name)) return {};
    const QString path = resolvePicturePath(element.attribute(name));
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

// An absent attribute and text that names no colour both give an invalid QColor, which the drawing
// code takes as "not set".
QColor readColor(const QDomElement& element, const char* attribute) {
    const QString name = QString::fromLatin1(attribute);
    if (!element.hasAttribute(name)) return {};
    return QColor::fromString(element.attribute(name));
}

// A readable picture file at the path: an existing file whose content the toolkit can decode.
bool isPictureFile(const QString& path) {
    // isFile also rules out folders, which a plain word among the attribute values may happen to
    // match.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    QImageReader reader(path);
    return reader.canRead();
}

}  // namespace

ZUL_Style::~ZUL_Style() = default;

std::unique_ptr<ZUL_Style> ZUL_Style::GetStyle(const QString& name) {
    if (name.isNull()) return nullptr;
    StyleRegistry& reg = registry();
    // The result can be ignored: a failed load leaves the map as it was, and the lookup below then
    // finds nothing.
    if (!reg.loaded)
        (void)LoadStyles(ZUL_Localizer::Instance()->LocalizeFileName(QStringLiteral("styles.xml")));
    const auto found = reg.styles.find(name.toLower());
    if (found == reg.styles.end()) return nullptr;
    return found->second->Clone();
}

bool ZUL_Style::LoadStyles(const QString& path) {
    StyleRegistry& reg = registry();
    reg.loaded = true;
    // Without an application object the clean-up is not registered yet; a later load, once the
    // object exists, does it.
    if (!reg.cleanupRegistered && QCoreApplication::instance() != nullptr) {
        qAddPostRoutine(clearRegistryAtExit);
        reg.cleanupRegistered = true;
    }
    if (path.isEmpty()) return false;
    const QString filePath = ZUL_ResolveFileName(path);
    QDomDocument document;
    QString error;  // names the file; logged by the reader
    if (!UT_XmlReader::ReadFile(filePath, document, error)) return false;

    // From here on relative picture names resolve against the sheet's own folder. The scope has to
    // last through the loop, since ReadEntry loads the pictures; the sheet's own path is resolved
    // before it, against the folder in force until then.
    const ZUL_BaseFolderScope folder(QFileInfo(filePath).absolutePath());
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isComment() || node.nodeName() != QLatin1String("style")) continue;
        const QDomElement element = node.toElement();
        if (element.isNull() || !element.hasAttribute(QStringLiteral("name"))) continue;
        auto style = std::make_unique<ZUL_Style>();
        style->ReadEntry(element);
        const QString key = element.attribute(QStringLiteral("name")).toLower();
        // Keys are lower-cased, so "Button" and "button" are one entry. The rule holds across
        // sheets too: a second LoadStyles without ClearStyles adds new names but replaces none.
        reg.styles.try_emplace(key, std::move(style));  // the first entry of a name wins
    }
    return true;
}

// Works in two passes: the known pieces and colours go into their own fields, then every
// attribute, those included, is also stored by key. The caller must have set the base folder, as
// the picture names are resolved here.
void ZUL_Style::ReadEntry(const QDomElement& element) {
    m_pictures.topLeft = loadPicture(element, "top_left");
    m_pictures.top = loadPicture(element, "top");
    m_pictures.topRight = loadPicture(element, "top_right");
    m_pictures.left = loadPicture(element, "left");
    m_pictures.right = loadPicture(element, "right");
    m_pictures.bottomLeft = loadPicture(element, "bottom_left");
    m_pictures.bottom = loadPicture(element, "bottom");
    m_pictures.bottomRight = loadPicture(element, "bottom_right");
    m_pictures.up = loadPicture(element, "up");
    m_pictures.down = loadPicture(element, "down");
    m_pictures.mask = loadPicture(element, "mask");
    m_fillColor = readColor(element, "fill_color");
    m_fillColorAlt = readColor(element, "fill_color_alt");
    m_textColor = readColor(element, "text_color");
    m_textColorAlt = readColor(element, "text_color_alt");

    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString path = resolvePicturePath(attribute.value());
        // A value that leads to a readable picture file is kept as a picture, anything else as
        // text. So an `offset` of "3" becomes the value GetOffset reads, and a picture named by
        // `handle` becomes the pixmap the slider drawing asks for; a name whose file is missing is
        // kept as text.
        if (isPictureFile(path))
            SetPixmap(attribute.name(), QPixmap(path));
        else
            SetValue(attribute.name(), attribute.value());
    }
}

void ZUL_Style::ClearStyles() {
    StyleRegistry& reg = registry();
    reg.styles.clear();
    reg.loaded = false;
}

// A QStyle is a QObject and cannot be copied, so the fields are carried over one by one. A new
// data member has to be added here too, or the styles that GetStyle hands out will lack it.
std::unique_ptr<ZUL_Style> ZUL_Style::Clone() const {
    auto copy = std::make_unique<ZUL_Style>();
    copy->m_pictures = m_pictures;
    copy->m_fillColor = m_fillColor;
    copy->m_fillColorAlt = m_fillColorAlt;
    copy->m_textColor = m_textColor;
    copy->m_textColorAlt = m_textColorAlt;
    copy->m_values = m_values;
    copy->m_pixmaps = m_pixmaps;
    return copy;
}

// Keys are matched exactly, upper and lower case included, unlike style names.
QString ZUL_Style::GetValue(const QString& key, const QString& defaultValue) const {
    const auto found = m_values.constFind(key);
    return found == m_values.constEnd() ? defaultValue : *found;
}

QPixmap ZUL_Style::GetPixmap(const QString& key) const { return m_pixmaps.value(key); }

void ZUL_Style::SetValue(const QString& key, const QString& value) {
    m_values.remove(key);
    // An empty but non-null text is stored, and GetValue then returns it instead of the default.
    if (!value.isNull()) m_values.insert(key, value);
}

void ZUL_Style::SetPixmap(const QString& key, const QPixmap& picture) {
    if (!m_pixmaps.contains(key)) m_pixmaps.insert(key, picture);
}

QColor ZUL_Style::GetFillColor(bool alternate) const {
    return alternate && m_fillColorAlt.isValid() ? m_fillColorAlt : m_fillColor;
}

// A left edge 6 pixels wide and a top edge 4 high give max(5, 3, 0) = 5; with neither picture both
// terms are -1 and the 0 wins.
int ZUL_Style::GetFrameMargin() const {
    return std::max({m_pictures.left.width() - 1, m_pictures.top.height() - 1, 0});
}

// Takes the wider of the top and bottom rows at their pictures' own size. Corners of 4 around a
// top of 10 give 18, around a bottom of 8 they give 16, so the result is 18; `withSides` and side
// edges of 12 each raise it to 24.
int ZUL_Style::GetMinimumWidth(bool withSides) const {
    const Pictures& p = m_pictures;
    int width = std::max({p.topLeft.width() + p.top.width() + p.topRight.width(),
                          p.bottomLeft.width() + p.bottom.width() + p.bottomRight.width(), 0});
    if (withSides) width = std::max(width, p.left.width() + p.right.width());
    return width;
}

// The same sum taken down the left and right columns; `withEnds` covers top and bottom edges that
// together are taller than either column.
int ZUL_Style::GetMinimumHeight(bool withEnds) const {
    const Pictures& p = m_pictures;
    int height = std::max({p.topLeft.height() + p.left.height() + p.bottomLeft.height(),
                           p.topRight.height() + p.right.height() + p.bottomRight.height(), 0});
    if (withEnds) height = std::max(height, p.top.height() + p.bottom.height());
    return height;
}

int ZUL_Style::GetOffset() const { return GetValue(QStringLiteral("offset"), QStringLiteral("0")).toInt(); }

void ZUL_Style::DrawFrame(QPainter* painter, const QRect& rect, const QColor& color) const {
    if (painter == nullptr) return;
    const Pictures& p = m_pictures;
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 for pieces set against
    // them: in a rectangle that starts at x 10 and is 100 wide, right() is 109 and a corner 8 wide
    // starts at 102. The edges fill what the corners leave, here 84 pixels from x 18.
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    const int w = rect.width();
    const int h = rect.height();
    if (color.isValid())
        painter->fillRect(QRect(x1 + p.left.width(), y1 + p.top.height(), w - p.left.width() - p.right.width(),
                                h - p.top.height() - p.bottom.height()),
                          QBrush(color));
    if (!p.topLeft.isNull()) painter->drawPixmap(x1, y1, p.topLeft);
    if (!p.topRight.isNull()) painter->drawPixmap(x2 - p.topRight.width() + 1, y1, p.topRight);
    if (!p.bottomLeft.isNull()) painter->drawPixmap(x1, y2 - p.bottomLeft.height() + 1, p.bottomLeft);
    if (!p.bottomRight.isNull())
        painter->drawPixmap(x2 - p.bottomRight.width() + 1, y2 - p.bottomRight.height() + 1, p.bottomRight);
    if (!p.top.isNull())
        painter->drawPixmap(QRect(x1 + p.topLeft.width(), y1, w - p.topLeft.width() - p.topRight.width(), p.top.height()),
                            p.top);
    if (!p.left.isNull())
        painter->drawPixmap(
            QRect(x1, y1 + p.topLeft.height(), p.left.width(), h - p.topLeft.height() - p.bottomLeft.height()), p.left);
    if (!p.right.isNull())
        painter->drawPixmap(QRect(x2 - p.right.width() + 1, y1 + p.topRight.height(), p.right.width(),
                                  h - p.topRight.height() - p.bottomRight.height()),
                            p.right);
    if (!p.bottom.isNull())
        painter->drawPixmap(QRect(x1 + p.bottomLeft.width(), y2 - p.bottom.height() + 1,
                                  w - p.bottomLeft.width() - p.bottomRight.width(), p.bottom.height()),
                            p.bottom);
}
