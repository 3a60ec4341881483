#pragma once
#include <QtCore/QString>

class QWidget;

// Loads a layout file into a window. The owner receives the slot connections the file names
// and the font and background colour of its top grid; the container receives the grid and is
// the parent of every widget built. Neither is owned. Relative file names met while building
// resolve against the layout file's folder; the process's current folder is left alone.
// Usually a short-lived local: the widgets built stay with the container.
class ZUL_View {
public:
    ZUL_View(QWidget* owner, QWidget* container);
    virtual ~ZUL_View();
    ZUL_View(const ZUL_View&) = delete;
    ZUL_View& operator=(const ZUL_View&) = delete;

    // True when the file's top `layout` element was built completely. A relative path is taken
    // from the process's current folder. A failure part-way keeps what was built.
    [[nodiscard]] virtual bool Load(const QString& path);

protected:
    [[nodiscard]] QWidget* GetOwner() const noexcept { return m_owner; }
    [[nodiscard]] QWidget* GetContainer() const noexcept { return m_container; }

private:
    QWidget* m_owner = nullptr;
    QWidget* m_container = nullptr;
};
