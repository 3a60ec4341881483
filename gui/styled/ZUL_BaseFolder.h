#pragma once
#include <QtCore/QString>

// The folder against which relative file names are resolved while a layout file or the style
// sheet is being built: the folder of the file being read. Scopes nest (a layout that makes a
// widget read the style sheet); the innermost one holds. The process's current folder is never
// changed, so file dialogs and other code that reads relative paths during a build are not
// affected. GUI thread only.
class ZUL_BaseFolderScope {
public:
    explicit ZUL_BaseFolderScope(const QString& folder);
    ~ZUL_BaseFolderScope();
    ZUL_BaseFolderScope(const ZUL_BaseFolderScope&) = delete;
    ZUL_BaseFolderScope& operator=(const ZUL_BaseFolderScope&) = delete;

    // The folder of the innermost scope, or a null text outside every scope.
    [[nodiscard]] static QString Current();

private:
    QString m_previous;
};

// A null or empty name stays as it is; an absolute name is kept; a relative one is joined to
// the innermost base folder (outside every scope it is returned unchanged).
[[nodiscard]] QString ZUL_ResolveFileName(const QString& fileName);
