#pragma once

class QT_GWorld;

// The current world of the media layer on this thread (null when none): the one that
// drawing of the layer goes to.
[[nodiscard]] QT_GWorld* QT_GetCurrentWorld() noexcept;
void QT_SetCurrentWorld(QT_GWorld* world) noexcept;

// Keeps the current world and makes it current again on Restore or destruction; a world given
// is made current meanwhile.
class QT_PortSaver {
public:
    explicit QT_PortSaver(QT_GWorld* world = nullptr) noexcept;
    ~QT_PortSaver();
    QT_PortSaver(const QT_PortSaver&) = delete;
    QT_PortSaver& operator=(const QT_PortSaver&) = delete;

    void Restore() noexcept;

private:
    QT_GWorld* m_saved = nullptr;
    bool m_restored = false;
};
