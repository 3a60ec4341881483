#pragma once
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A file system of a few pages (tmpfs) mounted on a new folder for the life of the object, so
// that a test can fill a disk or make it read-only. Mounting needs root (CAP_SYS_ADMIN): where
// it cannot be made, IsMounted() is false and Reason() says why, for the test to skip with.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& where, std::size_t bytes)
        : m_path(where), m_options("size=" + std::to_string(bytes) + ",mode=0755") {
        std::error_code error;
        std::filesystem::create_directories(m_path, error);
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", 0, m_options.c_str()) == 0) m_mounted = true;
        else m_reason = "a small disk cannot be mounted here (" + std::string(std::strerror(errno)) + "; the test needs root)";
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool IsMounted() const noexcept { return m_mounted; }
    [[nodiscard]] const std::string& Reason() const noexcept { return m_reason; }
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return m_path; }

    // Writes a filler file until the disk refuses more; true when it ended full (ENOSPC).
    bool Fill() const {
        const int fd = ::open((m_path / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(kBlock, 'f');
        int failure = 0;
        for (;;) {
            const ssize_t written = ::write(fd, block.data(), block.size());
            if (written < 0) { failure = errno; break; }
            if (written < static_cast<ssize_t>(block.size())) continue;  // the last pages: the next write fails
        }
        ::close(fd);
        return failure == ENOSPC;
    }
    void Free() const {
        std::error_code error;
        std::filesystem::remove(m_path / kFiller, error);
    }
    // Remounts the disk read-only or writable again; false when the system refuses.
    bool SetReadOnly(bool readOnly) const {
        return ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), m_options.c_str()) == 0;
    }

private:
    static constexpr char kFiller[] = "filler";
    static constexpr std::size_t kBlock = 4096;

    std::filesystem::path m_path;
    std::string m_options;
    bool m_mounted = false;
    std::string m_reason;
};
