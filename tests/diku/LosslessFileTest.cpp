// Saving keeps what the builder wrote: untouched records go out as they were read, byte for byte,
// and a change rewrites the changed record alone.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Diku/Diku.h"
#include "TestSupport.h"

namespace {

using namespace Diku;
using DikuTest::ReadBytes;

// Joins the fixture directory given by QUORVANE_FIXTURES with a relative name.
std::string LosslessFixture(const std::string& name)
{
    return std::string(QUORVANE_FIXTURES) + "/" + name;
}

// Puts a CR before every LF: "a\nb\n" becomes "a\r\nb\r\n".
std::string ToCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Splits on LF only, so in CR LF text each line keeps its CR, and the comparisons below see it.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A world file opened as the editor opens it: an area, or the record file its extension names.
class Opened {
public:
    // ".wld", ".mob", ".obj", ".shp" and ".zon" load into the matching record file. Any other
    // extension leaves file null and loads the whole area. Diagnostics raised while loading are
    // kept in problems.
    Opened(const std::string& name, const std::string& bytes)
    {
        const std::string ext = name.substr(name.rfind('.'));
        if (ext == ".wld") file = &area.rooms;
        else if (ext == ".mob") file = &area.mobiles;
        else if (ext == ".obj") file = &area.objects;
        else if (ext == ".shp") file = &area.shops;
        else if (ext == ".zon") file = &area.zones;
        DiagnosticCapture capture;
        file ? file->LoadBytes(bytes) : area.LoadBytes(bytes);
        problems = capture.Text();
    }
    std::string Saved() const
    {
        std::ostringstream out;
        // Saves through the same route used for loading.
        file ? file->WriteFile(out) : area.WriteArea(out);
        return out.str();
    }
    // The record file a test changes: the stand-alone one, or the area's first that holds records.
    DikuFileBase& Records()
    {
        if (file)
            return *file;
        // Tries rooms, mobiles, objects, zones, then shops; if all are empty it falls back to
        // rooms.
        for (DikuFileBase* f : {static_cast<DikuFileBase*>(&area.rooms), static_cast<DikuFileBase*>(&area.mobiles),
                                static_cast<DikuFileBase*>(&area.objects), static_cast<DikuFileBase*>(&area.zones),
                                static_cast<DikuFileBase*>(&area.shops)})
            if (f->Count() > 0)
                return *f;
        return area.rooms;
    }
    bool CrLf() const { return file ? file->crlf : area.rooms.crlf; }

    AreFile area;
    DikuFileBase* file = nullptr;
    std::string problems;
};

struct Case {
    std::string fixture;
    bool crlf;
};

// Shown by gtest when naming a failing parameter.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.fixture << (c.crlf ? " with CR LF" : "");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    // "records/small.wld" with CR LF becomes "small_wld_crlf"; dots are replaced because test
    // names allow only letters, digits and underscores.
    std::string n = info.param.fixture.substr(info.param.fixture.rfind('/') + 1);
    for (char& c : n)
        if (c == '.')
            c = '_';
    return n + (info.param.crlf ? "_crlf" : "_lf");
}

class LosslessFixtures : public ::testing::TestWithParam<Case> {
protected:
    std::string Original() const
    {
        const std::string bytes = ReadBytes(LosslessFixture(GetParam().fixture));
        // The CR LF variant is made from the LF fixture on disk.
        return GetParam().crlf ? ToCrLf(bytes) : bytes;
    }
};

TEST_P(LosslessFixtures, UntouchedFileComesBackByteForByte)
{
    const std::string original = Original();
    ASSERT_FALSE(original.empty());
    Opened opened(GetParam().fixture, original);
    EXPECT_GT(opened.Records().Count(), 0);
    // Loading and saving with no change must reproduce every byte, line endings included.
    EXPECT_EQ(opened.Saved(), original);
}

TEST_P(LosslessFixtures, ChangingOneRecordRewritesThatRecordsChangedLineAlone)
{
    const std::string original = Original();
    Opened opened(GetParam().fixture, original);
    DikuFileBase& records = opened.Records();
    ASSERT_GT(records.Count(), 0);
    // Takes the middle record, for example index 2 of 5.
    DikuItem* record = records.At(records.Count() / 2);
    ASSERT_TRUE(record->HasSourceText());
    const std::string before(record->SourceText());
    record->SetName(record->GetName() + " changed");
    EXPECT_FALSE(record->WritesAsRead());

    // The name's line alone is new: every other line of the record stays as read.
    const std::string rewritten = record->SavedText(GetParam().crlf);
    // Both texts are split the same way, so equal line counts mean no line was added or lost.
    const std::vector<std::string> was = Lines(before);
    const std::vector<std::string> now = Lines(rewritten);
    ASSERT_EQ(was.size(), now.size()) << rewritten;
    int differing = 0;
    for (std::size_t i = 0; i < was.size(); ++i)
        if (was[i] != now[i]) {
            ++differing;
            EXPECT_NE(now[i].find(" changed~"), std::string::npos) << now[i];
        }
    // A shop's text holds no name.
    std::ostringstream fresh;
    // A fresh write shows whether this record kind has a name line at all. If it does, exactly one
    // line must differ; if not, none may.
    record->Write(fresh);
    EXPECT_EQ(differing, fresh.str().find(" changed~") != std::string::npos ? 1 : 0);
    std::string expected = original;
    // The expected file is the original with only this record's read text swapped for its rewrite.
    const std::size_t at = expected.find(before);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, before.size(), rewritten);
    EXPECT_EQ(opened.Saved(), expected);
}

TEST_P(LosslessFixtures, AddingARecordKeepsEveryOriginalLineInOrder)
{
    const std::string original = Original();
    Opened opened(GetParam().fixture, original);
    opened.Records().NewItem();
    const std::string saved = opened.Saved();
    const std::vector<std::string> was = Lines(original);
    const std::vector<std::string> now = Lines(saved);
    std::size_t found = 0;
    // Walks the saved lines, advancing through the original lines whenever the next one appears,
    // so each original line must turn up in the same order.
    for (const std::string& line : now)
        if (found < was.size() && line == was[found])
            ++found;
    EXPECT_EQ(found, was.size()) << "first original line missing: " << (found < was.size() ? was[found] : "");
    EXPECT_GT(now.size(), was.size());
    if (GetParam().crlf) {
        // In CR LF mode, the first LF of the output must come straight after a CR.
        EXPECT_EQ(saved.find("\n"), saved.find("\r\n") + 1) << "a line of the new record ends without CR";
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // Each fixture is run in LF and CR LF form: 10 fixtures give 20 cases.
    for (const char* f : {"records/small.wld", "records/small.mob", "records/small.obj", "records/small.shp",
                          "records/small.zon", "records/small.are", "records/damaged.are", "lossless/commented.mob",
                          "lossless/spaced.zon", "lossless/fourth.wld"})
        for (bool crlf : {false, true})
            cases.push_back({f, crlf});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LosslessFixtures, ::testing::ValuesIn(Cases()), CaseName);

TEST(LosslessFile, CommentLinesAndEndMarksAreKeptNotReported)
{
    const std::string original = ReadBytes(LosslessFixture("lossless/commented.mob"));
    Opened opened("commented.mob", original);
    // The end mark "#99999" is no record.
    ASSERT_EQ(opened.area.mobiles.Count(), 2);
    // The three comment lines produce one note and are not reported as errors.
    EXPECT_EQ(opened.problems, "Note: 3 comment lines kept as they stand\n");
    // The comment's "S" is no sound.
    EXPECT_EQ(opened.area.mobiles.Get(0)->sound, "");

    // The comment after the baker stays where it stands when the baker changes.
    opened.area.mobiles.Get(0)->SetName("baker cook");
    const std::string saved = opened.Saved();
    // After the rename, the blank line and comment still follow the baker's last line directly,
    // and everything before the baker is byte-identical.
    EXPECT_NE(saved.find("8 8 1\n\n;; the next one guards the gate\n#4201\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("#99999\n$~\n\n"), std::string::npos);
    EXPECT_EQ(saved.substr(0, saved.find("#4200")), original.substr(0, original.find("#4200")));
}

TEST(LosslessFile, FourthNumberOnExitLinesSurvivesAChange)
{
    Opened opened("fourth.wld", ReadBytes(LosslessFixture("lossless/fourth.wld")));
    EXPECT_EQ(opened.problems, "");
    Room* street = opened.area.rooms.Find(4300);
    ASSERT_NE(street, nullptr);
    ASSERT_EQ(street->exits.size(), 2u);
    EXPECT_EQ(street->exits[1].toRoom, 4302);
    // The fourth number of an exit line is kept as text in extra.
    EXPECT_EQ(street->exits[1].extra, "17");
    street->SetName("Side Lane");
    const std::string saved = opened.Saved();
    // After the rename, both exit lines are written with all four numbers.
    EXPECT_NE(saved.find("0 -1 4301 0\n"), std::string::npos);
    EXPECT_NE(saved.find("1 4310 4302 17\n"), std::string::npos);
}

TEST(LosslessFile, ZoneCommandsKeepTheirSpacingUntilTheZoneChanges)
{
    const std::string original = ReadBytes(LosslessFixture("lossless/spaced.zon"));
    Opened opened("spaced.zon", original);
    // Renaming zone 43 must leave every byte before it as read.
    Zone* side = opened.area.zones.Find(43);
    ASSERT_NE(side, nullptr);
    side->SetName("Side Lane");
    const std::string saved = opened.Saved();
    // The other zone keeps "O -5 1 999 99", the blank line and the comment exactly.
    EXPECT_EQ(saved.substr(0, saved.find("#43")), original.substr(0, original.find("#43")));
}

TEST(LosslessFile, KeptTextGoesOnlyWithAChangeThatReachesTheRecordText)
{
    Opened opened("small.are", ReadBytes(DikuTest::Fixture("small.are")));
    Room* room = opened.area.rooms.Get(0);
    ASSERT_TRUE(room->HasSourceText());
    // A map position lives in the layout section: the room's own text stays.
    room->SetLayout(1, 10, 20, 10, 20);
    // A layout change touches the layout section, not the record's text, so the record is still
    // written as read.
    EXPECT_TRUE(room->WritesAsRead());
    const std::string saved = opened.Saved();
    EXPECT_NE(saved.find(room->SourceText()), std::string::npos);

    // Undoing a change reverts the field and hands the text back; the record is then written as
    // read again.
    const std::string kept(room->SourceText());
    const std::string name = room->GetName();
    // Restoring the name alone does not restore the text; SetSourceText hands the kept text back
    // so the record writes as read again.
    room->SetName("Elsewhere");
    EXPECT_FALSE(room->WritesAsRead());
    room->SetName(name);
    room->SetSourceText(kept);
    EXPECT_TRUE(room->WritesAsRead());
    EXPECT_NE(opened.Saved().find(kept), std::string::npos);

    // A copy is a new record: it is written by its writer.
    Room copy(*room);
    // The copy constructor takes the fields but not the read text.
    EXPECT_FALSE(copy.HasSourceText());
}

// A record's read text is a view into its file's bytes; a record taken out of the file (an undo
// step, the clipboard) keeps those bytes alive after the file is gone, and writes them unchanged.
TEST(LosslessFile, ARecordTakenOutKeepsItsTextAfterItsFileIsGone)
{
    // The same records are tried with LF and with CR LF endings.
    const std::string lf = "#10\nA~\n~\n1 0 0\nS\n#20\nB~\n~\n1 0 0\nS\n$~\n";
    for (const std::string& original : {lf, ToCrLf(lf)}) {
        SCOPED_TRACE(original.size() == lf.size() ? "LF" : "CR LF");
        // The second record's read text runs from "#20" up to the end mark, its final line ending
        // included.
        const std::string second = original.substr(original.find("#20"), original.find("$~") - original.find("#20"));
        auto opened = std::make_unique<Opened>("x.wld", original);
        std::unique_ptr<DikuItem> taken = opened->area.rooms.Remove(opened->area.rooms.Get(1));
        ASSERT_TRUE(taken);
        // Destroying the opened file frees its bytes; the taken record must still hold and write
        // its own text.
        opened.reset();
        ASSERT_TRUE(taken->HasSourceText());
        EXPECT_EQ(std::string(taken->SourceText()), second);
        std::ostringstream out;
        taken->WriteKept(out, false);
        EXPECT_EQ(out.str(), second);
    }
}

TEST(LosslessFile, RecordsOutOfOrderStayWhereTheyStood)
{
    const std::string original = "#20\nB~\n~\n1 0 0\nS\n#10\nA~\n~\n1 0 0\nS\n$~\n";
    Opened opened("x.wld", original);
    // In memory the records sort to 10 then 20, yet saving keeps the order in which they were
    // read.
    ASSERT_EQ(opened.area.rooms.Get(0)->GetVnum(), 10);
    EXPECT_EQ(opened.Saved(), original);
    // A record whose number changed goes where its number puts it.
    opened.area.rooms.Find(20)->SetVnum(5);
    // The renumbered record is rewritten and goes first, because 5 sorts before 10.
    EXPECT_EQ(opened.Saved(), "#5\nB~\n~\n1 0 0\nS\n#10\nA~\n~\n1 0 0\nS\n$~\n");
}

TEST(LosslessFile, BinaryFileIsForeignAndComesBackWhole)
{
    std::string bytes;
    // Fills 4096 bytes that do not read as records.
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 37 + 11) % 256);
    Opened opened("x.wld", bytes);
    EXPECT_EQ(opened.area.rooms.Count(), 0);
    EXPECT_TRUE(opened.area.rooms.ForeignContent());
    EXPECT_EQ(opened.Saved(), bytes);

    Opened area("x.are", bytes);
    EXPECT_TRUE(area.area.ForeignContent());
    EXPECT_EQ(area.Saved(), bytes);
}

TEST(LosslessFile, EmptyAndEndMarkOnlyFilesAreNotForeign)
{
    // Empty text, blank lines, a comment and end marks give no records, are not foreign, and save
    // back unchanged.
    for (const std::string text : {"", "$~\n", "\n\n", ";; nothing yet\n$~\n", "#99999\n$~\n"}) {
        Opened opened("x.mob", text);
        EXPECT_FALSE(opened.area.mobiles.ForeignContent()) << text;
        EXPECT_EQ(opened.area.mobiles.Count(), 0) << text;
        EXPECT_EQ(opened.Saved(), text);
    }
}

TEST(LosslessFile, NewFileEndsWithTheEndMark)
{
    DikuFile<Room> rooms;
    rooms.NewItem();
    std::ostringstream out;
    rooms.WriteFile(out);
    // The last three characters must be the end mark "$~" and its newline.
    EXPECT_EQ(out.str().substr(out.str().size() - 3), "$~\n");
}

} // namespace

namespace {

TEST(LosslessArea, SectionsComeBackInTheirOrderWithTheirOwnRecords)
{
    const std::string room1 = "#1\nA~\n~\n1 0 0\nS\n";
    const std::string room2 = "#2\nB~\n~\n1 0 0\nS\n";
    // Sections come in an unusual order: a leading blank line, two #ROOMS sections around a #ZONE,
    // a #LAYOUT, then #EOF followed by trailing words.
    const std::string original = "\n#ROOMS\n" + room2 + "\n#ZONE\n#1\nZ~\n2 15 2\nS\n#ROOMS\n" + room1 +
                                 "#LAYOUT\n1 0 0 0 0 0\n2 0 0 0 0 0\n~\n#EOF\ntrailing words\n";
    Opened opened("x.are", original);
    EXPECT_EQ(opened.area.rooms.Count(), 2);
    EXPECT_EQ(opened.Saved(), original);

    // A changed map position rewrites the layout lines alone.
    opened.area.rooms.Find(2)->SetLayout(0, 5, 10, 5, 10);
    // With arguments 0, 5, 10, 5, 10, room 2's 11-character layout line becomes "2 0 5 5 10 10",
    // and nothing else in the file changes.
    std::string expected = original;
    expected.replace(expected.find("2 0 0 0 0 0"), 11, "2 0 5 5 10 10");
    EXPECT_EQ(opened.Saved(), expected);
}

} // namespace
