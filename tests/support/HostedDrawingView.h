#pragma once
#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "render/views/VL_Views.h"

#include <QtCore/QSize>
#include <QtTest/QTest>

#include <cstdint>

class CCanvasView;
class CToolManagerInterface;

// A view shown in its scroll host under the test display, as the application hosts its
// drawing view: a drawing-view projection (with the field size when one is given), the record
// binding the manager, projection and view, and the host window of the given size, shown at
// once. The host lets go of the record when this ends.
class HostedDrawingView {
public:
    HostedDrawingView(CToolManagerInterface* manager, CCanvasView* view, QSize size, std::int32_t fieldSize = 0)
        : m_record{manager, nullptr, &m_projection, view, nullptr, QStringLiteral("Drawing View")},
          m_host(nullptr, QStringLiteral("DrawingViewWindow")) {
        if (fieldSize > 0) m_projection.SetFieldSize(fieldSize);
        m_host.resize(size);
        m_host.SetView(&m_record);
        m_host.show();
    }
    HostedDrawingView(const HostedDrawingView&) = delete;
    HostedDrawingView& operator=(const HostedDrawingView&) = delete;
    ~HostedDrawingView() { m_host.SetView(nullptr); }

    // Whether the window came on screen; then HasCanvas tells whether the display gave it a canvas.
    [[nodiscard]] bool WaitExposed() { return QTest::qWaitForWindowExposed(&m_host); }
    [[nodiscard]] bool HasCanvas() const { return m_host.GetCanvas() != nullptr; }

    [[nodiscard]] CScrollDrawView& Host() noexcept { return m_host; }
    [[nodiscard]] VL_DrawingView& Projection() noexcept { return m_projection; }
    [[nodiscard]] CViewRecord& Record() noexcept { return m_record; }

private:
    VL_DrawingView m_projection;
    CViewRecord m_record;
    CScrollDrawView m_host;
};
