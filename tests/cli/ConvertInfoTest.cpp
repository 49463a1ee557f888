// convert and info end to end: exit codes, messages, what lands in the output file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CliTestSupport.h"
#include "Diku/AtomicSave.h"
#include "cli/Cli.h"
#include "cli/WorldInputs.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// The stem of the shipped example area; tests append ".are" or a record kind's extension to reach
// the area and the stand-alone files that the round-trip test expects convert to reproduce byte
// for byte.
const std::string Example = std::string(QUORVANE_EXAMPLES) + "/midgaard-lane";

// Binary mode keeps every byte as given, so the CRLF test's carriage returns reach the disk
// untranslated.
void WriteAll(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Counts record heads: lines of at least two characters whose second character is a digit after
// '#', such as "#3001". Section markers like "#ROOMS" and the "$~" end line do not count, so
// TwoRooms gives 2. Each comparison's bool adds 0 or 1.
int CountHeads(const std::string& text)
{
    int n = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        n += line.size() > 1 && line[0] == '#' && line[1] >= '0' && line[1] <= '9';
    return n;
}

using CliRun = CliTest::Run;

// Runs a command in-process with empty standard input.
CliRun Cli(const Quorvane::Args& args)
{
    return CliTest::RunCli(args);
}

// The stand-alone copy test expects convert to write these bytes back unchanged, so any edit must
// stay in the form the writer produces. Room 3001 has one exit leading to 3002.
const char* const TwoRooms =
    "#3001\nThe Temple~\nYou stand in the temple.\n~\n30 8 0\nD0\n~\n~\n0 -1 3002\nS\n"
    "#3002\nThe Square~\nA wide square.\n~\n30 0 1\nS\n$~\n";
// Its number 3000 sorts before 3001 and 3002, so the merge test can show that order comes from
// numbers, not from the order the inputs are given.
const char* const OneRoom = "#3000\nThe Gate~\nA gate.\n~\n30 0 1\nS\n$~\n";
const char* const OneZone = "#30\nTown~\n3099 30 2\nM 0     3000     1     3001\nS\n$~\n";

class CliFiles : public ::testing::Test {
protected:
    // The directory name carries the process id and the test name so concurrent test processes and
    // separate tests never share files; leftovers from an earlier run are removed first.
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("quorvane-cli-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Owner permissions are added back before removal so a directory left without them can still
    // be deleted. The error_code overloads keep cleanup from throwing when the directory is
    // already gone.
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Full path of a file inside this test's directory.
    std::string P(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST(ConvertUsage, BadArgumentsExitTwoWithOneLine)
{
    // Every usage refusal carries the start of the usage text in parentheses; info also names its
    // particular problem before it.
    const std::string convertUsage = "(usage: quorvane-cli convert ", infoUsage = "(usage: quorvane-cli info ";
    CliTest::ExpectRefusals({
        {{"convert"}, Quorvane::ExitUsage, convertUsage},
        {{"convert", "a.wld"}, Quorvane::ExitUsage, convertUsage},
        {{"convert", "-o", "out.are"}, Quorvane::ExitUsage, convertUsage},
        {{"convert", "a.wld", "-o"}, Quorvane::ExitUsage, convertUsage},
        {{"convert", "a.wld", "-o", "x.are", "-o", "y.are"}, Quorvane::ExitUsage, convertUsage},
        {{"convert", "--bogus", "a.wld", "-o", "x.are"}, Quorvane::ExitUsage, convertUsage},
        {{"info"}, Quorvane::ExitUsage, "no input files " + infoUsage},
        {{"info", "--bogus", "a.wld"}, Quorvane::ExitUsage, "unknown option '--bogus' " + infoUsage},
    });
}

// Covers a path that does not exist and a directory named like a world file; both must be refused
// the same way by convert and by info.
TEST_F(CliFiles, MissingOrUnreadableInputExitsOneNamingItAndWritesNothing)
{
    WriteAll(P("rooms.wld"), TwoRooms);
    fs::create_directories(P("folder.wld"));
    const std::vector<std::string> bad = {P("absent.wld"), P("folder.wld")};
    for (const std::string& missing : bad) {
        SCOPED_TRACE(missing);
        // The good input comes first: nothing read before the failure may reach the output.
        CliRun r = Cli({"convert", P("rooms.wld"), missing, "-o", P("out.are")});
        // The message names only the failing input, with nothing else on standard error.
        EXPECT_EQ(r.rc, Quorvane::ExitFileError);
        EXPECT_EQ(r.err, "quorvane-cli convert: cannot open '" + missing + "'\n");
        // The readable input listed first must not have caused a partial output file.
        EXPECT_FALSE(fs::exists(P("out.are")));

        r = Cli({"info", missing});
        EXPECT_EQ(r.rc, Quorvane::ExitFileError);
        EXPECT_EQ(r.err, "quorvane-cli info: cannot open '" + missing + "'\n");
    }
}

// A .wld holds rooms only, so the other kinds and the map positions are left out and reported on
// standard error, yet the exit status is still ExitOk.
TEST_F(CliFiles, StandAloneOutputWritesItsKindAndCountsTheRest)
{
    CliRun r = Cli({"convert", Example + ".are", "-o", P("out.wld")});
    ASSERT_EQ(r.rc, Quorvane::ExitOk) << r.err;
    EXPECT_EQ(r.out, "wrote 6 rooms to " + P("out.wld") + "\n");
    EXPECT_EQ(r.err, "quorvane-cli convert: 1 mobile, 2 objects, 1 shop, 1 zone not written: " + P("out.wld") +
                         " holds rooms only; map positions of 6 rooms not written: " + P("out.wld") +
                         " has no place for them\n");
    // The file must hold six room records, no area section marker, and the stand-alone end mark.
    const std::string text = CliTest::ReadAll(P("out.wld"));
    EXPECT_EQ(CountHeads(text), 6);
    EXPECT_THAT(text, Not(HasSubstr("#ROOMS")));
    EXPECT_TRUE(text.ends_with("S\n$~\n"));

    // Nothing of another kind to leave out: no message at all.
    WriteAll(P("rooms.wld"), TwoRooms);
    // A .wld copied to a .wld loses nothing, so nothing is reported and the bytes come back
    // unchanged.
    r = Cli({"convert", P("rooms.wld"), "-o", P("copy.wld")});
    ASSERT_EQ(r.rc, Quorvane::ExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(CliTest::ReadAll(P("copy.wld")), TwoRooms);
}

TEST_F(CliFiles, InputsMergeIntoOneAreaInNumberOrder)
{
    WriteAll(P("a.wld"), TwoRooms);
    WriteAll(P("b.wld"), OneRoom);
    WriteAll(P("town.zon"), OneZone);
    // The inputs are given as rooms 3001 and 3002, the zone, then room 3000, but the written area
    // must list 3000 first.
    const CliRun r = Cli({"convert", P("a.wld"), P("town.zon"), P("b.wld"), "-o", P("town.are")});
    ASSERT_EQ(r.rc, Quorvane::ExitOk) << r.err;
    EXPECT_EQ(r.out, "wrote 3 rooms, 1 zone to " + P("town.are") + "\n");

    Quorvane::World world;
    std::string failed;
    // The written area is read back through the same loader the command uses, to check its content
    // rather than its text.
    ASSERT_TRUE(Quorvane::LoadWorld({P("town.are")}, world, failed));
    ASSERT_EQ(world.area.rooms.Count(), 3);
    EXPECT_EQ(world.area.rooms.At(0)->GetVnum(), 3000);
    EXPECT_EQ(world.area.rooms.At(2)->GetVnum(), 3002);
    ASSERT_EQ(world.area.zones.Count(), 1);
    // Empty messages mean the written area read without any problem.
    EXPECT_EQ(world.inputs.at(0).messages, "");

    // Any extension that names no record kind is an area file.
    const CliRun again = Cli({"convert", P("town.are"), "-o", P("town.area-copy")});
    ASSERT_EQ(again.rc, Quorvane::ExitOk);
    EXPECT_EQ(CliTest::ReadAll(P("town.area-copy")), CliTest::ReadAll(P("town.are")));
    const CliRun info = Cli({"info", P("town.area-copy")});
    // Counts leave out kinds with no records; the second line confirms a clean read.
    EXPECT_EQ(info.out, P("town.area-copy") + ": 3 rooms, 1 zone\nno reading problems\n");
}

// A stray line before the first record is reported with its file's name but is not fatal: the room
// after it is still read and written, and the exit status stays ExitOk.
TEST_F(CliFiles, ReadingMessagesPassThroughNamingTheirFile)
{
    WriteAll(P("stray.wld"), std::string("\nxyz\n") + OneRoom);
    CliRun r = Cli({"convert", P("stray.wld"), "-o", P("out.wld")});
    ASSERT_EQ(r.rc, Quorvane::ExitOk);
    EXPECT_EQ(r.err, P("stray.wld") + ": Error: xyz\n");
    EXPECT_EQ(CliTest::ReadAll(P("out.wld")), OneRoom);

    // info: counts first, then the problems with their file.
    WriteAll(P("good.zon"), OneZone);
    // info puts the problems on standard output after the counts and a total across both inputs,
    // leaving standard error empty.
    r = Cli({"info", P("good.zon"), P("stray.wld")});
    ASSERT_EQ(r.rc, Quorvane::ExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, P("good.zon") + ": 1 zone\n" + P("stray.wld") + ": 1 room\ntotal: 1 room, 1 zone\n" +
                         "reading problems (1):\n" + P("stray.wld") + ": Error: xyz\n");
}

TEST_F(CliFiles, CrLfInputIsWrittenWithLineFeeds)
{
    std::string crlf;
    // Puts a '\r' before each '\n', turning every line ending into CRLF.
    for (char c : std::string(TwoRooms)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    WriteAll(P("dos.wld"), crlf);
    const CliRun r = Cli({"convert", P("dos.wld"), "-o", P("unix.wld")});
    ASSERT_EQ(r.rc, Quorvane::ExitOk);
    // The output must equal the original LF text byte for byte.
    EXPECT_EQ(CliTest::ReadAll(P("unix.wld")), TwoRooms);
}

TEST_F(CliFiles, FailedWriteExitsOneAndKeepsTheOldFile)
{
    WriteAll(P("rooms.wld"), TwoRooms);
    const std::string old = "old contents\n";

    // The target is a directory: the finished temporary file cannot be renamed over it.
    fs::create_directories(P("taken.are"));
    CliRun r = Cli({"convert", P("rooms.wld"), "-o", P("taken.are")});
    EXPECT_EQ(r.rc, Quorvane::ExitFileError);
    // The step that failed and the system's reason follow the file's name.
    EXPECT_THAT(r.err, StartsWith("quorvane-cli convert: cannot write '" + P("taken.are") + "' (cannot replace " +
                                  P("taken.are") + ": "));
    // The directory that blocked the rename is still there.
    EXPECT_TRUE(fs::is_directory(P("taken.are")));

    // No such directory.
    r = Cli({"convert", P("rooms.wld"), "-o", P("nowhere/out.are")});
    EXPECT_EQ(r.rc, Quorvane::ExitFileError);
    EXPECT_THAT(r.err, HasSubstr("cannot write '" + P("nowhere/out.are") + "'"));

    // The temporary file cannot be created beside an existing target (its name is taken by a
    // directory), which works even where permissions do not stop the superuser.
    WriteAll(P("kept.are"), old);
    // TemporarySavePath gives the name of the temporary file written beside the target. A
    // directory in its place stops that file from being created, so the save fails before the
    // target is touched.
    fs::create_directories(Diku::TemporarySavePath(P("kept.are")));
    r = Cli({"convert", P("rooms.wld"), "-o", P("kept.are")});
    EXPECT_EQ(r.rc, Quorvane::ExitFileError);
    // The earlier contents survive the failed save.
    EXPECT_EQ(CliTest::ReadAll(P("kept.are")), old);

#if !defined(_WIN32)
    // The disk fills up while the new text is written. A file-size limit of zero makes every write
    // fail with EFBIG for any user, the superuser included, where a locked folder would not.
    WriteAll(P("full.wld"), old);
    // Standard error goes to a pipe, which the limit does not touch.
    const std::string command = "sh -c \"trap '' XFSZ; ulimit -f 0; exec '" + std::string(QUORVANE_CLI) +
                                "' convert '" + P("rooms.wld") + "' -o '" + P("full.wld") + "'\" 2>&1";
    // The real program runs under a shell. trap '' XFSZ ignores the file-size signal so the write
    // fails with EFBIG instead of killing the process. ulimit -f 0 sets the limit, and 2>&1 sends
    // standard error into the pipe, which fgets reads until end of file.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        err += buffer;
    // pclose returns the child's wait status; WIFEXITED rules out death by a signal before the
    // exit code is compared.
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), Quorvane::ExitFileError);
    EXPECT_EQ(err, "quorvane-cli convert: cannot write '" + P("full.wld") + "' (cannot write " + P("full.wld") +
                       ": File too large)\n");
    // The failed write went to the temporary file, so the target still holds its old text.
    EXPECT_EQ(CliTest::ReadAll(P("full.wld")), old);
#endif
}

TEST_F(CliFiles, ExampleAreaReadsCleanlyAndRoundTrips)
{
    // The example reads without problems and every kind has at least one record.
    const CliRun info = Cli({"info", Example + ".are"});
    ASSERT_EQ(info.rc, Quorvane::ExitOk);
    EXPECT_EQ(info.out, Example + ".are: 6 rooms, 1 mobile, 2 objects, 1 shop, 1 zone\nno reading problems\n");

    const CliRun r = Cli({"convert", Example + ".are", "-o", P("again.are")});
    ASSERT_EQ(r.rc, Quorvane::ExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(CliTest::ReadAll(P("again.are")), CliTest::ReadAll(Example + ".are"));

    // The stand-alone files are what convert makes of the area, and they read cleanly too.
    std::vector<std::string> parts;
    // Each extension selects one record kind; the result must match the shipped stand-alone file
    // of that kind, and that file must itself read cleanly.
    for (const char* ext : {".wld", ".mob", ".obj", ".shp", ".zon"}) {
        SCOPED_TRACE(ext);
        const std::string out = P(std::string("part") + ext);
        ASSERT_EQ(Cli({"convert", Example + ".are", "-o", out}).rc, Quorvane::ExitOk);
        EXPECT_EQ(CliTest::ReadAll(out), CliTest::ReadAll(Example + ext));
        const CliRun part = Cli({"info", Example + ext});
        EXPECT_THAT(part.out, HasSubstr("no reading problems"));
        parts.push_back(Example + ext);
    }
    // Together they give the area back, less the map positions.
    Quorvane::Args args = {"convert"};
    args.insert(args.end(), parts.begin(), parts.end());
    args.insert(args.end(), {"-o", P("joined.are")});
    ASSERT_EQ(Cli(args).rc, Quorvane::ExitOk);
    Quorvane::World joined, original;
    std::string failed;
    ASSERT_TRUE(Quorvane::LoadWorld({P("joined.are")}, joined, failed));
    ASSERT_TRUE(Quorvane::LoadWorld({Example + ".are"}, original, failed));
    EXPECT_EQ(Quorvane::CountRecords(joined.area), Quorvane::CountRecords(original.area));
    // Stand-alone files carry no map positions, so the original's layouts are zeroed before its
    // written text is compared with the joined area's.
    for (int i = 0; i < original.area.rooms.Count(); ++i)
        original.area.rooms.Get(i)->SetLayout(0, 0, 0, 0, 0);
    std::ostringstream a, b;
    joined.area.WriteArea(a);
    original.area.WriteArea(b);
    EXPECT_EQ(a.str(), b.str());
}

// The exit codes must survive a real process and the shell: 2 for a usage error, 0 for success, 1
// for an unreadable file.
TEST(CliProgram, ExitStatusReachesTheShell)
{
#if defined(_WIN32)
    // The command interpreter hands back the program's exit code as it is.
    const auto exitCode = [](int status) { return status; };
    const std::string quiet = " >NUL 2>&1";
#else
    // On POSIX, system() returns a wait status; it is decoded here, with -1 if the program ended
    // by a signal.
    const auto exitCode = [](int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; };
    const std::string quiet = " >/dev/null 2>&1";
#endif
    const std::string cli = QUORVANE_CLI;
    EXPECT_EQ(exitCode(std::system((cli + " convert" + quiet).c_str())), 2);
    EXPECT_EQ(exitCode(std::system((cli + " info \"" + Example + ".are\"" + quiet).c_str())), 0);
    EXPECT_EQ(exitCode(std::system((cli + " info /nonexistent/x.are" + quiet).c_str())), 1);
}

} // namespace
