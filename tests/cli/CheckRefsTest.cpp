// check --refs: each rule group on a fixture of its own, with the findings expected at their lines.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

#include "cli/Cli.h"

namespace {

// The trailing slash matters: Brief strips exactly this prefix from printed paths.
const std::string Refs = std::string(QUORVANE_FIXTURES) + "/refs/";

struct Result {
    int rc;
    std::string out;
    std::string err;
};

// Takes the arguments by value so "check" can be put in front without changing the caller's
// vector; callers add "--refs" themselves.
Result CheckRefs(std::vector<std::string> args)
{
    std::istringstream in;
    std::ostringstream out, err;
    Quorvane::CliStreams io{in, out, err};
    args.insert(args.begin(), "check");
    const int rc = Quorvane::RunCommand(args, io);
    return {rc, out.str(), err.str()};
}

// "file:line: severity [rule]" of every printed finding, with the fixture folder taken off, so that
// a table can state them briefly; the messages are checked where they matter.
std::vector<std::string> Brief(const std::string& out)
{
    std::vector<std::string> brief;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Only paths under the fixture folder are shortened; any other path stays whole.
        if (line.rfind(Refs, 0) == 0)
            line.erase(0, Refs.size());
        // The search starts past the first colon, skipping the one between file and line. For
        // "exits.wld:5: error: exit east ... [exit-target]" the first colon is at 9, sev is found
        // at 11, sevEnd at 18 after "error", and rule at the last " [", giving "exits.wld:5 error
        // [exit-target]".
        const std::size_t sev = line.find(": ", line.find(':') + 1);
        const std::size_t sevEnd = line.find(':', sev + 2);
        const std::size_t rule = line.rfind(" [");
        // A line missing any of the three markers is kept as "unparsed: …" so that it makes the
        // table comparison fail rather than vanish.
        if (sev == std::string::npos || sevEnd == std::string::npos || rule == std::string::npos) {
            brief.push_back("unparsed: " + line);
            continue;
        }
        brief.push_back(line.substr(0, sev) + " " + line.substr(sev + 2, sevEnd - sev - 2) + line.substr(rule));
    }
    return brief;
}

TEST(CheckRefsTest, EachRuleGroupAtItsLines)
{
    // Arguments are fixture names unless they start with "--"; findings are brief forms in the
    // order they are printed.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int rc;
        std::vector<std::string> findings;
    } cases[] = {
        {"a clean area, even with the notes asked for", {"clean.are"}, 0, {}},
        {"numbers used twice, in one file and across files", {"dup-a.wld", "dup-b.wld"}, 1,
         {"dup-a.wld:11 error [duplicate-vnum]", "dup-b.wld:1 error [duplicate-vnum]"}},
        {"exits, keys and teleports", {"exits.wld", "keys.obj"}, 1,
         {"exits.wld:5 error [exit-target]", "exits.wld:9 warning [exit-key]", "exits.wld:21 error [teleport-target]"}},
        {"zone resets", {"resets.are"}, 1,
         {"resets.are:54 warning [reset-order]", "resets.are:55 error [reset-target]",
          "resets.are:56 error [reset-target]", "resets.are:57 warning [wear-position]",
          "resets.are:58 error [reset-target]", "resets.are:59 warning [reset-order]",
          "resets.are:60 error [reset-target]", "resets.are:61 error [door-reset]",
          "resets.are:62 error [door-reset]", "resets.are:63 warning [reset-not-door]",
          "resets.are:65 error [reset-target]", "resets.are:66 error [reset-target]"}},
        {"shops", {"shops.are"}, 1,
         {"shops.are:31 error [shop-target]", "shops.are:46 error [shop-target]", "shops.are:48 error [shop-target]"}},
        {"resets short of an argument, shops without keeper or room", {"args.zon", "args.shp"}, 0,
         {"args.zon:5 warning [reset-args]", "args.zon:6 warning [reset-args]", "args.shp:23 warning [shop-unset]",
          "args.shp:25 warning [shop-unset]"}},
        {"reading problems are warnings at their lines", {"damaged.wld"}, 0,
         {"damaged.wld:9 warning [reading]", "damaged.wld:11 warning [reading]"}},
        {"notes only when asked", {"oneway.wld"}, 0, {}},
        {"exits with no way back", {"--one-way", "oneway.wld"}, 0, {"oneway.wld:5 note [one-way]"}},
        {"rooms nothing leads to", {"--unreachable", "oneway.wld"}, 0,
         {"oneway.wld:1 note [unreachable]", "oneway.wld:15 note [unreachable]"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--refs"};
        for (const std::string& a : c.args)
            args.push_back(a.rfind("--", 0) == 0 ? a : Refs + a);
        // The clean case is found by the word "clean" in its description and gets both note
        // options, so a clean area must stay silent even when notes are asked for.
        if (std::string(c.what).find("clean") != std::string::npos) {
            args.push_back("--one-way");
            args.push_back("--unreachable");
        }
        const Result r = CheckRefs(args);
        // In the table, any error gives return code 1, while warnings and notes alone give 0.
        EXPECT_EQ(r.rc, c.rc) << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(Brief(r.out), c.findings) << c.what << "\n" << r.out;
    }
}

TEST(CheckRefsTest, MessagesNameTheRecordAndTheMissingNumber)
{
    // keys.obj is passed as well, so that the exit's key number can be checked against objects.
    const Result exits = CheckRefs({"--refs", Refs + "exits.wld", Refs + "keys.obj"});
    EXPECT_NE(exits.out.find(Refs + "exits.wld:5: error: exit east of Room #200 leads to #299, which is not in the "
                                    "checked files [exit-target]\n"),
              std::string::npos)
        << exits.out;
    EXPECT_NE(exits.out.find("teleport of Room #201 leads to #298"), std::string::npos) << exits.out;
    EXPECT_NE(exits.out.find("exit west of Room #200 names key #5"), std::string::npos) << exits.out;

    const Result dup = CheckRefs({"--refs", Refs + "dup-a.wld", Refs + "dup-b.wld"});
    // A duplicate names the first definition by file and line.
    EXPECT_NE(dup.out.find("Room #101 is defined more than once; the first is at " + Refs + "dup-a.wld:6"),
              std::string::npos)
        << dup.out;

    const Result resets = CheckRefs({"--refs", Refs + "resets.are"});
    // Each fragment only has to appear somewhere in the output; their order is not checked.
    for (const char* text : {"'M' reset of Zone #4 names mobile #499", "'M' reset of Zone #4 names room #498",
                             "'P' reset of Zone #4 names container #496", "'D' reset of Zone #4 names room #495",
                             "sets the door south of Room #400, which has no exit that way",
                             "sets the door north of Room #400, which is no door",
                             "'G' reset of Zone #4 comes before any mobile is loaded"})
        EXPECT_NE(resets.out.find(text), std::string::npos) << text << "\n" << resets.out;

    const Result damaged = CheckRefs({"--refs", Refs + "damaged.wld"});
    EXPECT_NE(damaged.out.find("damaged.wld:9: warning: Room #600: Unknown optional arg 'X' [reading]"),
              std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.out.find("damaged.wld:11: warning: Error: stray text between rooms [reading]"), std::string::npos)
        << damaged.out;
    // The damaged file's reading problems appear as findings, not on standard error.
    EXPECT_EQ(damaged.err.find("Unknown optional arg"), std::string::npos) << "reading problems go to the findings";
}

TEST(CheckRefsTest, KindsNoFileHoldsAreNotChecked)
{
    // Exits into rooms of other files would all be reported; keys cannot be, with no object file.
    const Result r = CheckRefs({"--refs", Refs + "exits.wld"});
    EXPECT_EQ(Brief(r.out), (std::vector<std::string>{"exits.wld:5 error [exit-target]",
                                                      "exits.wld:21 error [teleport-target]"}));
    EXPECT_NE(r.err.find("no objects in the checked files"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 errors, 0 warnings in 1 file"), std::string::npos) << r.err;
}

// A minimal JSON reader: enough to prove the output parses and to read its members back.
class Json {
public:
    // Keeps a reference to the text, so the string must outlive the reader; at its one use the
    // temporary reader and json.out both live through the full expression.
    explicit Json(const std::string& t) : text(t) {}
    // Parses a top-level array of flat objects, appending each to out; "[]" is accepted, and
    // success also requires that nothing but whitespace follows. On failure out may already hold
    // some objects.
    bool Array(std::vector<std::map<std::string, std::string>>& out)
    {
        Blank();
        if (!Take('['))
            return false;
        Blank();
        if (Take(']'))
            return End();
        do {
            std::map<std::string, std::string> object;
            if (!Object(object))
                return false;
            out.push_back(object);
            Blank();
        } while (Take(','));
        return Take(']') && End();
    }

private:
    // True only when nothing but whitespace is left.
    bool End()
    {
        Blank();
        return pos == text.size();
    }
    // Needs at least one member, since "{}" fails at String; a repeated key keeps its last value.
    bool Object(std::map<std::string, std::string>& out)
    {
        Blank();
        if (!Take('{'))
            return false;
        do {
            Blank();
            std::string key, value;
            if (!String(key))
                return false;
            Blank();
            if (!Take(':'))
                return false;
            Blank();
            if (!Value(value))
                return false;
            out[key] = value;
            Blank();
        } while (Take(','));
        return Take('}');
    }
    // Strings are decoded; anything else must be a bare run of letters, digits and '-', which
    // covers integers, true, false and null. A decimal point or a nested value leaves text that
    // makes the enclosing object fail.
    bool Value(std::string& out)
    {
        if (pos < text.size() && text[pos] == '"')
            return String(out);
        const std::size_t start = pos;
        while (pos < text.size() && (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '-'))
            ++pos;
        out = text.substr(start, pos - start);
        return !out.empty();
    }
    bool String(std::string& out)
    {
        if (!Take('"'))
            return false;
        while (pos < text.size() && text[pos] != '"') {
            if (text[pos] == '\\') {
                if (++pos >= text.size())
                    return false;
                const char e = text[pos];
                if (e == 'u') {
                    // With pos on 'u', four more characters plus one after them must exist; pos +=
                    // 5 skips 'u' and four digits without checking them, and the whole escape
                    // becomes '?'.
                    if (pos + 4 >= text.size())
                        return false;
                    out += '?';
                    pos += 5;
                    continue;
                }
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                ++pos;
            } else {
                if (static_cast<unsigned char>(text[pos]) < 0x20)
                    return false;
                out += text[pos++];
            }
        }
        return Take('"');
    }
    bool Take(char c)
    {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    void Blank()
    {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    // A reference, not a copy; see the constructor.
    const std::string& text;
    std::size_t pos = 0;
};

TEST(CheckRefsTest, JsonHoldsTheSameFindings)
{
    const Result text = CheckRefs({"--refs", Refs + "resets.are", Refs + "damaged.wld"});
    const Result json = CheckRefs({"--refs", "--format", "json", Refs + "resets.are", Refs + "damaged.wld"});
    EXPECT_EQ(json.rc, text.rc);
    std::vector<std::map<std::string, std::string>> findings;
    ASSERT_TRUE(Json(json.out).Array(findings)) << json.out;
    // There must be one JSON object for each finding line in the text output, with the same files
    // given to both runs.
    ASSERT_EQ(findings.size(), Brief(text.out).size());
    const auto& first = findings.front();
    // The JSON keeps the full path, and line and vnum come back as the bare number text.
    EXPECT_EQ(first.at("file"), Refs + "resets.are");
    EXPECT_EQ(first.at("line"), "54");
    EXPECT_EQ(first.at("severity"), "warning");
    EXPECT_EQ(first.at("rule"), "reset-order");
    EXPECT_EQ(first.at("kind"), "zone");
    EXPECT_EQ(first.at("vnum"), "4");
    EXPECT_EQ(first.at("message"), "'G' reset of Zone #4 comes before any mobile is loaded");
    // A stray line after a record counts as that record's, where a builder would look for it.
    const auto& stray = findings.back();
    EXPECT_EQ(stray.at("rule"), "reading");
    EXPECT_EQ(stray.at("line"), "11");
    EXPECT_EQ(stray.at("kind"), "room");
    EXPECT_EQ(stray.at("vnum"), "600");

    // The "--format=json" spelling is accepted too; with no findings the output is an empty array
    // followed by a newline.
    const Result clean = CheckRefs({"--refs", "--format=json", Refs + "clean.are"});
    EXPECT_EQ(clean.rc, 0);
    EXPECT_EQ(clean.out, "[]\n");
}

TEST(CheckRefsTest, UsageAndFileErrors)
{
    // Unlike plain check, where a file that cannot be opened returns 1, every refusal here,
    // unopenable files included, returns 2.
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* message;
    } cases[] = {
        {{"--refs"}, 2, "no world file"},
        {{"--refs", "--format", "xml", Refs + "clean.are"}, 2, "unknown format 'xml'"},
        {{"--refs", "--format"}, 2, "'--format' needs"},
        {{"--refs", "--verbose", Refs + "clean.are"}, 2, "'--verbose'"},
        {{"--one-way", Refs + "clean.are"}, 2, "go with '--refs'"},
        {{"--refs", Refs + "clean.are", Refs + "clean.are"}, 2, "named more than once"},
        {{"--refs", Refs + "missing.wld"}, 2, "cannot open"},
        {{"--refs", Refs}, 2, "cannot open"},
    };
    for (const Case& c : cases) {
        const Result r = CheckRefs(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Nothing may reach standard output when the arguments are refused.
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
