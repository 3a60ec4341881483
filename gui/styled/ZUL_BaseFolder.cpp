/*
 * Keeps one process-wide base folder that each scope replaces and its destructor puts back, so
 * scopes must end in reverse order.
 */
#include "gui/styled/ZUL_BaseFolder.h"

#include <QtCore/QDir>

namespace {
QString& currentBase() {
    static QString base;
    return base;
}
}  // namespace

ZUL_BaseFolderScope::ZUL_BaseFolderScope(const QString& folder) : m_previous(currentBase()) {
    currentBase() = folder;
}

ZUL_BaseFolderScope::~ZUL_BaseFolderScope() { currentBase() = m_previous; }

QString ZUL_BaseFolderScope::Current() { return currentBase(); }

QString ZUL_ResolveFileName(const QString& fileName) {
    if (fileName.isEmpty()) return fileName;
    QString name = fileName;
    // Done before the absolute-path test, so names returned unjoined also get forward slashes.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(name) || currentBase().isEmpty()) return name;
    return QDir(currentBase()).filePath(name);
}
