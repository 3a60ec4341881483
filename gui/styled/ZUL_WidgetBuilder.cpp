/*
 * Turns layout elements into widgets through a process-wide map from element name to builder.
 * BuildElement picks the builder and limits the nesting, Build creates the style and hands it to
 * the builder's CreateWidget, and the Apply functions and BuildGrid are the steps a CreateWidget
 * can draw on. The attribute readers underneath keep a missing attribute apart from a given one,
 * which many defaults here depend on. The map, the nesting counter and the translated flag words
 * are shared without a lock, so all of this has to stay on one thread.
 */
#include "gui/styled/ZUL_WidgetBuilder.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_ButtonBuilder.h"
#include "gui/styled/ZUL_InterativeAnimatedElementBuilder.h"
#include "gui/styled/ZUL_Layout.h"
#include "gui/styled/ZUL_Localizer.h"
#include "gui/styled/ZUL_StandardBuilders.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/styled/ZUL_ToolButtonBuilder.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QScrollBar>

#include <map>

namespace {

// Created on first use, so a registration made during static initialisation in another source file
// still finds a constructed map.
std::map<QString, std::unique_ptr<ZUL_WidgetBuilder>>& builderRegistry() {
    static std::map<QString, std::unique_ptr<ZUL_WidgetBuilder>> builders;
    return builders;
}

// Elements built inside one another (stack pages, frames holding grids) beyond this depth
// build nothing: far above any real window, low enough to keep a damaged file off the stack's end.
constexpr int kMaxNestedElements = 128;
// Counts the BuildElement calls now in progress, not the elements built so far: siblings reuse the
// same level, and only nesting raises it.
int g_openElements = 0;

// Styled panel with a raised shadow: the frame every styled widget draws through its style.
constexpr int kStyledFrame = QFrame::StyledPanel | QFrame::Raised;

// Changes only the palette; the widget paints the colour itself only if its auto-fill flag is set
// as well.
void setBackgroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

}  // namespace

ZUL_WidgetBuilder::~ZUL_WidgetBuilder() = default;

// Callers test the result with isNull to learn whether the attribute was given.
QString ZUL_Attribute(const QDomElement& element, const char* name) {
    const QString key = QString::fromLatin1(name);
    return element.hasAttribute(key) ? element.attribute(key) : QString();
}

// The default stands in for a missing attribute only: with a default of -1, a missing margin gives
// -1 but margin="abc" gives 0.
int ZUL_IntAttribute(const QDomElement& element, const char* name, int defaultValue) {
    const QString key = QString::fromLatin1(name);
    return element.hasAttribute(key) ? element.attribute(key).toInt() : defaultValue;
}

namespace {
// Starts with the English words, so flags can be read before any translation has been looked up.
struct BoolTexts {
    QString yes = QStringLiteral("true");
    QString no = QStringLiteral("false");
};
BoolTexts& boolTexts() {
    static BoolTexts texts;
    return texts;
}
}  // namespace

// translate returns the source text when no translator knows it, so without a translation both
// words fall back to English.
void ZUL_TranslateBoolTexts() {
    boolTexts().yes = QCoreApplication::translate("ZUL_WidgetBuilder", "true");
    boolTexts().no = QCoreApplication::translate("ZUL_WidgetBuilder", "false");
}

// The English word stays valid under every translation, so one layout file works in all languages.
// Case matters: "True" counts only if it is the translation.
bool ZUL_IsTrueText(const QString& value) { return value == QLatin1String("true") || value == boolTexts().yes; }

bool ZUL_IsFalseText(const QString& value) { return value == QLatin1String("false") || value == boolTexts().no; }

bool ZUL_IsTrue(const QDomElement& element, const char* name) {
    return ZUL_IsTrueText(element.attribute(QString::fromLatin1(name)));
}

// Not the opposite of ZUL_IsTrue: a missing attribute or an unknown word makes both return false,
// so a caller can tell "not given" from a clear no.
bool ZUL_IsFalse(const QDomElement& element, const char* name) {
    return ZUL_IsFalseText(element.attribute(QString::fromLatin1(name)));
}

void ZUL_WidgetBuilder::RegisterBuilder(const QString& elementName, std::unique_ptr<ZUL_WidgetBuilder> builder) {
    if (builder == nullptr) return;
    // try_emplace leaves an existing entry alone; the refused builder is then deleted with the
    // parameter, so pointers to the first one stay valid.
    builderRegistry().try_emplace(elementName, std::move(builder));
}

void ZUL_WidgetBuilder::RegisterBuilders() {
    RegisterBuilder(QStringLiteral("frame"), std::make_unique<ZUL_FrameBuilder>());
    RegisterBuilder(QStringLiteral("button"), std::make_unique<ZUL_ButtonBuilder>());
    RegisterBuilder(QStringLiteral("buttongroup"), std::make_unique<ZUL_ButtonGroupBuilder>());
    RegisterBuilder(QStringLiteral("image"), std::make_unique<ZUL_ImageBuilder>());
    RegisterBuilder(QStringLiteral("text"), std::make_unique<ZUL_TextBuilder>());
    RegisterBuilder(QStringLiteral("listview"), std::make_unique<ZUL_ListViewBuilder>());
    RegisterBuilder(QStringLiteral("listbox"), std::make_unique<ZUL_ListBoxBuilder>());
    RegisterBuilder(QStringLiteral("stack"), std::make_unique<ZUL_StackBuilder>());
    RegisterBuilder(QStringLiteral("splitter"), std::make_unique<ZUL_SplitterBuilder>());
    RegisterBuilder(QStringLiteral("tabbar"), std::make_unique<ZUL_TabbarBuilder>());
    RegisterBuilder(QStringLiteral("slider"), std::make_unique<ZUL_SliderBuilder>());
    RegisterBuilder(QStringLiteral("toolbutton"), std::make_unique<ZUL_ToolButtonBuilder>());
    RegisterBuilder(QStringLiteral("animatedElement"), std::make_unique<ZUL_InterativeAnimatedElementBuilder>());
    RegisterBuilder(QStringLiteral("combobox"), std::make_unique<ZUL_ComboBoxBuilder>());
    RegisterBuilder(QStringLiteral("lineedit"), std::make_unique<ZUL_LineEditBuilder>());
}

QWidget* ZUL_WidgetBuilder::BuildElement(const QDomNode& node, QWidget* owner, QWidget* container) {
    QDomNode current = node;
    while (current.isComment()) current = current.nextSibling();
    if (current.isNull()) return nullptr;
    auto& builders = builderRegistry();
    // The standard set is filled in only while the map is empty. Once a builder has been
    // registered by hand, the standard ones come only from an explicit RegisterBuilders call.
    if (builders.empty()) RegisterBuilders();
    if (!current.isElement()) return nullptr;
    const auto found = builders.find(current.nodeName());
    // With 128 elements open, the next one nested inside them builds nothing, and its caller gets
    // none just as for an unknown name.
    if (found == builders.end() || g_openElements >= kMaxNestedElements) return nullptr;
    ++g_openElements;
    QWidget* widget = found->second->Build(current, owner, container);
    --g_openElements;
    return widget;
}

QWidget* ZUL_WidgetBuilder::Build(const QDomNode& node, QWidget* owner, QWidget* container) {
    const QDomElement element = node.toElement();
    const QString name = element.attribute(QStringLiteral("name"));
    std::unique_ptr<ZUL_Style> style = ZUL_Style::GetStyle(ZUL_Attribute(element, "style"));
    QWidget* widget = CreateWidget(node, element, owner, container, name, style.get());
    // A parent on the style is the sign that ApplyStyle handed it to a widget. Without the release
    // both that parent and the unique_ptr would delete it.
    if (style != nullptr && style->parent() != nullptr) (void)style.release();  // the widget owns it now
    return widget;
}

void ZUL_WidgetBuilder::ApplyCommonAttributes(QWidget* widget, const QDomElement& element) {
    if (widget == nullptr) return;
    const QString image = ZUL_Localizer::Instance()->LocalizeFileName(ZUL_Attribute(element, "backgroundimage"));
    const QString color = ZUL_Attribute(element, "backgroundcolor");
    // The image wins over the colour. With neither, the parent's window colour is copied without
    // switching auto-fill on, so that later steps such as ApplyScrollBarAttributes can read it
    // from this palette.
    if (!image.isNull()) {
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setBrush(QPalette::Window, QBrush(QPixmap(ZUL_ResolveFileName(image))));
        widget->setPalette(palette);
    } else if (!color.isNull()) {
        widget->setAutoFillBackground(true);
        setBackgroundColor(widget, QColor::fromString(color));
    } else if (const QWidget* parent = widget->parentWidget();
               parent != nullptr && parent->palette().color(QPalette::Window).isValid()) {
        setBackgroundColor(widget, parent->palette().color(QPalette::Window));
    }
    // Missing, zero, negative and unreadable sizes all leave the limit alone. The fixed sizes come
    // last because they overwrite both limits: minwidth 50, maxwidth 200 and fixedwidth 80 end as
    // 80 for both.
    if (const int v = ZUL_IntAttribute(element, "minwidth", 0); v > 0) widget->setMinimumWidth(v);
    if (const int v = ZUL_IntAttribute(element, "maxwidth", 0); v > 0) widget->setMaximumWidth(v);
    if (const int v = ZUL_IntAttribute(element, "minheight", 0); v > 0) widget->setMinimumHeight(v);
    if (const int v = ZUL_IntAttribute(element, "maxheight", 0); v > 0) widget->setMaximumHeight(v);
    if (const int v = ZUL_IntAttribute(element, "fixedwidth", 0); v > 0) widget->setFixedWidth(v);
    if (const int v = ZUL_IntAttribute(element, "fixedheight", 0); v > 0) widget->setFixedHeight(v);
    const QString tip = ZUL_Localizer::Instance()->LocalizeToolTip(ZUL_Attribute(element, "tooltip"));
    if (!tip.isNull()) widget->setToolTip(tip);
    // What a screen reader says of a widget that shows no text of its own (a slider beside its
    // caption, a canvas).
    const QString spoken = ZUL_Localizer::Instance()->LocalizeText(ZUL_Attribute(element, "accessiblename"));
    if (!spoken.isNull()) widget->setAccessibleName(spoken);
}

void ZUL_WidgetBuilder::ApplyStyle(QWidget* widget, ZUL_Style* style) {
    if (widget == nullptr || style == nullptr) return;
    // QWidget::setStyle does not take ownership, so the style is made a child of the widget. A
    // style that already has a parent keeps it, and the first widget has to outlive the others
    // using it.
    if (style->parent() == nullptr) style->setParent(widget);
    widget->setStyle(style);
    if (auto* view = qobject_cast<QAbstractScrollArea*>(widget)) {
        const int margin = style->GetFrameMargin();
        view->setContentsMargins(margin, margin, margin, margin);
    }
    // A scroll area is a QFrame too, so it gets both the margins above and this frame.
    if (auto* frame = qobject_cast<QFrame*>(widget)) frame->setFrameStyle(kStyledFrame);
}

void ZUL_WidgetBuilder::ApplyFontAttributes(QWidget* widget, const QDomElement& element) {
    if (widget == nullptr) return;
    const QFont current = widget->font();
    const QString familyText = ZUL_Attribute(element, "font");
    const QString family = familyText.isNull() ? current.family() : familyText;
    // pointSize is -1 for a font sized in pixels; the check for a positive size below then leaves
    // the new font at its default size.
    const int size = ZUL_IntAttribute(element, "size", current.pointSize());
    // A missing flag means off, not unchanged: without a bold attribute, a widget whose font is
    // bold goes back to normal weight.
    const bool bold = ZUL_IsTrue(element, "bold");
    const bool italic = ZUL_IsTrue(element, "italic");
    // Anything heavier than normal counts as bold, so bold="true" leaves a demi-bold font as it is
    // if nothing else differs.
    const bool currentBold = current.weight() > QFont::Normal;
    const bool currentItalic = current.style() != QFont::StyleNormal;
    // Setting no font when nothing differs lets the widget go on following font changes of its
    // parent.
    if (family == current.family() && size == current.pointSize() && bold == currentBold && italic == currentItalic)
        return;
    QFont font(family);
    if (size > 0) font.setPointSize(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    widget->setFont(font);
}

void ZUL_WidgetBuilder::ApplyScrollBarAttributes(QAbstractScrollArea* view, const QDomElement& element) {
    if (view == nullptr) return;
    // The value has three readings: missing leaves the bar as it is, a false word hides it for
    // good, and any other text is taken as a style name.
    const auto apply = [view](const QString& value, QScrollBar* bar, bool horizontal) {
        if (value.isNull()) return;
        if (ZUL_IsFalseText(value)) {
            if (horizontal)
                view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            else
                view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return;
        }
        if (bar == nullptr) return;
        std::unique_ptr<ZUL_Style> style = ZUL_Style::GetStyle(value);
        if (style == nullptr) {
            // An unknown style name puts the bar back on the style it would inherit.
            bar->setStyle(nullptr);
            return;
        }
        // The bar becomes the owner before the unique_ptr lets go, since setStyle alone would
        // leave the style without one.
        style->setParent(bar);
        bar->setStyle(style.release());
    };
    apply(ZUL_Attribute(element, "hscrollbar"), view->horizontalScrollBar(), true);
    apply(ZUL_Attribute(element, "vscrollbar"), view->verticalScrollBar(), false);
    // Taken from the view's palette as it is now, so the view's background has to be set before
    // this call; a later change does not reach the bars.
    const QColor background = view->palette().color(QPalette::Window);
    if (!background.isValid()) return;
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
        if (bar != nullptr) setBackgroundColor(bar, background);
}

void ZUL_WidgetBuilder::BuildGrid(QWidget* widget, const QDomElement& element, QWidget* owner, const ZUL_Style* style) {
    QGridLayout* grid = nullptr;
    if (element.hasChildNodes()) {
        ZUL_Layout layout(owner, widget);
        (void)layout.Parse(element.firstChild());  // what the parse built stays, finished or not
        grid = layout.GetGrid();
    } else {
        grid = new QGridLayout(widget);
    }
    // Here -1 stands for "not given", so an explicit margin of 0 still overrides the style.
    const int margin = ZUL_IntAttribute(element, "margin", -1);
    if (margin >= 0)
        grid->setContentsMargins(margin, margin, margin, margin);
    else if (style != nullptr) {
        // Only the left margin is compared, and the result goes to all four sides: left 9 with a
        // frame margin of 12 gives 12 all round, with a frame margin of 4 it gives 9. This keeps
        // the content clear of the frame the style draws.
        const int larger = std::max(grid->contentsMargins().left(), style->GetFrameMargin());
        grid->setContentsMargins(larger, larger, larger, larger);
    }
}
