/*
 * Tests of the "sim" command, run either in process through RunCommand with string streams or as a
 * separate program through the shell. Sim puts "sim" before the given arguments, supplies the
 * input text as standard input and returns the exit code with the captured output and error text.
 * Most expectations come from fixtures in the sim folder or are written out inline. The cases
 * cover echoed transcripts, prompts, lookups across files, bad command lines that must not end the
 * loop, refused arguments, load diagnostics, CR LF handling by LineFeedWriter and deletion.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "CliTestSupport.h"
#include "cli/Cli.h"
#include "cli/ConsoleOutput.h"

namespace {

// QUORVANE_FIXTURES is a macro given at build time; the trailing slash lets fixture names be
// appended directly.
const std::string Fixtures = std::string(QUORVANE_FIXTURES) + "/sim/";
const std::string Keep = Fixtures + "keep.are";
const std::string Annex = Fixtures + "annex.wld";

// Binary mode keeps line endings as stored. A file that cannot be opened gives empty text, so
// callers that need content check for emptiness first.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Result {
    int rc;
    std::string out;
    std::string err;
};

// Runs the command with input as its whole standard input; output and error stay apart so each can
// be checked alone.
Result Sim(const std::vector<std::string>& args, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out, err;
    Quorvane::CliStreams io{in, out, err};
    // RunCommand takes the command name as its first word, not a program path.
    std::vector<std::string> argv{"sim"};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = Quorvane::RunCommand(argv, io);
    return {rc, out.str(), err.str()};
}

TEST(SimCommandTest, EchoedWalkMatchesTheTranscript)
{
    const std::string expected = ReadFile(Fixtures + "walk.expected");
    // Guards against a missing fixture, which would otherwise match an equally empty output.
    ASSERT_FALSE(expected.empty());
    const Result r = Sim({"--echo", Keep, Annex}, ReadFile(Fixtures + "walk.txt"));
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST(SimCommandTest, TheProgramReadsStandardInputToItsEnd)
{
    // The process id in the folder name keeps concurrent test runs from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("quorvane-sim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "walk.out").string();
    // Every path is quoted so that spaces in the build or temp folders survive the shell.
    std::string command = std::string("\"") + QUORVANE_CLI + "\" sim --echo \"" + Keep + "\" \"" + Annex +
                          "\" < \"" + Fixtures + "walk.txt\" > \"" + out + "\"";
#if defined(_WIN32)
    // cmd.exe drops the first and the last quote of a command line holding more than two.
    command = "\"" + command + "\"";
#endif
    // Zero means the shell ran and the program exited with code 0.
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0);
    std::string transcript = ReadFile(out);
#if defined(_WIN32)
    // Standard output is text there: each line ends in CR LF, and only there may a CR stand.
    for (std::size_t at; (at = transcript.find("\r\n")) != std::string::npos;)
        transcript.erase(at, 1);
#endif
    // The separate process must produce the same transcript as the in-process run checked by the
    // echo test above.
    EXPECT_EQ(transcript, ReadFile(Fixtures + "walk.expected"));
    std::filesystem::remove_all(dir);
}

TEST(SimCommandTest, WithoutEchoTheAnswerFollowsThePrompt)
{
    // The CR before LF on the first line must not become part of "goto 200". The prompt shows the
    // current room, 0 before any goto. With only the annex open, the east exit to 100 has no
    // target room.
    const Result r = Sim({Annex}, "goto 200\r\nexits\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out,
              "0> #200 The Annex\nInside: NONE\n  A bare annex room.\nExits:  east\nContents:  Empty\n"
              "200> Exits:\neast  -- >>NONEXISTANT<< (100) <>\n200> \n");
    // Empty input still prints one prompt, then the loop ends at end of input.
    EXPECT_EQ(Sim({Annex}, "").out, "0> \n");
}

TEST(SimCommandTest, AStandAloneRoomFileHasNoArea)
{
    // With the keep file also open, walking east from 200 reaches room 100 of the other file.
    const Result r = Sim({Annex, Keep}, "goto 200\nacheck\ne\n");
    // Its rooms are all acheck has to look at; the annex has no findings.
    EXPECT_NE(r.out.find("200> Checking Rooms:\n200> "), std::string::npos);
    // Rooms of other open files are reachable.
    EXPECT_NE(r.out.find("200> #100 The Gate House\n"), std::string::npos);
}

TEST(SimCommandTest, NoCommandLineStopsTheSimulator)
{
    // A line of 70000 characters checks that overlong input is reported as an unknown command
    // rather than ending the loop.
    const std::string longLine(70000, 'q');
    // Each line must give a message and a fresh prompt. 99999999999 is expected to clamp to
    // 2147483647, and "-" to read as 0. dig needs a current room. The second dig makes room 103,
    // and dig n makes 104. In the last delete, the repeated 100 is already gone, and deleting the
    // current room sets it to 0.
    const std::string input = "\"unterminated\n"
                              "\"\"\n"
                              "\"\" x\n" +
                              longLine + "\n"
                              "goto 99999999999\n"
                              "goto -\n"
                              "dig n/s \"Void\"\n"
                              "delete\n"
                              "zload 10\n"
                              "zload 10\n"
                              "zload -1\n"
                              "goto 100\n"
                              "dig n/s \"" +
                              longLine + "\"\n"
                              "dig x \"\"\n"
                              "dig n \"\"\n"
                              "look \"\"\n"
                              "exits\n"
                              "acheck verbose\n"
                              "delete 100 101 102 100\n"
                              "exits\n"
                              "n\n";
    const Result r = Sim({"--echo", Keep}, input);
    EXPECT_EQ(r.rc, 0);
    const std::string& out = r.out;
    EXPECT_NE(out.find("0> \"unterminated\nUnterminated string\n0> "), std::string::npos);
    EXPECT_NE(out.find("0> \"\"\nAmbiguous Command: n , e, s, w"), std::string::npos);
    EXPECT_NE(out.find("Unknown command: qqqq"), std::string::npos);
    EXPECT_NE(out.find("0> goto 99999999999\n2147483647: No Such Room\n"), std::string::npos);
    EXPECT_NE(out.find("0> goto -\n0: No Such Room\n"), std::string::npos);
    EXPECT_NE(out.find("0> dig n/s \"Void\"\nYou ain't nowhere yet!\n"), std::string::npos);
    EXPECT_NE(out.find("0> zload -1\nCan't find zone\n"), std::string::npos);
    EXPECT_NE(out.find("Room 103 created\n"), std::string::npos);
    EXPECT_NE(out.find("100> dig x \"\"\n100> "), std::string::npos);
    EXPECT_NE(out.find("Room 104 created\n"), std::string::npos);
    EXPECT_NE(out.find("100> look \"\"\nCan't find  in The Gate House\n"), std::string::npos);
    EXPECT_NE(out.find("Checking Shops:\n"), std::string::npos);
    EXPECT_NE(out.find("current room 100 deleted!\nroom 100 deleted\nroom 101 deleted\nroom 102 deleted\n"
                       "room 100 doesn't exist\n0> exits\nYou ain't nowhere yet!\n0> n\nYou ain't nowhere yet!\n0> \n"),
              std::string::npos);
}

TEST(SimCommandTest, ArgumentAndFileErrors)
{
    // Usage errors exit with 2 and file errors with 1; a folder path counts as a file that cannot
    // be opened.
    CliTest::ExpectRefusals({
        {{"sim"}, 2, "no input files"},
        {{"sim", "--echo"}, 2, "no input files"},
        {{"sim", "--loud", Keep}, 2, "unknown option '--loud'"},
        {{"sim", Keep, Fixtures + "missing.are"}, 1, "cannot open '" + Fixtures + "missing.are'"},
        {{"sim", Fixtures}, 1, "cannot open '"},
    });
}

TEST(SimCommandTest, ReadingProblemsGoToStandardErrorWithTheFileName)
{
    const auto dir = std::filesystem::temp_directory_path() / ("quorvane-simerr-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "broken.wld").string();
    // The stray "xyz" line before the first record must be reported under the file's path, and
    // room 300 must still load.
    std::ofstream(path) << "xyz\n#300\nBroken~\n~\n0 0 0\nS\n$~\n";
    const Result r = Sim({path}, "goto 300\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_NE(r.err.find(path + ": Error: xyz"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("#300 Broken\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(SimCommandTest, OnlyCarriageReturnLineFeedPairsBecomeLineFeeds)
{
    std::ostringstream out;
    Quorvane::LineFeedWriter writer(out);
    // Pieces split CR from LF across writes. "a\r" then "\nb\r" gives "a\n"; the CR before "c"
    // stays. In "c\r\r\n" only the last pair becomes LF. Flush writes the final held CR unchanged.
    for (const char* piece : {"a\r", "\nb\r", "c\r\r\n", "\r"})
        writer.Write(piece);
    writer.Flush();
    EXPECT_EQ(out.str(), "a\nb\rc\r\n\r");
}

} // namespace

TEST(SimCommandTest, DeleteTakesOnlyARoomNumberAndAloneTheCurrentRoom)
{
    // "room" and "xyz" are rejected as room numbers. A bare delete removes the current room and
    // drops the prompt to 0.
    const Result r = Sim({Keep}, "delete room\ndelete xyz\ngoto 100\ndelete\nlook\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_NE(r.out.find("0> room: not a room number\n0> xyz: not a room number\n0> "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("100> current room 100 deleted!\nroom 100 deleted\n0> You ain't nowhere yet!\n"),
              std::string::npos)
        << r.out;
}
