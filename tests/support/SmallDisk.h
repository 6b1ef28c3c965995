// A small file system of its own for tests of a disk that says no: a tmpfs mounted on a
// folder (root only), which can be filled up, freed, and made read-only and writable again.
// Where mounting is not allowed, Mounted() is false and the test skips.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, std::size_t bytes) : at_(at) {
        std::filesystem::create_directories(at_);
        options_ = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return why_; }
    const std::filesystem::path& Path() const { return at_; }

    // Writes a filler file until the disk is full.
    void Fill() {
        std::ofstream out(at_ / "filler", std::ios::binary | std::ios::app);
        const std::vector<char> block(4096, 'x');
        for (int i = 0; i < 1 << 20 && out; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    void Free() {
        std::error_code ec;
        std::filesystem::remove(at_ / "filler", ec);
    }
    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", at_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

private:
    std::filesystem::path at_;
    std::string options_;
    bool mounted_ = false;
    std::string why_;
};
