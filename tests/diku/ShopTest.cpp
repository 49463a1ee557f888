// The shop record: one value per line, default-formatted factors, messages kept verbatim.

#include <gtest/gtest.h>

#include <clocale>

#include "TestSupport.h"

using namespace Diku;

namespace {

Shop ShopFrom(const std::string& text)
{
    Shop s;
    DikuTest::ReadRecord(s, text);
    return s;
}

} // namespace

TEST(ShopFormat, ANewShopWritesItsDefaultsAndReadsBackWithoutAName)
{
    Shop shop;
    const std::string text = DikuTest::Written(shop);
    EXPECT_EQ(text, "#0\n0\n0\n0\n0\n0\n1\n1\n0\n0\n0\n0\n0\n"
                    "%s You can't sell what you ain't got.~\n%s I just ain't got it.~\n%s Try somebody who cares.~\n"
                    "%s Sorry, but I just can't afford it right now.~\n%s Be nice if you had the cash, freak.~\n"
                    "%s Here's %d gold for your trouble.~\n%s That'll be %d gold.~\n"
                    "0\n0\n0\n0\n0\n8\n20\n0\n0\n");
    Shop back = ShopFrom(text);
    EXPECT_EQ(back.GetName(), "");
    back.SetName(shop.GetName());
    DikuTest::Recorder rec(&back);
    back = shop;
    EXPECT_TRUE(rec.notes.empty());
}

TEST(ShopFormat, FactorsAreWrittenWithSixSignificantDigits)
{
    struct Case {
        double value;
        const char* written;
        double readBack;
    };
    for (const Case& c : {Case{1.0, "1", 1.0}, Case{1.25, "1.25", 1.25}, Case{1.5, "1.5", 1.5},
                          Case{0.123456789, "0.123457", 0.123457}, Case{1234567.0, "1.23457e+06", 1234570.0},
                          Case{0.001, "0.001", 0.001}}) {
        Shop s;
        s.buyProfit = c.value;
        s.sellProfit = c.value;
        const std::string text = DikuTest::Written(s);
        EXPECT_NE(text.find(std::string("\n") + c.written + "\n" + c.written + "\n"), std::string::npos) << text;
        Shop back = ShopFrom(text);
        EXPECT_DOUBLE_EQ(back.buyProfit, c.readBack) << c.written;
    }
}

TEST(ShopFormat, FactorsReadTheSameUnderADecimalCommaLocale)
{
    // A desktop toolkit may switch the C locale to the user's; files must not change meaning.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // Where no such locale is installed this still checks the reading under the C locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    Shop s = ShopFrom("#1\n0\n0\n0\n0\n0\n1.5\n.25\n0\n0\n0\n0\n0\na~\nb~\nc~\nd~\ne~\nf~\ng~\n0\n0\n0\n0\n0\n8\n20\n0\n0\n");
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_DOUBLE_EQ(s.buyProfit, 1.5);
    EXPECT_DOUBLE_EQ(s.sellProfit, 0.25);
}

TEST(ShopFormat, HeadLineTrades5AndMarkers)
{
    Shop s = ShopFrom("#3000~\n1\n2\n3\n4\n5\n1.1\n.5\n30\n5\n0\n0\n0\n%s no %d~\nb~\nc~\nd~\ne~\nf~\ng~\n"
                      "1\n0\n3005\n7\n3010\n6\n22\n0\n0\n");
    EXPECT_EQ(s.GetVnum(), 3000);
    EXPECT_EQ(s.producing, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.trades[0], 30);
    EXPECT_EQ(s.trades[0].Name(), "Unnamed 30");
    EXPECT_EQ(s.keeperNoItem, "%s no %d");
    EXPECT_EQ(s.wrongType, "c");
    EXPECT_EQ(s.tellBuy, "f");
    EXPECT_EQ(s.tellSell, "g");
    EXPECT_EQ(s.ifBroke, 1);
    EXPECT_EQ(s.keeper, 3005);
    EXPECT_EQ(s.withWho, 7);
    EXPECT_EQ(s.room, 3010);
    EXPECT_EQ(s.open1, 6);
    EXPECT_EQ(s.close1, 22);
    const std::string text = DikuTest::Written(s);
    EXPECT_NE(text.find("\n30\n5\n0\n0\n0\n%s no %d~\n"), std::string::npos);
    EXPECT_EQ(DikuTest::Written(ShopFrom(text)), text);
}

TEST(ShopCopies, AssignmentHintsAndTheUnreportedPartner)
{
    Shop a;
    Shop b;
    b.close2 = 3;
    b.trades[4] = 2;
    b.withWho = 9;
    b.sellProfit = 2.0;
    DikuTest::Recorder rec(&a);
    a = b;
    ASSERT_EQ(rec.notes.size(), 1u);
    EXPECT_EQ(rec.notes[0].hint, ShopHintHours | ShopHintTrades | ShopHintSellProfit);
    EXPECT_EQ(a.withWho, 9);
}
