/*
 * Turns one layout element into one live Qt widget per call. Each CreateWidget makes its widget as
 * a child of `container`, so Qt's parent ownership covers it from the start, names it, applies the
 * shared attributes and then adds what is particular to the element. Frames, button groups, stacks
 * and splitters go on to build their child elements through BuildGrid, BuildElement or ZUL_Layout
 * and pass `owner` down unchanged, while the tab bar uses `owner` as the receiver of its signal.
 * Only images and splitters can return nullptr.
 */
#include "gui/styled/ZUL_StandardBuilders.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_ComboBox.h"
#include "gui/styled/ZUL_Layout.h"
#include "gui/styled/ZUL_LineEdit.h"
#include "gui/styled/ZUL_Localizer.h"
#include "gui/styled/ZUL_QButtonGroup.h"
#include "gui/styled/ZUL_QFrame.h"
#include "gui/styled/ZUL_QListBox.h"
#include "gui/styled/ZUL_Style.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

// Attributes, style and font are applied before the grid, so the frame already carries them while
// its cells are built.
QWidget* ZUL_FrameBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) {
    auto* frame = new ZUL_QFrame(container, name);
    ApplyCommonAttributes(frame, element);
    ApplyStyle(frame, style);
    ApplyFontAttributes(frame, element);
    BuildGrid(frame, element, owner, style);
    return frame;
}

QWidget* ZUL_ButtonGroupBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget* owner,
                                              QWidget* container, const QString& name, ZUL_Style* style) {
    auto* group = new ZUL_QButtonGroup(container, name);
    ApplyCommonAttributes(group, element);
    ApplyStyle(group, style);
    group->Group()->setExclusive(!ZUL_IsFalse(element, "exclusive"));
    BuildGrid(group, element, owner, style);
    // The buttons exist only after BuildGrid, so they join the group here. Only direct children
    // count: a button inside a frame nested in a cell is not found and stays outside the exclusive
    // set.
    for (QAbstractButton* button : group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        group->Group()->addButton(button);
    return group;
}

QWidget* ZUL_ImageBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget*, QWidget* container,
                                        const QString& name, ZUL_Style* style) {
    const QString path = ZUL_Localizer::Instance()->LocalizeFileName(ZUL_Attribute(element, "src"));
    // The test comes before the label is made, so an element without a picture name leaves no
    // empty label behind in the container.
    if (path.isNull()) return nullptr;
    auto* label = new QLabel(container);
    label->setObjectName(name);
    ApplyCommonAttributes(label, element);
    ApplyStyle(label, style);
    // A file that cannot be loaded gives a null pixmap; the label is still returned, without a
    // picture.
    label->setPixmap(QPixmap(ZUL_ResolveFileName(path)));
    return label;
}

QWidget* ZUL_TextBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget*, QWidget* container,
                                       const QString& name, ZUL_Style* style) {
    auto* label = new QLabel(container);
    label->setObjectName(name);
    ApplyCommonAttributes(label, element);
    ApplyStyle(label, style);
    ApplyFontAttributes(label, element);
    label->setText(ZUL_Localizer::Instance()->LocalizeText(ZUL_Attribute(element, "value")));
    return label;
}

QWidget* ZUL_ListViewBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget*,
                                           QWidget* container, const QString& name, ZUL_Style* style) {
    auto* view = new QTreeWidget(container);
    view->setObjectName(name);
    ApplyCommonAttributes(view, element);
    ApplyScrollBarAttributes(view, element);
    ApplyStyle(view, style);
    return view;
}

QWidget* ZUL_ListBoxBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget*, QWidget* container,
                                          const QString& name, ZUL_Style* style) {
    auto* list = new ZUL_QListBox(container, name);
    ApplyCommonAttributes(list, element);
    ApplyScrollBarAttributes(list, element);
    ApplyStyle(list, style);
    return list;
}

QWidget* ZUL_StackBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style*) {
    auto* stack = new QStackedWidget(container);
    stack->setObjectName(name);
    ApplyCommonAttributes(stack, element);
    // A child that cannot be built is skipped and the later pages move up: with three children of
    // which the second fails, the third becomes page 1. The first page added becomes the current
    // one.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (QWidget* page = BuildElement(child, owner, stack)) stack->addWidget(page);
    return stack;
}

// Builds the panes in element order and gives up as a whole at the first one that fails. Deleting
// the splitter also deletes the panes built so far, since they are its children.
QWidget* ZUL_SplitterBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget* owner,
                                           QWidget* container, const QString& name, ZUL_Style*) {
    const Qt::Orientation orientation =
        element.attribute(QStringLiteral("orientation")) == QLatin1String("ver") ? Qt::Vertical : Qt::Horizontal;
    auto* splitter = new QSplitter(orientation, container);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(false);
    ApplyCommonAttributes(splitter, element);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        QWidget* pane = nullptr;
        if (child.nodeName() == QLatin1String("layout")) {
            // The frame is made as the splitter's child before the grid is parsed, so the failure
            // path below frees it together with the splitter.
            auto* frame = new QFrame(splitter);
            frame->setPalette(splitter->palette());
            ZUL_Layout grid(owner, frame);
            if (!grid.Parse(child)) {
                delete splitter;
                return nullptr;
            }
            pane = frame;
        } else {
            pane = BuildElement(child, owner, splitter);
        }
        if (pane == nullptr) {
            delete splitter;  // an unbuildable pane fails the splitter, as it fails a cell
            return nullptr;
        }
        // A pane created with the splitter as parent may already sit in it, because QSplitter
        // takes in child widgets by itself. addWidget then moves it to the end instead of adding
        // it twice, so the last index is this pane's either way.
        splitter->addWidget(pane);
        const int index = splitter->count() - 1;
        // A negative stretch is raised to 0, the same as an absent one.
        splitter->setStretchFactor(index, std::max(ZUL_IntAttribute(child, "stretch", 0), 0));
        const QString tip = ZUL_Localizer::Instance()->LocalizeToolTip(ZUL_Attribute(child, "handletip"));
        // handle(i) lies before pane i, and QSplitter keeps handle(0) hidden, so a tip on the
        // first pane has nowhere to show. With three panes the user can drag handles 1 and 2.
        if (index > 0 && !tip.isEmpty()) {
            splitter->handle(index)->setToolTip(tip);
            splitter->handle(index)->setAccessibleName(tip);
        }
    }
    return splitter;
}

QWidget* ZUL_TabbarBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget* owner,
                                         QWidget* container, const QString& name, ZUL_Style* style) {
    auto* tabs = new QTabBar(container);
    tabs->setObjectName(name);
    ApplyCommonAttributes(tabs, element);
    ApplyStyle(tabs, style);
    const QString slot = ZUL_Attribute(element, "slot");
    // `slot` must be a full signature such as "showPage(int)"; the leading "1" is the code that
    // the SLOT macro puts before it for a string-based connect. A signature that the owner's class
    // lacks makes the connect fail at run time with a warning, and the tab bar is built all the
    // same.
    if (!slot.isNull() && owner != nullptr)
        QObject::connect(tabs, SIGNAL(currentChanged(int)), owner, QByteArray("1") + slot.toLatin1());
    // The connection is in place before the tabs come. Adding the first tab makes it current and
    // emits currentChanged(0), so the owner's slot already runs while the layout is still being
    // built.
    for (QDomElement tab = element.firstChildElement(QStringLiteral("tab")); !tab.isNull();
         tab = tab.nextSiblingElement(QStringLiteral("tab")))
        tabs->addTab(ZUL_Localizer::Instance()->LocalizeText(ZUL_Attribute(tab, "text")));
    return tabs;
}

QWidget* ZUL_SliderBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget*, QWidget* container,
                                         const QString& name, ZUL_Style* style) {
    auto* slider = new QSlider(container);
    slider->setObjectName(name);
    ApplyCommonAttributes(slider, element);
    ApplyStyle(slider, style);
    // An empty attribute counts as absent; text that is not a number counts as given and reads as
    // 0.
    const auto given = [&element](const char* attribute) { return !ZUL_Attribute(element, attribute).isEmpty(); };
    const auto number = [&element](const char* attribute) { return ZUL_Attribute(element, attribute).toInt(); };
    // Any orientation other than "hor", a missing one included, gives a vertical slider.
    slider->setOrientation(element.attribute(QStringLiteral("orientation")) == QLatin1String("hor") ? Qt::Horizontal
                                                                                                   : Qt::Vertical);
    // The range goes in before the value, because QSlider clamps a value to the range it has at
    // that moment: with its default of 0 to 99, a `pos` of 200 would be cut to 99 even where `max`
    // is 300. Without `max` the range shrinks to the single value `min`.
    if (given("min")) slider->setMinimum(number("min"));
    slider->setMaximum(given("max") ? number("max") : slider->minimum());
    slider->setValue(given("pos") ? number("pos") : slider->minimum());
    if (given("step")) slider->setSingleStep(number("step"));
    // Ticks and pages fall back on the single step, so a `step` of 5 alone gives 5 for all three;
    // without any of them Qt's default single step of 1 serves for all.
    slider->setTickInterval(given("tickInterval") ? number("tickInterval") : slider->singleStep());
    slider->setPageStep(given("pageStep") ? number("pageStep") : slider->singleStep());
    return slider;
}

QWidget* ZUL_ComboBoxBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget*,
                                           QWidget* container, const QString& name, ZUL_Style* style) {
    auto* combo = new ZUL_ComboBox(container, name);
    ApplyCommonAttributes(combo, element);
    ApplyStyle(combo, style);
    return combo;
}

QWidget* ZUL_LineEditBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget*,
                                           QWidget* container, const QString& name, ZUL_Style*) {
    auto* edit = new ZUL_LineEdit(container, name);
    const QString align = ZUL_Attribute(element, "align");
    // An absent `align` keeps the widget's own alignment; any value other than "left" and "center"
    // means right.
    if (!align.isNull()) {
        if (align == QLatin1String("left"))
            edit->setAlignment(Qt::AlignLeft);
        else if (align == QLatin1String("center"))
            edit->setAlignment(Qt::AlignCenter);
        else
            edit->setAlignment(Qt::AlignRight);
    }
    const QString maxLength = ZUL_Attribute(element, "maxlength");
    // The limit passes through the localiser before it is read as a number, so the digits may come
    // from the localised text rather than from the attribute itself.
    if (!maxLength.isNull()) edit->setMaxLength(ZUL_Localizer::Instance()->LocalizeText(maxLength).toInt());
    return edit;
}
