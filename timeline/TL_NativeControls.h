#pragma once
#include "platform/UT_String.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <cstdint>

class QPushButton;
class QScrollBar;
class QWidget;
class TL_Notifier;

// The toolkit side of a native control of a timeline window. Its owner is the control it
// serves, told of user changes through its notifications (not owned).
class TL_VisualControlImplementation {
public:
    TL_VisualControlImplementation() = default;
    TL_VisualControlImplementation(const TL_VisualControlImplementation&) = delete;
    TL_VisualControlImplementation& operator=(const TL_VisualControlImplementation&) = delete;
    virtual ~TL_VisualControlImplementation() = default;

    virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual void SetPosition(std::int32_t x, std::int32_t y) = 0;
    [[nodiscard]] virtual const char* GetTypeName() const = 0;

    void SetOwner(TL_Notifier* owner) noexcept { m_owner = owner; }
    [[nodiscard]] TL_Notifier* GetOwner() const noexcept { return m_owner; }

private:
    TL_Notifier* m_owner = nullptr;
};

class TL_ScrollBarImplementation : public TL_VisualControlImplementation {
public:
    [[nodiscard]] const char* GetTypeName() const override { return "ScrollBar"; }
    virtual void SetVertical(bool vertical) = 0;
    virtual void SetRange(std::int32_t total) = 0;
    [[nodiscard]] virtual std::int32_t GetValue() const = 0;
    virtual void SetPageStep(std::int32_t page) = 0;
    virtual void SetValue(std::int32_t value) = 0;
    virtual void SetSingleStep(std::int32_t step) = 0;
    [[nodiscard]] virtual std::int32_t GetExtent() const = 0;
};

class TL_ButtonImplementation : public TL_VisualControlImplementation {
public:
    [[nodiscard]] const char* GetTypeName() const override { return "Button"; }
    virtual void SetText(const UT_String& text) = 0;
    [[nodiscard]] virtual bool IsDown() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// A native control whose Qt widget a window creates inside its own widget.
class TL_NativeControlQT {
public:
    virtual ~TL_NativeControlQT() = default;
    virtual void Create(QWidget* parent) = 0;
};

// A Qt scroll bar of a timeline window. Changes made through these operations do not notify;
// user changes notify the owner (code 0).
class TL_ScrollBarQT : public QObject, public TL_ScrollBarImplementation, public TL_NativeControlQT {
    Q_OBJECT
public:
    TL_ScrollBarQT();
    ~TL_ScrollBarQT() override;

    void Create(QWidget* parent) override;
    void SetSize(std::int32_t width, std::int32_t height) override;
    void SetPosition(std::int32_t x, std::int32_t y) override;
    void SetVertical(bool vertical) override { m_orientation = vertical ? 2 : 1; }
    void SetRange(std::int32_t total) override;
    [[nodiscard]] std::int32_t GetValue() const override;
    void SetPageStep(std::int32_t page) override;
    void SetValue(std::int32_t value) override;
    void SetSingleStep(std::int32_t step) override;
    // No bar takes room: a vertical one shows over the right end of the rows it scrolls, a
    // horizontal one stays hidden (the frame strip and the zoom scroll the frames).
    [[nodiscard]] std::int32_t GetExtent() const override { return 0; }

    [[nodiscard]] bool IsVertical() const noexcept { return m_orientation != 1; }
    // |count| slider actions, forward for a positive count, by single steps or by pages.
    void Step(std::int32_t count, bool single);
    [[nodiscard]] QScrollBar* GetScrollBar() const;

private slots:
    void onValueChanged(int value);

private:
    void Place();

    QPointer<QScrollBar> m_bar;
    std::int32_t m_orientation = 1;  // 1 horizontal, 2 vertical
    std::int32_t m_total = 0;
    std::int32_t m_page = 0;
    std::int32_t m_singleStep = 1;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

// A flat Qt push button of a timeline window; a click notifies the owner (code 0).
class TL_ButtonQT : public QObject, public TL_ButtonImplementation, public TL_NativeControlQT {
    Q_OBJECT
public:
    TL_ButtonQT();
    ~TL_ButtonQT() override;

    void Create(QWidget* parent) override;
    void SetSize(std::int32_t width, std::int32_t height) override;
    void SetPosition(std::int32_t x, std::int32_t y) override;
    void SetText(const UT_String& text) override;
    [[nodiscard]] bool IsDown() const override;
    void SetEnabled(bool enabled) override;
    [[nodiscard]] QPushButton* GetButton() const;

private slots:
    void onClicked();

private:
    QPointer<QPushButton> m_button;
    QString m_text;
    bool m_enabled = true;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};
