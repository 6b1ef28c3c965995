/*
 * Moves whole byte buffers between memory and files in the data folder; what the bytes mean is
 * left to KvlArchive. A name first goes through FilePath, which yields the full path or nothing.
 * Saving fills a temporary file, syncs it, renames it over the real one and then syncs the folder,
 * in that order. Loading sorts the outcome into a KvlStatus and a message, which LogLoadError
 * completes and logs. No state is kept between calls.
 */
#include "toolkit/save/KorvelDataTools.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/platform/Paths.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Writes all bytes and forces them to the disk; errno holds the reason on false.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    // write may take fewer bytes than asked: if 4 of 10 go out, the next turn starts at byte 4
    // with 6 left. An interrupted call wrote nothing, so EINTR repeats the same range.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// Makes a rename in `folder` itself durable; a failure here costs nothing but durability.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<fs::path> KorvelDataTools::FilePath(std::string_view fileName) {
    // The name is checked before ".kvl" goes on, so "" or ".." cannot pass as a file name.
    std::optional<fs::path> path = engine::Paths::Resolve(fileName);
    if (path) *path += std::string(extension);
    return path;
}

bool KorvelDataTools::IsFileExists(std::string_view fileName) {
    // Asked first so that a refused name simply answers false, without reaching FilePath, which
    // logs it.
    if (!engine::Paths::IsSafeName(fileName)) return false;
    std::optional<fs::path> path = FilePath(fileName);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

bool KorvelDataTools::Delete(std::string_view fileName) {
    std::optional<fs::path> path = FilePath(fileName);
    if (!path) return false;
    std::error_code ec;
    // remove reports a file that is not there through its return value, not through ec, so that
    // case ends in true.
    fs::remove(*path, ec);
    if (ec) {
        engine::LogError("KorvelDataTools: cannot delete " + path->string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool KorvelDataTools::WriteFile(std::string_view fileName, const std::vector<uint8_t>& bytes) {
    std::optional<fs::path> path = FilePath(fileName);
    if (!path) {
        engine::LogError("KorvelDataTools: nothing saved under " + Quoted(fileName));
        return false;
    }
    // The temporary file sits in the same folder ("slot.kvl" becomes "slot.kvl.tmp"), because
    // rename cannot move a file across file systems.
    fs::path temp = *path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::LogError("KorvelDataTools: cannot save " + path->string() + ": " +
                         std::strerror(errno));
        return false;
    }
    bool written = WriteAll(fd, bytes);
    // Kept at once, since close may overwrite errno. A failing close also fails the save, but its
    // reason is taken only when the write itself went well.
    int writeErrno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        engine::LogError("KorvelDataTools: cannot save " + path->string() + ": " +
                         std::strerror(writeErrno));
        return false;
    }
    // The data is already synced here, so the real name never points at content still waiting to
    // be written.
    if (::rename(temp.c_str(), path->c_str()) != 0) {
        int renameErrno = errno;
        ::unlink(temp.c_str());
        engine::LogError("KorvelDataTools: cannot save " + path->string() + ": " +
                         std::strerror(renameErrno));
        return false;
    }
    SyncFolder(path->parent_path());
    return true;
}

KvlStatus KorvelDataTools::ReadFile(std::string_view fileName, std::vector<uint8_t>& bytes,
                                    std::string& error) {
    std::optional<fs::path> path = FilePath(fileName);
    if (!path) {
        error = "the name " + Quoted(fileName) + " would leave the data folder";
        return KvlStatus::BadName;
    }
    std::error_code ec;
    fs::file_status status = fs::status(*path, ec);
    // Tested before ec, because status may set ec for a file that does not exist as well.
    if (status.type() == fs::file_type::not_found) return KvlStatus::Missing;
    if (ec || status.type() != fs::file_type::regular) {
        error = ec ? ec.message() : "it is not a regular file";
        LogLoadError(fileName, error);
        return KvlStatus::IoError;
    }
    std::ifstream in(*path, std::ios::binary);
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in && !in.eof()) {
        error = "it could not be read";
        LogLoadError(fileName, error);
        return KvlStatus::IoError;
    }
    return KvlStatus::Loaded;
}

// Extends `error` in place, so the caller gets the same text as the log. A refused name is shown
// in quotes instead of going through FilePath, which would log it a second time.
void KorvelDataTools::LogLoadError(std::string_view fileName, std::string& error) {
    std::optional<fs::path> path =
        engine::Paths::IsSafeName(fileName) ? FilePath(fileName) : std::nullopt;
    error = "cannot load " + (path ? path->string() : Quoted(fileName)) + ": " + error;
    engine::LogError("KorvelDataTools: " + error);
}
