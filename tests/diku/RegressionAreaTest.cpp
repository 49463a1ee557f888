// Area inputs found by fuzzing that once lost what was read.

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/TextReader.h"

using namespace Diku;

TEST(RegressionArea, RoomsSharingANumberKeepTheirOwnLayoutLines)
{
    // Both layout lines once went to the first room, so the second room's position was lost.
    const std::string text = "#ROOMS\n#3001\nA~\n~\n0 0 0\nS\n#3001\nB~\n~\n0 0 0\nS\n"
                             "#LAYOUT\n3001 0 0 0 50 50\n3001 1 -75 0 -25 50\n3001 2 5 5 5 5\n~\n";
    AreFile area;
    DiagnosticCapture capture;
    TextReader in(text);
    area.ReadArea(in);
    ASSERT_EQ(area.rooms.Count(), 2);
    const Room& a = *area.rooms.Get(0);
    const Room& b = *area.rooms.Get(1);
    // The surplus third line goes to the first room, as a repeated line for one room does.
    EXPECT_EQ((std::array{a.level, a.top, a.left, a.bottom, a.right}), (std::array{2, 5, 5, 5, 5}));
    EXPECT_EQ((std::array{b.level, b.top, b.left, b.bottom, b.right}), (std::array{1, -75, 0, -25, 50}));

    std::ostringstream saved;
    area.WriteArea(saved);
    AreFile again;
    TextReader in2(saved.str());
    again.ReadArea(in2);
    std::ostringstream resaved;
    again.WriteArea(resaved);
    EXPECT_EQ(resaved.str(), saved.str());
}
