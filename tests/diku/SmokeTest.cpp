/*
 * Reads one room record from text and checks that writing it back gives the same bytes.
 */
#include <gtest/gtest.h>

#include "Diku/DikuFile.h"
#include "Diku/Room.h"
#include "Diku/TextReader.h"

#include <sstream>

using namespace Diku;

TEST(RoomFile, ReadsAndWritesTheDocumentedExample)
{
    const std::string text = "#3001\nThe Temple~\nYou stand in the temple.\n~\n30 8 0\nD0\n~\n~\n0 -1 3005\nS\n$~\n";
    DikuFile<Room> file;
    TextReader in(text);
    file.ReadRecords(in);
    ASSERT_EQ(file.Count(), 1);
    std::ostringstream out;
    file.WriteRecords(out);
    // WriteRecords leaves out the "$~" end marker, so it is added back before comparing.
    EXPECT_EQ(out.str() + "$~\n", text);
}
