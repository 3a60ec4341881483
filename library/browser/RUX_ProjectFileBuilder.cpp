#include "library/browser/RUX_ProjectFileBuilder.h"

#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace {

// Qt's wildcard conversion reads a pattern as a file-name glob whose "*" and "?" stop at "/".
// A project filter is matched against the whole path, and its "*" must reach across folders
// ("*.zvp" matches "/home/a/b.zvp"), so both the pattern and the path take this stand-in for
// every "/" before matching: it is a non-character, which no file name holds.
constexpr QChar kProjectFilterSeparator(0xFFFF);

QString projectFilterText(const UT_String& text) {
    QString converted = UT_QStringFromWString(text);
    converted.replace(QLatin1Char('/'), kProjectFilterSeparator);
    return converted;
}

QRegularExpression projectFilterExpression(const UT_String& pattern) {
    // Anchored on the whole text and case-sensitive.
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(projectFilterText(pattern)));
}

}  // namespace

bool RUX_ProjectFileBuilder::MatchesAny(const UT_String& path, const std::vector<UT_String>& nameFilters) {
    const QString subject = projectFilterText(path);
    for (const UT_String& pattern : nameFilters) {
        const QRegularExpression expression = projectFilterExpression(pattern);
        if (expression.isValid() && expression.match(subject).hasMatch()) return true;
    }
    return false;
}

std::vector<RUX_PreviewPrjFile> RUX_ProjectFileBuilder::BuildFromFolder(const UT_String& folder,
                                                                        const std::vector<UT_String>& nameFilters) {
    std::vector<RUX_PreviewPrjFile> projects;
    const QDir directory(UT_QStringFromWString(folder));
    if (folder.empty() || !directory.exists() || !directory.isReadable()) return projects;
    const QFileInfoList entries = directory.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const UT_String path = UT_WStringFromQString(entry.absoluteFilePath());
        if (MatchesAny(path, nameFilters)) projects.emplace_back(path, false);
    }
    return projects;
}

void RUX_ProjectFileBuilder::FilterByNames(std::vector<RUX_PreviewPrjFile>& projects,
                                           const std::vector<UT_String>& nameFilters) {
    std::erase_if(projects, [&](const RUX_PreviewPrjFile& project) { return !MatchesAny(project.GetPath(), nameFilters); });
}
