// Record files: ordering, the notifications views rely on, the stand-alone format and global look-up.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;
using DikuTest::Recorder;
using Note = Recorder::Note;

namespace {

// Add takes ownership and returns the record where the file placed it; it was built as a Zone,
// hence the cast.
Zone* AddZone(DikuFile<Zone>& file, int vnum, const std::string& name = "unnamed")
{
    auto z = std::make_unique<Zone>();
    z->SetVnum(vnum);
    z->SetName(name);
    return static_cast<Zone*>(file.Add(std::move(z)));
}

// Reads the file's current order through Count and At.
std::vector<int> Vnums(const DikuFileBase& file)
{
    std::vector<int> v;
    for (int i = 0; i < file.Count(); ++i)
        v.push_back(file.At(i)->GetVnum());
    return v;
}

} // namespace

TEST(ItemFileNumbers, NewItemTakesOneAfterTheLastRecord)
{
    DikuFile<Zone> file;
    // An empty file numbers its first new record 1000.
    EXPECT_EQ(file.NewItem()->GetVnum(), 1000);

    DikuFile<Zone> full;
    AddZone(full, 10);
    AddZone(full, 3099);
    // A non-empty file takes the last vnum plus one (3099 gives 3100); the gap 11 to 3098 is left
    // unused.
    EXPECT_EQ(full.NewItem()->GetVnum(), 3100) << "lower free numbers are not reused";
}

TEST(ItemFileNumbers, AddCopyKeepsAFreeNumberAndRenumbersATakenOne)
{
    DikuFile<Zone> file;
    AddZone(file, 10);
    AddZone(file, 30);
    Zone source;
    source.SetVnum(20);
    // Vnum 20 is free, so the copy keeps it and sorts between 10 and 30. A second copy finds 20
    // taken and gets last plus one, 31. A Room offered to a Zone file gives null.
    Zone* copy = static_cast<Zone*>(file.AddCopy(source));
    EXPECT_EQ(copy->GetVnum(), 20);
    EXPECT_EQ(Vnums(file), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(file.AddCopy(source)->GetVnum(), 31);
    Room wrongKind;
    EXPECT_EQ(file.AddCopy(wrongKind), nullptr);
}

TEST(ItemFileOrder, EqualNumbersGoAfterTheExistingOnes)
{
    DikuFile<Zone> file;
    AddZone(file, 5, "first");
    AddZone(file, 9);
    Recorder r(&file);
    // The notes carry the index at insertion time. "second" goes after the existing 5, at index 1
    // of [5, 9]. The later vnum 1 goes to index 0, which pushes "second" to 2.
    Zone* second = AddZone(file, 5, "second");
    AddZone(file, 1);
    EXPECT_EQ(file.At(2), second);
    EXPECT_EQ(file.At(1)->GetName(), "first");
    EXPECT_EQ(r.notes, (std::vector<Note>{{ItemAdded, 1}, {ItemAdded, 0}}));
    // With duplicate vnums, look-up returns the one earliest in order.
    EXPECT_EQ(file.FindVnum(5)->GetName(), "first");
}

TEST(ItemFileOrder, ReadingUnwatchedGivesTheOrderOfAddingOneByOne)
{
    // Unwatched files take what they read in one merge; watched ones add record by record.
    const std::string text = "#7\nseven~\n0 30 2\nS\n#5\nlate five~\n0 30 2\nS\n#3\nthree~\n0 30 2\nS\n"
                             "#5\nlater five~\n0 30 2\nS\n$~\n";
    // The text holds vnum 5 twice, and both come after the files' own "early five".
    auto names = [](const DikuFileBase& f) {
        std::vector<std::string> v;
        for (int i = 0; i < f.Count(); ++i)
            v.push_back(std::to_string(f.At(i)->GetVnum()) + " " + f.At(i)->GetName());
        return v;
    };
    DikuFile<Zone> bulk, watched;
    for (DikuFile<Zone>* f : {&bulk, &watched}) {
        AddZone(*f, 5, "early five");
        AddZone(*f, 9, "nine");
    }
    Recorder r(&watched);
    // The unwatched file merges what it reads in one step, while the watched one adds records
    // singly. Both must place equal vnums in reading order, after the ones already there.
    DikuTest::ReadInto(bulk, text);
    DikuTest::ReadInto(watched, text);
    const std::vector<std::string> expected{"3 three", "5 early five", "5 late five", "5 later five", "7 seven",
                                            "9 nine"};
    EXPECT_EQ(names(bulk), expected);
    EXPECT_EQ(names(watched), expected);
    // Vnum 7 follows 3 and the three fives, so it sits at index 4.
    EXPECT_EQ(bulk.IndexOf(bulk.FindVnum(7)), 4);
}

TEST(ItemFileNotifications, RecordChangesBecomePositionedNotifications)
{
    DikuFile<Zone> file;
    Zone* a = AddZone(file, 1);
    AddZone(file, 2);
    AddZone(file, 3);
    Recorder r(&file);

    // A change that leaves the order alone becomes ItemChanged at the record's index.
    a->SetName("renamed");
    EXPECT_EQ(r.notes, (std::vector<Note>{{ItemChanged, 0}}));

    r.notes.clear();
    // A vnum change that moves the record becomes ItemRemoving at its old index 0, then ItemAdded
    // at its new index 2, after 2 and 3.
    a->SetVnum(9);
    EXPECT_EQ(r.notes, (std::vector<Note>{{ItemRemoving, 0}, {ItemAdded, 2}}));
    EXPECT_EQ(Vnums(file), (std::vector<int>{2, 3, 9}));

    r.notes.clear();
    // While sortSuspended is set, a vnum change leaves the record in place and is reported as
    // ItemChanged. Resort restores the order afterwards.
    file.sortSuspended = true;
    a->SetVnum(0);
    EXPECT_EQ(r.notes, (std::vector<Note>{{ItemChanged, 2}}));
    EXPECT_EQ(Vnums(file), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(file.FindVnum(0), a) << "look-up still finds a record left out of order";
    file.sortSuspended = false;
    file.Resort();
    EXPECT_EQ(Vnums(file), (std::vector<int>{0, 2, 3}));

    r.notes.clear();
    // Remove returns ownership and notes the index it left. Afterwards the file no longer reacts
    // to that record, and removing a record it does not hold gives null and no note.
    std::unique_ptr<DikuItem> taken = file.Remove(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(r.notes, (std::vector<Note>{{ItemRemoving, 0}}));
    r.notes.clear();
    taken->SetName("outside");  // no longer watched by the file
    Zone stranger;
    EXPECT_EQ(file.Remove(&stranger), nullptr);
    EXPECT_TRUE(r.notes.empty());
}

TEST(ItemFileNotifications, OnlyTheRecordsItHoldsReachTheFileAndBeforeTheirWatchers)
{
    DikuFile<Zone> file;
    Zone* a = AddZone(file, 1);
    AddZone(file, 5);
    Recorder onFile(&file);
    // A record's own watcher (an editor) finds the file already told: the record has moved.
    struct Editor : MClient {
        // Records where the file placed the record at the moment its own Changed note arrives.
        DikuFile<Zone>* file = nullptr;
        int placeWhenTold = -1;
        void OnNotify(MProvider* p, int code, int) override
        {
            if (code == Diku::Changed)
                placeWhenTold = file->IndexOf(static_cast<DikuItem*>(p));
        }
    } editor;
    editor.file = &file;
    editor.Watch(a);
    // By the time the editor hears of the change, the file has already moved the record to index 1
    // of [5, 9].
    a->SetVnum(9);
    EXPECT_EQ(editor.placeWhenTold, 1);
    EXPECT_EQ(Vnums(file), (std::vector<int>{5, 9}));

    // A record once taken out is nobody's: its changes leave the file as it is. Put back, it is
    // the file's again.
    std::unique_ptr<DikuItem> taken = file.Remove(a);
    onFile.notes.clear();
    // Out of the file, the record's vnum change neither reorders the file nor notifies its
    // watchers.
    taken->SetVnum(2);
    EXPECT_TRUE(onFile.notes.empty());
    EXPECT_EQ(Vnums(file), (std::vector<int>{5}));
    // Put back with vnum 2, it sorts to index 0 of [2, 5], and its next change is reported there
    // again.
    DikuItem* back = file.Add(std::move(taken));
    back->SetName("back");
    EXPECT_EQ(onFile.notes.back(), (Note{ItemChanged, 0}));
}

TEST(ItemFileNotifications, ACopyOfARecordIsNotTheFiles)
{
    DikuFile<Room> file;
    file.LoadBytes("#1\nA~\n~\n0 0 0\nS\n#5\nB~\n~\n0 0 0\nS\n$~\n");
    // A fresh load counts as unchanged.
    ASSERT_FALSE(file.ChangedSinceRead());
    // A clone belongs to no file, so renaming or renumbering it leaves both the file's changed
    // state and its order alone.
    std::unique_ptr<DikuItem> copy = file.At(0)->Clone();
    copy->SetName("copy");
    copy->SetVnum(7);
    EXPECT_FALSE(file.ChangedSinceRead());
    EXPECT_EQ(Vnums(file), (std::vector<int>{1, 5}));
}

TEST(ItemFileNotifications, DestroyingAFileRemovesLastFirstThenSaysDestroyed)
{
    Recorder r;
    {
        DikuFile<Zone> file;
        AddZone(file, 1);
        AddZone(file, 2);
        AddZone(file, 3);
        r.Watch(&file);
    }
    // The destructor removes from the last index down (2, 1, 0), then sends Destroyed.
    EXPECT_EQ(r.notes, (std::vector<Note>{{ItemRemoving, 2}, {ItemRemoving, 1}, {ItemRemoving, 0}, {Destroyed, 0}}));
}

TEST(ItemFileFormat, SavesRecordsThenTheEndMark)
{
    DikuTest::TempDir dir;
    DikuFile<Zone> empty;
    // A file with no records saves as the end mark alone.
    ASSERT_TRUE(empty.Save(dir.File("empty.zon")).ok);
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("empty.zon")), "$~\n");

    DikuFile<Zone> file;
    AddZone(file, 3, "c");
    AddZone(file, 1, "a");
    AddZone(file, 2, "b");
    // Added as 3, 1, 2 but saved in vnum order, each record with the default "0 30 2" line and a
    // closing S.
    ASSERT_TRUE(file.Save(dir.File("three.zon")).ok);
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("three.zon")),
              "#1\na~\n0 30 2\nS\n#2\nb~\n0 30 2\nS\n#3\nc~\n0 30 2\nS\n$~\n");
}

TEST(ItemFileFormat, OpenFailuresReturnMinusOneAndChangeNothing)
{
    DikuTest::TempDir dir;
    DikuFile<Zone> file;
    AddZone(file, 1);
    // A failed load returns -1 and keeps the record already held; saving into a missing directory
    // reports ok as false.
    EXPECT_EQ(file.Load(dir.File("missing.zon")), -1);
    EXPECT_EQ(file.Count(), 1);
    EXPECT_FALSE(file.Save(dir.File("no-such-dir/x.zon")).ok);

    // A save that cannot complete leaves the old file as it was.
    DikuTest::WriteBytes(dir.File("keep.zon"), "old");
    // A directory sits at the path TemporarySavePath gives for keep.zon, so the save cannot
    // complete. The test then expects the old bytes untouched.
    std::filesystem::create_directory(Diku::TemporarySavePath(dir.File("keep.zon")));
    EXPECT_FALSE(file.Save(dir.File("keep.zon")).ok);
    EXPECT_EQ(DikuTest::ReadBytes(dir.File("keep.zon")), "old");
}

TEST(ItemFileFormat, LoadingAddsToTheRecordsAlreadyThere)
{
    DikuTest::TempDir dir;
    DikuTest::WriteBytes(dir.File("z.zon"), "#5\nfive~\n0 30 2\nS\n$~\n");
    DikuFile<Zone> file;
    AddZone(file, 7);
    // A successful load returns 0 and merges into the existing order: 5 sorts before 7.
    ASSERT_EQ(file.Load(dir.File("z.zon")), 0);
    EXPECT_EQ(Vnums(file), (std::vector<int>{5, 7}));
}

TEST(ItemFileReading, StrayLinesAreReportedAndSkipped)
{
    DiagnosticCapture capture;
    DikuFile<Zone> file;
    // Text outside a record is reported as "Error: " plus the line with its leading blanks
    // dropped, and blank lines are not reported. Nothing after "$~" is read.
    DikuTest::ReadInto(file, "\n  xyz\n#1\na~\n0 30 2\nS\nqq rest\n#2\nb~\n0 30 2\nS\n$~\nignored\n");
    EXPECT_EQ(Vnums(file), (std::vector<int>{1, 2}));
    EXPECT_EQ(capture.Text(), "Error: xyz\nError: qq rest\n");
}

TEST(ItemFileReading, StopsBeforeASectionKeyword)
{
    DikuFile<Zone> file;
    // A '#' followed by a word ends the records and stays unread, so the area reader can take the
    // section from there.
    TextReader in("#1\na~\n0 30 2\nS\n#ROOMS\n#3001\n");
    file.ReadRecords(in);
    EXPECT_EQ(file.Count(), 1);
    EXPECT_EQ(std::string(in.Rest()).substr(0, 6), "#ROOMS");
}

TEST(ItemFileReading, AFileWithoutEndMarkReadsToItsEnd)
{
    DiagnosticCapture capture;
    DikuFile<Zone> file;
    // With neither an end mark nor a final newline, both records are still read and nothing is
    // reported.
    DikuTest::ReadInto(file, "#1\na~\n0 30 2\nS\n#2\nb~\n0 30 2\nS");
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(capture.Text(), "");
}

TEST(ItemFileLookup, FindAnyVnumSearchesFilesInOrderOfConstruction)
{
    // The search runs over the live files in the order they were built. Once "older" also holds
    // 42, it wins, and exactly these two Zone files are open.
    DikuFile<Zone> older;
    DikuFile<Zone> newer;
    AddZone(newer, 42, "newer");
    EXPECT_EQ(FindAnyVnum<Zone>(42)->GetName(), "newer");
    AddZone(older, 42, "older");
    EXPECT_EQ(FindAnyVnum<Zone>(42)->GetName(), "older");
    EXPECT_EQ(FindAnyVnum<Zone>(43), nullptr);
    EXPECT_EQ(OpenFiles<Zone>::List().size(), 2u);
}
