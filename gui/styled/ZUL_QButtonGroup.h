#pragma once
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>

// Button group built from a layout file: a frame whose buttons, once added to Group(), switch
// each other off while the group is exclusive (the default).
class ZUL_QButtonGroup : public QGroupBox {
    Q_OBJECT
public:
    ZUL_QButtonGroup(QWidget* parent, const QString& name)
        : QGroupBox(parent), m_group(new QButtonGroup(this)) {
        setObjectName(name);
    }

    [[nodiscard]] QButtonGroup* Group() const noexcept { return m_group; }

private:
    QButtonGroup* m_group = nullptr;  // child of this frame
};
