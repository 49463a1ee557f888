// Record inputs found by fuzzing that once saved into something that read back differently.

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "Diku/Diagnostics.h"
#include "Diku/DikuFile.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/TextReader.h"

using namespace Diku;

namespace {

template <class T>
std::string Save(const std::string& text, std::string* problems = nullptr)
{
    DikuFile<T> file;
    DiagnosticCapture capture;
    TextReader in(TextReader::Normalize(text));
    file.ReadRecords(in);
    if (problems)
        *problems = capture.Text();
    std::ostringstream out;
    file.WriteCanonicalRecords(out);
    out << "$~\n";
    return out.str();
}

} // namespace

TEST(RegressionRecord, AMobileWithGoldOfMinusOneKeepsIt)
{
    // Written as "-1 0", the gold read back as the announcement of a race.
    const std::string text = "#3000\nm~\na~\nv~\nd~\n0 0 0 S\n1 20 20 1d4 1d3\n-1 -1 7 0\n7 7 0\n$~\n";
    std::string problems;
    const std::string first = Save<Mobile>(text, &problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(first, text);
    EXPECT_EQ(Save<Mobile>(first), first);
}

TEST(RegressionRecord, NewAndCopiedRecordsAfterTheHighestNumberTakeAFreeOne)
{
    // "The last record's number plus one" overflowed past the highest number an int holds.
    DikuFile<Room> file;
    TextReader in("#1000\nA~\n~\n0 0 0\nS\n#2147483647\nB~\n~\n0 0 0\nS\n$~\n");
    file.ReadRecords(in);
    ASSERT_EQ(file.Count(), 2);
    EXPECT_EQ(file.NewItem()->GetVnum(), 1001);
    EXPECT_EQ(file.AddCopy(*file.At(0))->GetVnum(), 1002);
    EXPECT_EQ(file.At(file.Count() - 1)->GetVnum(), INT_MAX);
}
