// Saving through a temporary file: the order of the steps that makes a save survive a crash, and
// what each failing step leaves on the disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"

using namespace Diku;
namespace fs = std::filesystem;

namespace {

// The real steps, each logged, and the one named by failAt failing without doing anything.
class RecordingSteps : public SystemSaveSteps {
public:
    explicit RecordingSteps(std::string failAt = "") : failAt(std::move(failAt)) {}

    bool Create(const fs::path& path) override { return Step("create") && SystemSaveSteps::Create(path); }
    bool Write(const char* data, std::size_t size) override
    {
        if (log.empty() || log.back() != "write")
            log.push_back("write");
        if (failAt == "write")
            return false;
        written += size;
        return SystemSaveSteps::Write(data, size);
    }
    bool KeepPermissions(const fs::path& replaced) override
    {
        return Step("permissions") && SystemSaveSteps::KeepPermissions(replaced);
    }
    bool Sync() override
    {
        writtenAtSync = written;
        return Step("sync") && SystemSaveSteps::Sync();
    }
    bool Close() override
    {
        // A failed close still gives the file up, as the system's own does.
        const bool ok = Step("close");
        return SystemSaveSteps::Close() && ok;
    }
    bool Replace(const fs::path& from, const fs::path& to) override
    {
        return Step("replace") && SystemSaveSteps::Replace(from, to);
    }
    bool SyncFolder(const fs::path& folder) override
    {
        return Step("sync-folder") && SystemSaveSteps::SyncFolder(folder);
    }
    void Remove(const fs::path& path) override
    {
        log.push_back("remove");
        SystemSaveSteps::Remove(path);
    }

    std::string failAt;
    std::vector<std::string> log;
    std::size_t written = 0;
    std::size_t writtenAtSync = 0;

private:
    bool Step(const char* name)
    {
        log.push_back(name);
        return failAt != name;
    }
};

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

const std::string NewText = "#1\nnew~\n0 30 2\nS\n$~\n";

} // namespace

TEST(AtomicSave, EachFailingStepLeavesTheOldFileAndNoTemporaryFile)
{
    using Log = std::vector<std::string>;
    struct Case {
        const char* failAt;
        bool ok;
        Log log;
        // How the failure is told: the step, then the file it concerns.
        const char* message;
    };
    const Case cases[] = {
        // The data reaches the disk before the rename, and the rename before the save returns.
        {"", true, {"create", "write", "permissions", "sync", "close", "replace", "sync-folder"}, ""},
        {"create", false, {"create"}, "cannot create a new file in "},
        {"write", false, {"create", "write", "close", "remove"}, "cannot write "},
        {"sync", false, {"create", "write", "permissions", "sync", "close", "remove"}, "cannot write "},
        {"close", false, {"create", "write", "permissions", "sync", "close", "remove"}, "cannot write "},
        {"replace", false, {"create", "write", "permissions", "sync", "close", "replace", "remove"}, "cannot replace "},
        // A file system without POSIX modes must not stop a save.
        {"permissions", true, {"create", "write", "permissions", "sync", "close", "replace", "sync-folder"}, ""},
        // Once the rename is done the new file is whole; the old one is gone, so failure would be a lie.
        {"sync-folder", true, {"create", "write", "permissions", "sync", "close", "replace", "sync-folder"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        DikuTest::TempDir dir;
        const std::string target = dir.File("area.zon");
        DikuTest::WriteBytes(target, "old");
        RecordingSteps steps(c.failAt);
        const SaveResult result = SaveFileAtomically(target, [](std::ostream& out) { out << NewText; }, steps);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
        if (!c.ok) {
            // A step that failed without the system saying why still gets a sentence.
            EXPECT_NE(result.message.find(": the system gave no reason"), std::string::npos) << result.message;
        }
        EXPECT_EQ(steps.log, c.log);
        EXPECT_EQ(DikuTest::ReadBytes(target), c.ok ? NewText : "old");
        EXPECT_EQ(FilesIn(dir.File("")), std::vector<std::string>{"area.zon"});
        if (c.ok) {
            EXPECT_EQ(steps.writtenAtSync, NewText.size());
        }
    }
}

TEST(AtomicSave, AWriterThatFailsOrThrowsLeavesTheOldFile)
{
    DikuTest::TempDir dir;
    const std::string target = dir.File("rooms.wld");
    DikuTest::WriteBytes(target, "old");

    EXPECT_FALSE(SaveFileAtomically(target, [](std::ostream& out) {
                     out << "half";
                     out.setstate(std::ios::badbit);
                 }).ok);
    EXPECT_THROW(SaveFileAtomically(target, [](std::ostream& out) {
                     out << "half";
                     throw std::runtime_error("out of memory");
                 }),
                 std::runtime_error);
    EXPECT_EQ(DikuTest::ReadBytes(target), "old");
    EXPECT_EQ(FilesIn(dir.File("")), std::vector<std::string>{"rooms.wld"});
}

TEST(AtomicSave, AWriteFailureInALongFileStopsTheSave)
{
    // The failure comes with the first full buffer, long before the writer is done; the writer's
    // later output must not make the stream look good again.
    DikuTest::TempDir dir;
    const std::string target = dir.File("big.wld");
    DikuTest::WriteBytes(target, "old");
    RecordingSteps steps("write");
    const std::string line(1000, 'x');
    EXPECT_FALSE(SaveFileAtomically(target,
                                    [&](std::ostream& out) {
                                        for (int i = 0; i < 500; ++i)
                                            out << line << '\n';
                                    },
                                    steps)
                     .ok);
    EXPECT_EQ(DikuTest::ReadBytes(target), "old");
    EXPECT_EQ(FilesIn(dir.File("")), std::vector<std::string>{"big.wld"});
}

TEST(AtomicSave, LongFilesArriveWholeHoweverTheyAreWritten)
{
    DikuTest::TempDir dir;
    std::string expected;
    const std::string block(100 * 1024, 'b');
    ASSERT_TRUE(SaveFileAtomically(dir.File("mixed.wld"),
                                   [&](std::ostream& out) {
                                       for (int i = 0; i < 3; ++i) {
                                           out << "line " << i << '\n';
                                           out.write(block.data(), static_cast<std::streamsize>(block.size()));
                                           out.put('\n');
                                       }
                                   })
                    .ok);
    for (int i = 0; i < 3; ++i)
        expected += "line " + std::to_string(i) + "\n" + block + "\n";
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("mixed.wld")), expected);
}

TEST(AtomicSave, TargetsThatCannotBeReplacedReportFailure)
{
    DikuTest::TempDir dir;
    const auto write = [](std::ostream& out) { out << NewText; };

    // The message names the step, the place and the system's reason.
    const SaveResult noFolder = SaveFileAtomically(dir.File("no-such-folder/a.zon"), write);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.message.rfind("cannot create a new file in ", 0), 0u) << noFolder.message;
    EXPECT_NE(noFolder.message.find("no-such-folder: "), std::string::npos) << noFolder.message;
    EXPECT_EQ(noFolder.message.find("the system gave no reason"), std::string::npos) << noFolder.message;

    // A folder in the target's place: the finished temporary file cannot be renamed over it.
    fs::create_directories(dir.File("taken.zon/inside"));
    const SaveResult taken = SaveFileAtomically(dir.File("taken.zon"), write);
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.message.rfind("cannot replace ", 0), 0u) << taken.message;
    EXPECT_TRUE(fs::is_directory(dir.File("taken.zon/inside")));

    // The temporary file's name is taken: the save must not write into what is there.
    DikuTest::WriteBytes(dir.File("kept.zon"), "old");
    DikuTest::WriteBytes(TemporarySavePath(dir.File("kept.zon")).string(), "someone else's");
    EXPECT_FALSE(SaveFileAtomically(dir.File("kept.zon"), write).ok);
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("kept.zon")), "old");
    EXPECT_EQ(DikuTest::ReadBytes(TemporarySavePath(dir.File("kept.zon")).string()), "someone else's");

    std::vector<std::string> files = FilesIn(dir.File(""));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"kept.zon", TemporarySavePath("kept.zon").string(), "taken.zon"}));
}

#if defined(_WIN32)
// Windows has no permission bits (a new file takes its access rights from its folder); what a
// builder marks read-only there stays as it is.
TEST(AtomicSave, AReadOnlyFileIsNotReplaced)
{
    DikuTest::TempDir dir;
    const std::string target = dir.File("locked.wld");
    DikuTest::WriteBytes(target, "old");
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(SaveFileAtomically(target, [](std::ostream& out) { out << NewText; }).ok);
    EXPECT_EQ(DikuTest::ReadBytes(target), "old");
    EXPECT_EQ(FilesIn(dir.File("")), std::vector<std::string>{"locked.wld"});
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
}
#else
TEST(AtomicSave, TheReplacedFileKeepsItsPermissionBits)
{
    DikuTest::TempDir dir;
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                                 fs::perms::owner_read}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::string target = dir.File("kept.wld");
        DikuTest::WriteBytes(target, "old");
        fs::permissions(target, mode);
        ASSERT_TRUE(SaveFileAtomically(target, [](std::ostream& out) { out << NewText; }).ok);
        EXPECT_EQ(fs::status(target).permissions(), mode);
        EXPECT_EQ(DikuTest::ReadBytes(target), NewText);
        fs::remove(target);
    }
}

TEST(AtomicSave, ALinkIsSavedThroughAndStaysALink)
{
    DikuTest::TempDir dir;
    fs::create_directories(dir.File("game/lib"));
    DikuTest::WriteBytes(dir.File("game/lib/town.zon"), "old");
    fs::create_symlink(fs::path("game") / "lib" / "town.zon", dir.File("town.zon"));
    ASSERT_TRUE(SaveFileAtomically(dir.File("town.zon"), [](std::ostream& out) { out << NewText; }).ok);
    EXPECT_TRUE(fs::is_symlink(dir.File("town.zon")));
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("game/lib/town.zon")), NewText);
    EXPECT_EQ(FilesIn(dir.File("game/lib")), std::vector<std::string>{"town.zon"});
}
#endif
