#pragma once
#include "gui/styled/ZUL_Localizer.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <filesystem>
#include <string>
#include <utility>

// Files the styled-widget tests read: solid pictures, tiny animated GIFs and text files.

inline QString ToQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A w by h PNG of one colour at relative, below the folder.
inline QString WritePicture(const TestFolder& folder, const std::string& relative, int w, int h, QColor color) {
    const std::filesystem::path path = folder.WriteFile(relative);
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    image.save(ToQString(path), "PNG");
    return ToQString(path);
}

// The folder of the style sheet and layouts the program ships, in the source tree.
inline QString ShippedStylesFolder() {
    return QDir::cleanPath(QStringLiteral(PV_TEST_DATA_DIR "/../../../resources/Resources/Styles"));
}

inline QString WriteText(const TestFolder& folder, const std::string& relative, const std::string& text) {
    return ToQString(folder.WriteFile(relative, text));
}

// An animated GIF of frameCount frames of one black pixel, 10 ms apart, looping for ever.
inline QByteArray TinyAnimatedGif(int frameCount) {
    QByteArray gif("GIF89a");
    gif.append("\x01\x00\x01\x00\x80\x00\x00", 7);           // 1 by 1, two-colour global table
    gif.append("\x00\x00\x00\xff\xff\xff", 6);               // black, white
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
    for (int i = 0; i < frameCount; ++i) {
        gif.append("\x21\xf9\x04\x00\x01\x00\x00\x00", 8);   // 10 ms
        gif.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif.append("\x02\x02\x44\x01\x00", 5);               // one pixel of colour 0
    }
    gif.append('\x3b');
    return gif;
}

// Finds "styles.xml" at a path of the test's choosing and leaves every other name as it is.
class SheetLocalizer : public ZUL_Localizer {
public:
    explicit SheetLocalizer(QString sheet) : m_sheet(std::move(sheet)) {}
    QString LocalizeFileName(const QString& name) override {
        return name == QLatin1String("styles.xml") ? m_sheet : name;
    }

private:
    QString m_sheet;
};
