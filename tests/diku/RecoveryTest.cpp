// Reading real files: damaged records, line-end styles, cut-off files, and stable round trips.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "TestSupport.h"

using namespace Diku;

namespace {

// Vnums lists the record numbers in the file's stored order, which the tests below expect to be
// ascending number order.
std::vector<int> Vnums(const DikuFileBase& file)
{
    std::vector<int> v;
    for (int i = 0; i < file.Count(); ++i)
        v.push_back(file.At(i)->GetVnum());
    return v;
}

// DamageCase holds the text to read, every number expected afterwards in stored order, and a text
// the captured reports must contain.
struct DamageCase {
    const char* kind;
    std::string text;
    std::vector<int> vnums;
    std::string message;
};

// CheckDamage reads the text into a fresh DikuFile<T> while capturing reports, then checks the
// record numbers and the report.
template <class T>
void CheckDamage(const DamageCase& c)
{
    DiagnosticCapture capture;
    DikuFile<T> file;
    DikuTest::ReadInto(file, c.text);
    EXPECT_EQ(Vnums(file), c.vnums) << c.kind;
    EXPECT_NE(capture.Text().find(c.message), std::string::npos) << c.kind << " got: " << capture.Text();
}

const std::string goodRoom = "#1\nA~\n~\n0 0 0\nS\n";
const std::string goodRoom3 = "#3\nC~\n~\n0 0 0\nS\n";
// "a" + obj gives an object's or mobile's four text lines: "a~", "b~", "c~" and "d~".
const std::string obj = "~\nb~\nc~\nd~\n";

} // namespace

TEST(DamagedRecords, ADamagedRecordIsReportedAndTheRecordsAfterItAreStillRead)
{
    // Each damaged record is the second of three, at line 6 (rooms, objects) or later.
    CheckDamage<Room>({"room", goodRoom + "#2\nB~\n~\n0 zero 0\nS\n" + goodRoom3 + "$~\n", {1, 2, 3},
                       "Room #2 (line 6)"});
    CheckDamage<Room>({"room exit", goodRoom + "#2\nB~\n~\n0 0 0\nD0\n~\n~\n0 0\nS\n" + goodRoom3, {1, 2, 3},
                       "Room #2 (line 13): exit line ends before its destination"});
    // An exit description without its tilde stops at the next record's head instead of swallowing it.
    CheckDamage<Room>({"room exit without tilde", goodRoom + "#2\nB~\n~\n0 0 0\nD5\nA cave mouth.\nS\n" + goodRoom3,
                       {1, 2, 3}, "Room #2 (line 6)"});
    CheckDamage<Thing>({"object", "#1\na" + obj + "13 0 0 0\n0 0 0 0\n0 0 0\n#2\na" + obj +
                                      "13 0 0 0\n0 x 0 0\n0 0 0\n#3\na" + obj + "13 0 0 0\n0 0 0 0\n0 0 0\n",
                        {1, 2, 3}, "Object #2 (line 9)"});
    CheckDamage<Mobile>({"mobile", "#1\na" + obj + "0 0 0 N\n1 20 20 1d4 1d3\n0 0\n7 7 0\n#2\na" + obj +
                                       "0 0 0 N\n1 20 20 1d4 1d3\nlots\n7 7 0\n#3\na" + obj +
                                       "0 0 0 N\n1 20 20 1d4 1d3\n0 0\n7 7 0\n",
                         {1, 2, 3}, "Mobile #2 (line 10)"});
    const std::string shopTail = "a~\nb~\nc~\nd~\ne~\nf~\ng~\n0\n0\n0\n0\n0\n8\n20\n0\n0\n";
    CheckDamage<Shop>({"shop", "#1\n0\n0\n0\n0\n0\n1\n1\n0\n0\n0\n0\n0\n" + shopTail +
                                   "#2\n0\n0\n0\n0\n0\n1\n1\n0\n0\n" + shopTail + "#3\n0\n0\n0\n0\n0\n1\n1\n0\n0\n0\n0\n0\n" +
                                   shopTail + "$~\n",
                       {1, 2, 3}, "Shop #2 (line 30)"});
    CheckDamage<Zone>({"zone", "#1\nA~\n0 30 2\nS\n#2\nB~\n0 thirty 2\nM 0 1\nS\n#3\nC~\n0 30 2\nS\n$~\n", {1, 2, 3},
                       "Zone #2 (line 5)"});
}

TEST(DamagedRecords, ANegativeHeadIsReportedWithItsLineAndReadingGoesOn)
{
    // An older editor saved a mobile numbered -5; every record after it must survive.
    const std::string mob = "a" + obj + "0 0 0 N\n1 20 20 1d4 1d3\n0 0\n8 8 0\n";
    CheckDamage<Mobile>({"mobile", "#-7\n" + mob + "#-5\n" + mob + "#3\n" + mob + "$~\n", {-7, -5, 3},
                         "Mobile #-5 (line 10): a virtual number cannot be negative"});
    // After a damaged record the reader resumes at a negative head as at any other.
    CheckDamage<Room>({"room", goodRoom + "#2\nB~\n~\n0 zero 0\nS\n#-4\nD~\n~\n0 0 0\nS\n" + goodRoom3, {-4, 1, 2, 3},
                       "Room #-4 (line 11)"});
    // A zone that lost its "S" stops at the next head even when that head is negative.
    CheckDamage<Zone>({"zone", "#1\nA~\n0 30 2\nM 0 1 2 3\n#-2\nB~\n0 30 2\nS\n$~\n", {-2, 1}, "Zone #-2 (line 5)"});
    // In an area the section after the record is still found.
    DiagnosticCapture capture;
    AreFile area;
    // The mobile numbered -5 must not hide the "#ROOMS" section head that follows it.
    TextReader in("#MOBILES\n#-5\n" + mob + "#6\n" + mob + "#ROOMS\n" + goodRoom + "$~\n");
    area.ReadArea(in);
    EXPECT_EQ(Vnums(area.mobiles), (std::vector<int>{-5, 6}));
    EXPECT_EQ(Vnums(area.rooms), (std::vector<int>{1}));
}

TEST(DamagedRecords, ADamagedRecordInAnAreaDoesNotSwallowTheNextSection)
{
    DiagnosticCapture capture;
    AreFile area;
    // Load returns 0 here even though the file holds a damaged object.
    ASSERT_EQ(area.Load(DikuTest::Fixture("damaged.are")), 0);
    EXPECT_EQ(Vnums(area.objects), (std::vector<int>{100, 101, 102}));
    ASSERT_EQ(area.rooms.Count(), 1);
    // The room section after the damaged object is read as rooms, and no section head is mistaken
    // for an unknown section.
    EXPECT_TRUE(area.rooms.Get(0)->IsPlaced());
    EXPECT_NE(capture.Text().find("Object #101 (line 11)"), std::string::npos) << capture.Text();
    EXPECT_EQ(capture.Text().find("Unknown File Section"), std::string::npos) << capture.Text();
}

TEST(DamagedRecords, AFileEndingInsideARecordKeepsWhatWasRead)
{
    DiagnosticCapture capture;
    DikuFile<Mobile> file;
    // The text ends after the long description, without its "~".
    DikuTest::ReadInto(file, "#7\nname~\nshort~\nlong\n");
    ASSERT_EQ(file.Count(), 1);
    EXPECT_EQ(file.Get(0)->GetName(), "name");
    EXPECT_NE(capture.Text().find("Mobile #7 (line 1): the file ends inside this record"), std::string::npos)
        << capture.Text();
}

// None of these texts ends with a newline, and the "object with level" and "mobile with proc"
// cases end inside their optional trailing blocks; each must read one record without a report.
TEST(DamagedRecords, RecordsEndingAtTheEndOfTheFileAreNotReportedAsDamaged)
{
    struct Case {
        const char* kind;
        std::string text;
    };
    const Case cases[] = {
        {"object", "#1\na" + obj + "13 0 0 0\n0 0 0 0\n0 0 0"},
        {"object with level", "#1\na" + obj + "13 0 0 0\n0 0 0 0\n0 0 0\nL\n5"},
        {"mobile", "#1\na" + obj + "0 0 0 N\n1 20 20 1d4 1d3\n0 0\n7 7 0"},
        {"mobile with proc", "#1\na" + obj + "0 0 0 N\n1 20 20 1d4 1d3\n0 0\n7 7 0\nP\nproc"},
        {"zone", "#1\nA~\n0 30 2\nS"},
        {"shop", "#1\n0\n0\n0\n0\n0\n1\n1\n0\n0\n0\n0\n0\na~\nb~\nc~\nd~\ne~\nf~\ng~\n0\n0\n0\n0\n0\n8\n20\n0\n0"},
        {"room", "#1\nA~\n~\n0 0 0\nS"},
    };
    for (const Case& c : cases) {
        DiagnosticCapture capture;
        AreFile area;
        const std::string kind = c.kind;
        DikuFileBase& file = kind.starts_with("object")   ? static_cast<DikuFileBase&>(area.objects)
                             : kind.starts_with("mobile") ? static_cast<DikuFileBase&>(area.mobiles)
                             : kind == "zone"             ? static_cast<DikuFileBase&>(area.zones)
                             : kind == "shop"             ? static_cast<DikuFileBase&>(area.shops)
                                                          : static_cast<DikuFileBase&>(area.rooms);
        TextReader in(c.text);
        // ReadRecords reads a bare record list, with no section heads.
        file.ReadRecords(in);
        EXPECT_EQ(file.Count(), 1) << c.kind;
        EXPECT_EQ(capture.Text(), "") << c.kind;
    }
}

TEST(LineEnds, CrLfFilesReadLikeLfFiles)
{
    DikuTest::TempDir dir;
    for (const char* name : {"small.wld", "small.mob", "small.obj", "small.shp", "small.zon", "small.are"}) {
        const std::string lf = DikuTest::ReadBytes(DikuTest::Fixture(name));
        std::string crlf;
        // A CR is put before every LF, so the CR LF file differs from the fixture only in its line
        // ends.
        for (char c : lf) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        DikuTest::WriteBytes(dir.File(std::string("crlf-") + name), crlf);
        AreFile fromLf;
        AreFile fromCrLf;
        // "small." is six characters, so substr(6) leaves the extension.
        const std::string ext = std::string(name).substr(6);
        if (ext == "are") {
            ASSERT_EQ(fromLf.Load(DikuTest::Fixture(name)), 0);
            ASSERT_EQ(fromCrLf.Load(dir.File(std::string("crlf-") + name)), 0);
        } else {
            DikuFileBase* a = ext == "wld"   ? static_cast<DikuFileBase*>(&fromLf.rooms)
                              : ext == "mob" ? static_cast<DikuFileBase*>(&fromLf.mobiles)
                              : ext == "obj" ? static_cast<DikuFileBase*>(&fromLf.objects)
                              : ext == "shp" ? static_cast<DikuFileBase*>(&fromLf.shops)
                                             : static_cast<DikuFileBase*>(&fromLf.zones);
            DikuFileBase* b = ext == "wld"   ? static_cast<DikuFileBase*>(&fromCrLf.rooms)
                              : ext == "mob" ? static_cast<DikuFileBase*>(&fromCrLf.mobiles)
                              : ext == "obj" ? static_cast<DikuFileBase*>(&fromCrLf.objects)
                              : ext == "shp" ? static_cast<DikuFileBase*>(&fromCrLf.shops)
                                             : static_cast<DikuFileBase*>(&fromCrLf.zones);
            ASSERT_EQ(a->Load(DikuTest::Fixture(name)), 0);
            ASSERT_EQ(b->Load(dir.File(std::string("crlf-") + name)), 0);
        }
        std::ostringstream x;
        std::ostringstream y;
        fromLf.WriteCanonicalArea(x);
        fromCrLf.WriteCanonicalArea(y);
        EXPECT_FALSE(x.str().empty()) << name;
        EXPECT_EQ(x.str(), y.str()) << name;
        // The canonical writing of the CR LF file contains no CR at all.
        EXPECT_EQ(y.str().find('\r'), std::string::npos) << name;
    }
}

namespace {

// Load, save, load, save: the two saves are identical and, for our canonical fixtures, equal
// to the fixture itself.
template <class T>
void CheckRoundTrip(const std::string& name)
{
    DikuTest::TempDir dir;
    DiagnosticCapture capture;
    DikuFile<T> first;
    // Load returns 0 when the file is read without a failure, and Save reports success through ok.
    ASSERT_EQ(first.Load(DikuTest::Fixture(name)), 0);
    ASSERT_TRUE(first.Save(dir.File("1")).ok);
    DikuFile<T> second;
    ASSERT_EQ(second.Load(dir.File("1")), 0);
    ASSERT_TRUE(second.Save(dir.File("2")).ok);
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("1")), DikuTest::ReadBytes(dir.File("2"))) << name;
    // The first save must match the fixture byte for byte, which only holds for fixtures already
    // in canonical form.
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("1")), DikuTest::ReadBytes(DikuTest::Fixture(name))) << name;
    // The fixtures are expected to read without any report.
    EXPECT_EQ(capture.Text(), "") << name;
}

} // namespace

TEST(RoundTrip, EveryFixtureSavesAsItWasRead)
{
    CheckRoundTrip<Room>("small.wld");
    CheckRoundTrip<Mobile>("small.mob");
    CheckRoundTrip<Thing>("small.obj");
    CheckRoundTrip<Shop>("small.shp");
    CheckRoundTrip<Zone>("small.zon");

    // The area fixture is only checked for a stable second save, not for equality with the
    // fixture.
    DikuTest::TempDir dir;
    AreFile first;
    ASSERT_EQ(first.Load(DikuTest::Fixture("small.are")), 0);
    ASSERT_TRUE(first.Save(dir.File("1.are")).ok);
    AreFile second;
    ASSERT_EQ(second.Load(dir.File("1.are")), 0);
    ASSERT_TRUE(second.Save(dir.File("2.are")).ok);
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("1.are")), DikuTest::ReadBytes(dir.File("2.are")));
}

TEST(RoundTrip, NonCanonicalInputSettlesAfterOneSave)
{
    // Blanks after tildes, a lone CR, odd spacing and a damaged record: the first save normalises,
    // the second changes nothing.
    const std::string text = "#3001\nName~  \nDesc\rwith cr\n~ \n 30   8   0 \nD0\n~\n~\n0 -1 3005\nX\nS extra\n"
                             "#3002\nB~\n~\n0 zz 0\n#3003\nC~\n~\n0 0 7\nS\n$~\n";
    DiagnosticCapture capture;
    DikuFile<Room> first;
    DikuTest::ReadInto(first, text);
    // once is the normalised text; record #3002 keeps its damaged "0 zz 0" as read.
    const std::string once = DikuTest::Written(first);
    DikuFile<Room> second;
    DikuTest::ReadInto(second, once);
    // A second read and write of the normalised text changes nothing.
    EXPECT_EQ(DikuTest::Written(second), once);
    EXPECT_EQ(Vnums(first), (std::vector<int>{3001, 3002, 3003}));
}

namespace {

// A file cut short keeps every record that ended before the cut exactly as the whole file has
// it; only the record the cut went through may differ (its number too, and then it sorts
// elsewhere).
void ExpectTheRecordsBeforeTheCut(const DikuFileBase& cut, const DikuFileBase& whole)
{
    // The whole file's records are keyed by number with their written text; emplace keeps the
    // first record for a repeated number, and a cut record counts as differing when its number is
    // missing or its text differs.
    ASSERT_LE(cut.Count(), whole.Count());
    std::map<int, std::string> texts;
    for (int i = 0; i < whole.Count(); ++i)
        texts.emplace(whole.At(i)->GetVnum(), DikuTest::Written(*whole.At(i)));
    int differing = 0;
    for (int i = 0; i < cut.Count(); ++i) {
        const auto it = texts.find(cut.At(i)->GetVnum());
        differing += it == texts.end() || it->second != DikuTest::Written(*cut.At(i));
    }
    EXPECT_LE(differing, 1);
}

// The order rooms, mobiles, objects, shops, zones is the one the own index below relies on.
std::vector<DikuFileBase*> FilesOf(AreFile& area)
{
    return {&area.rooms, &area.mobiles, &area.objects, &area.shops, &area.zones};
}

std::string WrittenArea(const AreFile& area)
{
    std::ostringstream out;
    area.WriteArea(out);
    return out.str();
}

} // namespace

TEST(HostileInput, EveryCutOfEveryFixtureReadsWhatItHoldsAndSavesStably)
{
    // Cutting a file anywhere must never crash, hang or read past the text (the sanitizer build
    // checks the last part); what was read before the cut stays, and the first save settles it.
    for (const char* name : {"small.are", "damaged.are"}) {
        SCOPED_TRACE(name);
        // The text is normalised before cutting, so each cut offset falls in the text the reader
        // actually sees.
        const std::string whole = TextReader::Normalize(DikuTest::ReadBytes(DikuTest::Fixture(name)));
        DiagnosticCapture capture;
        AreFile full;
        TextReader fullIn(whole);
        full.ReadArea(fullIn);
        // Every prefix is tried, from the empty text to the whole file.
        for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            AreFile area;
            TextReader in(whole.substr(0, cut));
            area.ReadArea(in);
            const std::vector<DikuFileBase*> cutFiles = FilesOf(area), wholeFiles = FilesOf(full);
            for (std::size_t k = 0; k < cutFiles.size(); ++k)
                ExpectTheRecordsBeforeTheCut(*cutFiles[k], *wholeFiles[k]);
            const std::string once = WrittenArea(area);
            AreFile again;
            TextReader againIn(once);
            again.ReadArea(againIn);
            // ASSERT ends the test at the first cut whose save does not settle, so a single
            // failure does not flood the output.
            ASSERT_EQ(WrittenArea(again), once);
        }
    }
    for (const char* name : {"small.wld", "small.mob", "small.obj", "small.shp", "small.zon"}) {
        SCOPED_TRACE(name);
        const std::string whole = DikuTest::ReadBytes(DikuTest::Fixture(name));
        const std::string ext = std::string(name).substr(6);
        DiagnosticCapture capture;
        AreFile full;
        const std::vector<DikuFileBase*> wholeFiles = FilesOf(full);
        // The kind the file holds, as the extension says, in the area's file order.
        const std::size_t own = ext == "wld" ? 0 : ext == "mob" ? 1 : ext == "obj" ? 2 : ext == "shp" ? 3 : 4;
        TextReader fullIn(TextReader::Normalize(whole));
        // The full read uses normalised text, while the cuts below use the raw bytes.
        wholeFiles[own]->ReadRecords(fullIn);
        ASSERT_GT(wholeFiles[own]->Count(), 0);
        for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            AreFile area;
            const std::vector<DikuFileBase*> files = FilesOf(area);
            // Read as every kind: a file opened with the wrong extension must be harmless too.
            for (DikuFileBase* f : files) {
                TextReader in(whole.substr(0, cut));
                f->ReadRecords(in);
            }
            // Only the file of the fixture's own kind is compared with the whole read; the other
            // kinds just have to survive reading.
            ExpectTheRecordsBeforeTheCut(*files[own], *wholeFiles[own]);
            std::ostringstream once;
            // Writing, reading back and writing again must give the same text for every cut.
            files[own]->WriteRecords(once);
            AreFile again;
            TextReader againIn(once.str());
            FilesOf(again)[own]->ReadRecords(againIn);
            std::ostringstream twice;
            FilesOf(again)[own]->WriteRecords(twice);
            ASSERT_EQ(twice.str(), once.str());
        }
    }
}

TEST(HostileInput, OverlongLinesAndOutOfRangeValues)
{
    DiagnosticCapture capture;
    // Each 70000-character run is placed in a name, after a direction, in a proc name and in a
    // zone comment.
    const std::string huge(70000, 'x');
    AreFile area;
    // Room #2 has sector 77 and an exit in direction 9, object #5 has type 99, and zone #9 has
    // reset mode 9, all values the named tables do not cover.
    TextReader in("#ROOMS\n#1\n" + huge + "~\n~\n0 0 0\nD0 " + huge + "\n~\n~\n0 0 0\nS\n#2\nB~\n~\n0 0 77\nD9\n~\n~\n0 0 0\nS\n"
                  "#OBJECTS\n#5\na~\nb~\nc~\nd~\n99 0 0 0\n0 0 0 0\n0 0 0\nP\n" + huge + "\n#6\na~\nb~\nc~\nd~\n13 0 0 0\n"
                  "0 0 0 0\n0 0 0\n#ZONE\n#9\nZ~\n0 0 9\n" + std::string(1, 'M') + " " + huge + "\nS\n#EOF\n");
    area.ReadArea(in);
    EXPECT_EQ(Vnums(area.rooms), (std::vector<int>{1, 2}));
    EXPECT_EQ(area.rooms.Get(0)->GetName().size(), huge.size());
    // Unknown values get the name "Unnamed" followed by the number, so they stay visible and are
    // not dropped.
    EXPECT_EQ(area.rooms.Get(1)->Describe(Look), "Exits:  Unnamed 9\r\nContents:  Empty\r\n");
    EXPECT_EQ(area.rooms.Get(1)->sector.Name(), "Unnamed 77");
    EXPECT_EQ(Vnums(area.objects), (std::vector<int>{5, 6}));
    EXPECT_EQ(area.objects.Get(0)->type.Name(), "Unnamed 99");
    ASSERT_EQ(area.zones.Count(), 1);
    EXPECT_EQ(area.zones.Get(0)->resetMode.Name(), "Unnamed 9");
    // The text after "M " is kept whole as the item's comment.
    EXPECT_EQ(area.zones.Get(0)->items.at(0).comment.size(), huge.size());
}
