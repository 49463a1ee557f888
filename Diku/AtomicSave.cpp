#include "Diku/AtomicSave.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <locale>
#include <random>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
// The only POSIX calls of the model: the standard library has no way to force a file onto the disk.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Diku {

namespace fs = std::filesystem;

namespace {

constexpr std::intptr_t NoFile = -1;

// An ostream's bytes go out through the save steps; after the first failed write every later one
// fails too, so the stream reports the failure however the writer goes on.
class StepsBuffer : public std::streambuf {
public:
    explicit StepsBuffer(SaveSteps& steps) : steps(steps), buffer(64 * 1024)
    {
        setp(buffer.data(), buffer.data() + buffer.size());
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (n < static_cast<std::streamsize>(buffer.size()))
            return std::streambuf::xsputn(s, n);
        if (!Drain() || !steps.Write(s, static_cast<std::size_t>(n))) {
            failed = true;
            return 0;
        }
        return n;
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        const std::ptrdiff_t n = pptr() - pbase();
        if (n > 0 && !failed && !steps.Write(pbase(), static_cast<std::size_t>(n)))
            failed = true;
        setp(buffer.data(), buffer.data() + buffer.size());
        return !failed;
    }

    SaveSteps& steps;
    std::vector<char> buffer;
    bool failed = false;
};

// Closes and removes the temporary file unless the save got as far as putting it in place.
class TemporaryFile {
public:
    TemporaryFile(SaveSteps& steps, fs::path path) : steps(steps), path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (open)
            steps.Close();
        if (exists)
            steps.Remove(path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    SaveSteps& steps;
    const fs::path path;
    bool open = false;
    bool exists = false;
};

std::string ProcessToken()
{
    std::uint64_t value = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        value ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock alone still tells processes apart.
        value ^= reinterpret_cast<std::uintptr_t>(&value);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The operating system's words for why the step just taken failed. A step that failed without
// saying (a test's, or a short write) has no reason to give.
class FailureReason {
public:
    // Forgets what an earlier call left behind, so that a step that sets nothing gives no reason.
    void Reset()
    {
#if defined(_WIN32)
        ::SetLastError(0);
#endif
        errno = 0;
    }
    std::string Text() const
    {
#if defined(_WIN32)
        if (const DWORD code = ::GetLastError())
            return std::system_category().message(static_cast<int>(code));
#endif
        if (errno != 0)
            return std::generic_category().message(errno);
        return "the system gave no reason";
    }
};

SaveResult Failed(const std::string& what, const fs::path& path, const FailureReason& reason)
{
    return SaveResult::Failure(what + " " + path.string() + ": " + reason.Text());
}

} // namespace

fs::path TemporarySavePath(const fs::path& target)
{
    static const std::string token = ProcessToken();
    fs::path temp = target;
    temp += ".quorvane-" + token + ".tmp";
    return temp;
}

SaveResult SaveFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    SystemSaveSteps steps;
    return SaveFileAtomically(path, write, steps);
}

SaveResult SaveFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write,
                              SaveSteps& steps)
{
    fs::path target(path);
    std::error_code ec;
    // Replacing a link would cut it and leave the file it names out of date.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }

    FailureReason reason;
    TemporaryFile temp(steps, TemporarySavePath(target));
    reason.Reset();
    if (!steps.Create(temp.path))
        return Failed("cannot create a new file in", fs::absolute(target, ec).parent_path(), reason);
    temp.open = temp.exists = true;
    {
        StepsBuffer buffer(steps);
        std::ostream out(&buffer);
        // A program-wide locale with digit grouping would otherwise write "#1,234" into the file.
        out.imbue(std::locale::classic());
        reason.Reset();
        write(out);
        out.flush();
        if (!out)
            return Failed("cannot write", target, reason);
    }
    // Best effort: file systems without POSIX modes (a FAT stick, some shares) refuse them, and a
    // save there must still work.
    steps.KeepPermissions(target);
    // Without this a crash soon after the rename can leave the target empty: the rename may
    // reach the disk before the data does.
    reason.Reset();
    if (!steps.Sync())
        return Failed("cannot write", target, reason);
    temp.open = false;
    reason.Reset();
    if (!steps.Close())
        return Failed("cannot write", target, reason);
    reason.Reset();
    if (!steps.Replace(temp.path, target))
        return Failed("cannot replace", target, reason);
    temp.exists = false;
    // The new file is whole on the disk whatever happens now; should the folder's entry not
    // reach it, a crash brings back the whole old file, so the save stands.
    steps.SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return {};
}

SystemSaveSteps::SystemSaveSteps() : file(NoFile) {}

SystemSaveSteps::~SystemSaveSteps()
{
    if (file != NoFile)
        Close();
}

void SystemSaveSteps::Remove(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

#if defined(_WIN32)

namespace {
HANDLE Handle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }
} // namespace

bool SystemSaveSteps::Create(const fs::path& path)
{
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    file = reinterpret_cast<std::intptr_t>(h);
    return true;
}

bool SystemSaveSteps::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(Handle(file), data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The new file takes its access rights from the folder, as the old one did when it was made; a
// read-only target is not replaced at all (Replace fails), so there is nothing else to carry over.
bool SystemSaveSteps::KeepPermissions(const fs::path&) { return true; }

bool SystemSaveSteps::Sync() { return ::FlushFileBuffers(Handle(file)) != 0; }

bool SystemSaveSteps::Close()
{
    const bool ok = ::CloseHandle(Handle(file)) != 0;
    file = NoFile;
    return ok;
}

bool SystemSaveSteps::Replace(const fs::path& from, const fs::path& to)
{
    // Windows refuses to replace a read-only file, but not every emulation of it does.
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
bool SystemSaveSteps::SyncFolder(const fs::path&) { return true; }

#else

bool SystemSaveSteps::Create(const fs::path& path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    file = fd;
    return true;
}

bool SystemSaveSteps::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(static_cast<int>(file), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SystemSaveSteps::KeepPermissions(const fs::path& replaced)
{
    struct stat st;
    if (::stat(replaced.c_str(), &st) != 0)
        return errno == ENOENT;
    return ::fchmod(static_cast<int>(file), st.st_mode & 07777) == 0;
}

bool SystemSaveSteps::Sync()
{
    int rc;
    do
        rc = ::fsync(static_cast<int>(file));
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool SystemSaveSteps::Close()
{
    // Not retried on EINTR: the descriptor is gone either way, and a retry could close another.
    const bool ok = ::close(static_cast<int>(file)) == 0;
    file = NoFile;
    return ok;
}

bool SystemSaveSteps::Replace(const fs::path& from, const fs::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SystemSaveSteps::SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

#endif

} // namespace Diku
