#pragma once
#include "platform/UT_PrivateFolder.h"
#include "platform/UT_String.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

// The name of this test process's own temporary folder below the user's cache folder (the folder
// of configuration string 1): "<base>-<process id>". Test programs running side by side, and a
// user's running program, then never share working folders, caches or instance markers. The
// folder is removed when the process ends.
inline UT_String TestProcessTempFolderName(const UT_String& base) {
    struct Remover {
        std::mutex mutex;
        std::set<std::filesystem::path> folders;
        ~Remover() {
            std::error_code error;
            for (const auto& folder : folders) std::filesystem::remove_all(folder, error);
        }
    };
    static Remover remover;  // destroyed at the process's normal end
    const UT_String name = base + u'-' + QString::number(QCoreApplication::applicationPid()).toStdU16String();
    const std::lock_guard lock(remover.mutex);
    const UT_String cache = UT_GetUserCacheFolder();
    const std::filesystem::path root = cache.empty() ? std::filesystem::path(QDir::tempPath().toStdU16String())
                                                     : std::filesystem::path(static_cast<const std::u16string&>(cache));
    remover.folders.insert(root / static_cast<const std::u16string&>(name));
    return name;
}
