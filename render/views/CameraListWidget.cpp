/*
 * Forwards the camera-list calls to a combo box; once the box is gone, they do nothing and the
 * getters return 0.
 */
#include "render/views/CameraListWidget.h"

#include "platform/UT_QtString.h"

#include <QComboBox>

CameraListWidgetWin::CameraListWidgetWin(QComboBox* box, QObject* parent) : CameraListWidgetIntr(parent), m_box(box) {
    // Qt emits activated only when the user picks an entry, so SetCurrentIndex called from code
    // raises no selectionChanged.
    if (box != nullptr) connect(box, &QComboBox::activated, this, &CameraListWidgetIntr::selectionChanged);
}

void CameraListWidgetWin::Clear() {
    if (m_box) m_box->clear();
}

void CameraListWidgetWin::AddItem(const UT_String& item) {
    if (m_box) m_box->addItem(UT_QStringFromWString(item));
}

int CameraListWidgetWin::Count() const { return m_box ? m_box->count() : 0; }

void CameraListWidgetWin::SetCurrentIndex(int index) {
    if (m_box) m_box->setCurrentIndex(index);
}

int CameraListWidgetWin::CurrentIndex() const { return m_box ? m_box->currentIndex() : 0; }
