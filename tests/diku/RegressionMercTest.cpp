// Merc inputs found by fuzzing whose import once saved into native text that read back otherwise.

#include <gtest/gtest.h>

#include <sstream>

#include "Diku/AreFile.h"
#include "Diku/Diagnostics.h"
#include "Diku/MercImporter.h"
#include "Diku/TextReader.h"

using namespace Diku;

namespace {

std::string Saved(const AreFile& area)
{
    std::ostringstream out;
    area.WriteArea(out);
    return out.str();
}

// Imports, then checks that the native save reads back without a complaint and saves the same.
std::string ImportAndCheck(AreFile& area, const std::string& merc)
{
    {
        DiagnosticCapture quiet;
        TextReader in(TextReader::Normalize(merc));
        MercImporter::Instance().Import(in, area);
    }
    const std::string first = Saved(area);
    AreFile again;
    DiagnosticCapture capture;
    TextReader in(first);
    again.ReadArea(in);
    // A save ends without "#EOF": reading it ends on the empty word where a keyword belongs.
    const std::string problems = capture.Text();
    EXPECT_TRUE(problems.empty() || problems == "Unknown File Section: \n") << problems;
    EXPECT_EQ(Saved(again), first);
    return first;
}

} // namespace

TEST(RegressionMerc, ImportsSaveAndReadBackUnchanged)
{
    const std::string inputs[] = {
        "#AREA\n#8",                                             // a zone named like a record head
        "#AREA\n~\n#RESETS\n$",                                  // resets without "S" before the end mark
        "#SHOPS\n-1",                                            // a negative keeper number
        "#MOBILES\n#8\n~\n~\n~\n~\n3 3 4-2 3 1- 1 2 3 4 3 4",   // sex 4
        "#AREA\n~\n#RESETS\n*AUTHOR: ",                          // a reset comment naming the author
    };
    for (const std::string& merc : inputs) {
        AreFile area;
        ImportAndCheck(area, merc);
    }
}

TEST(RegressionMerc, WhatCannotBeStoredNativelyIsSettledOnImport)
{
    {
        AreFile area;
        ImportAndCheck(area, "#AREA\nHamlet~\n#RESETS\n* AUTHOR: Ann\nM 0 8001 1 8020\n$\n");
        ASSERT_EQ(area.zones.Count(), 1);
        EXPECT_EQ(area.zones.Get(0)->Author(), "Ann");
        // The comment naming the author is no item; the end mark ends the resets.
        ASSERT_EQ(area.zones.Get(0)->items.size(), 2u);
        EXPECT_EQ(area.zones.Get(0)->items[1].letter, 'M');
    }
    {
        AreFile area;
        ImportAndCheck(area, "#SHOPS\n-5 1 2 3 4 5 100 100 0 23\n8001 0 0 0 0 0 150 80 6 22\n0\n#$\n");
        ASSERT_EQ(area.shops.Count(), 1);
        EXPECT_EQ(area.shops.Get(0)->GetVnum(), 8001);
    }
    {
        AreFile area;
        ImportAndCheck(area, "#MOBILES\n#8001\ncrow~\na crow~\nA crow.\n~\n~\n1 0 0 S\n2 0 0 2d2+2 1d2\n0 0\n8 8 4\n#0\n#$\n");
        ASSERT_EQ(area.mobiles.Count(), 1);
        EXPECT_EQ(area.mobiles.Get(0)->sex.Value(), 0);
    }
}
