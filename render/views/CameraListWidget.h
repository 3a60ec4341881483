#pragma once
#include "platform/UT_String.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QComboBox;

// The camera chooser the application offers: a list of camera names with a current index,
// telling when the user picks another.
class CameraListWidgetIntr : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void Clear() = 0;
    virtual void AddItem(const UT_String& item) = 0;
    [[nodiscard]] virtual int Count() const = 0;
    virtual void SetCurrentIndex(int index) = 0;
    [[nodiscard]] virtual int CurrentIndex() const = 0;
    [[nodiscard]] virtual std::vector<UT_String> GetItems() const = 0;

signals:
    void selectionChanged();
};

// The chooser over a combo box given at construction (not owned); without a box it does
// nothing and counts 0. The item list is not kept.
class CameraListWidgetWin : public CameraListWidgetIntr {
    Q_OBJECT
public:
    explicit CameraListWidgetWin(QComboBox* box = nullptr, QObject* parent = nullptr);

    void Clear() override;
    void AddItem(const UT_String& item) override;
    [[nodiscard]] int Count() const override;
    void SetCurrentIndex(int index) override;
    [[nodiscard]] int CurrentIndex() const override;
    [[nodiscard]] std::vector<UT_String> GetItems() const override { return {}; }

private:
    QPointer<QComboBox> m_box;
};
