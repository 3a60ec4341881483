// Writes the sample project that the introduction dialog opens:
//   pv_samplegen resources/Resources/Bouncing_ball_sample.zvp
// Run from the build's program folder (its "Resources" holds the string tables). The
// settings of the run go to a temporary folder: the user's own preferences take no part.
#include "scripts/samplegen/SampleProjectWriter.h"

#include "app/WqConfig.h"
#include "app/WqStartup.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <project file to write>\n", argv[0]);
        return 2;
    }
    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "no temporary folder for the settings\n");
        return 1;
    }
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, settings.path().toStdString());
    WqStartup();
    UT_Config::SetInstance(new WqConfig());
    PR_Preferences::Instance().Reset();

    const QString target = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    UT_String error;
    const bool written = SampleProject::Write(UT_WStringFromQString(target), error);
    if (!written) std::fprintf(stderr, "%s: %s\n", qPrintable(target), UT_CStringFromWString(error).c_str());
    UT_Config::SetInstance(nullptr);
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return written ? 0 : 1;
}
