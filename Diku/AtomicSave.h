#pragma once
// Saving a file so that a crash or a power cut at any moment leaves either the whole old file or
// the whole new one, never an empty or half-written one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace Diku {

// What a save gave: ok, or in words for the user why it failed ("cannot write ...: No space left
// on device"); the old file is then as it was.
struct SaveResult {
    bool ok = true;
    std::string message;

    static SaveResult Failure(std::string why) { return SaveResult{false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// The file-system steps of a save, one file at a time. SystemSaveSteps does them with the
// operating system; tests derive from it to record the order of the steps or to fail one.
class SaveSteps {
public:
    virtual ~SaveSteps() = default;
    // Makes a new file that must not exist yet, to be written.
    virtual bool Create(const std::filesystem::path& path) = 0;
    // Hands bytes to the operating system (they may still sit in its cache).
    virtual bool Write(const char* data, std::size_t size) = 0;
    // Gives the new file the permission bits of the file it will replace, if there is one.
    virtual bool KeepPermissions(const std::filesystem::path& replaced) = 0;
    // Waits until what was written is on the disk itself.
    virtual bool Sync() = 0;
    virtual bool Close() = 0;
    // Puts the written file in the target's place in one step.
    virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Makes the new name itself durable.
    virtual bool SyncFolder(const std::filesystem::path& folder) = 0;
    virtual void Remove(const std::filesystem::path& path) = 0;
};

class SystemSaveSteps : public SaveSteps {
public:
    SystemSaveSteps();
    ~SystemSaveSteps() override;
    SystemSaveSteps(const SystemSaveSteps&) = delete;
    SystemSaveSteps& operator=(const SystemSaveSteps&) = delete;

    bool Create(const std::filesystem::path& path) override;
    bool Write(const char* data, std::size_t size) override;
    bool KeepPermissions(const std::filesystem::path& replaced) override;
    bool Sync() override;
    bool Close() override;
    bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool SyncFolder(const std::filesystem::path& folder) override;
    void Remove(const std::filesystem::path& path) override;

private:
    // A file descriptor, or a HANDLE on Windows.
    std::intptr_t file;
};

// The temporary file a save of `target` writes before it takes the target's place: beside the
// target (a rename never crosses file systems), named for this process so that two programs
// saving the same file do not write into each other's.
std::filesystem::path TemporarySavePath(const std::filesystem::path& target);

// Writes through a temporary file beside the target, forces it onto the disk and only then puts
// it in the target's place, keeping the target's permission bits. On failure the old file is as
// it was, no temporary file is left behind, and the result says which step failed and why. A
// target that is a symbolic link is saved through the link, which stays.
SaveResult SaveFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);
SaveResult SaveFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write,
                              SaveSteps& steps);

} // namespace Diku
