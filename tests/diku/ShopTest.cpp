// The shop record: one value per line, default-formatted factors, messages kept verbatim.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>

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
    EXPECT_EQ(DikuTest::Written(back), text);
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

namespace {

// A decimal comma, as many desktops write numbers. Built here so that the test does not depend
// on which locales the machine has installed.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Makes the decimal-comma locale the global one for the scope (every new stream takes it), and
// the C library's too where the machine has such a locale.
class DecimalCommaScope {
public:
    DecimalCommaScope()
        : oldGlobal(std::locale::global(std::locale(std::locale::classic(), new DecimalComma))),
          oldC(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name))
                break;
    }
    ~DecimalCommaScope()
    {
        std::setlocale(LC_NUMERIC, oldC.c_str());
        std::locale::global(oldGlobal);
    }

private:
    std::locale oldGlobal;
    std::string oldC;
};

} // namespace

TEST(ShopFormat, FactorsReadAndWriteTheSameUnderADecimalCommaLocale)
{
    // A desktop toolkit may switch the locale to the user's; files must not change meaning.
    const std::string text =
        "#1234\n0\n0\n0\n0\n0\n1.5\n.25\n0\n0\n0\n0\n0\na~\nb~\nc~\nd~\ne~\nf~\ng~\n0\n0\n3001\n0\n4500\n8\n20\n0\n0\n";
    DecimalCommaScope comma;
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1234,5") << "the scope must really switch the stream locale";

    Shop s = ShopFrom(text);
    EXPECT_DOUBLE_EQ(s.buyProfit, 1.5);
    EXPECT_DOUBLE_EQ(s.sellProfit, 0.25);
    EXPECT_EQ(s.keeper, 3001);
    EXPECT_EQ(s.room, 4500);
    // Written through a stream that carries the comma locale: still points.
    std::string expected = text;
    expected.replace(expected.find("\n.25\n"), 5, "\n0.25\n");
    EXPECT_EQ(DikuTest::Written(s), expected);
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

TEST(ShopFormat, EveryFieldKeepsItsPlaceInTheFile)
{
    // Each value in the fixture differs from the others, above all the paired ones (open and
    // close hours, keeper and room, the two factors, the messages), so a writer or reader that
    // swaps two of them is seen.
    const std::string path = DikuTest::Fixture("every-field-differs.shp");
    DikuFile<Shop> file;
    ASSERT_EQ(file.Load(path), 0);
    ASSERT_EQ(file.Count(), 1);
    const Shop& s = *file.Get(0);
    EXPECT_EQ(s.GetVnum(), 3000);
    EXPECT_EQ(s.producing, (std::array<int, 5>{3010, 3011, 3012, 3013, 3014}));
    EXPECT_DOUBLE_EQ(s.buyProfit, 1.5);
    EXPECT_DOUBLE_EQ(s.sellProfit, 0.75);
    std::array<int, 5> trades{};
    for (std::size_t i = 0; i < trades.size(); ++i)
        trades[i] = s.trades[i].Value();
    EXPECT_EQ(trades, (std::array<int, 5>{5, 9, 13, 15, 17}));
    EXPECT_EQ(s.keeperNoItem, "%s No such thing here.");
    EXPECT_EQ(s.sellerNoItem, "%s Out of stock.");
    EXPECT_EQ(s.wrongType, "%s Not that kind.");
    EXPECT_EQ(s.sellerBroke, "%s I cannot pay.");
    EXPECT_EQ(s.keeperBroke, "%s You cannot pay.");
    EXPECT_EQ(s.tellBuy, "%s Take %d coins.");
    EXPECT_EQ(s.tellSell, "%s Give me %d coins.");
    EXPECT_EQ(s.ifBroke, 1);
    EXPECT_EQ(s.ifAttacked, 2);
    EXPECT_EQ(s.keeper, 3005);
    EXPECT_EQ(s.withWho, 6);
    EXPECT_EQ(s.room, 3001);
    EXPECT_EQ((std::array<int, 4>{s.open1, s.close1, s.open2, s.close2}), (std::array<int, 4>{7, 19, 21, 23}));
    EXPECT_EQ(DikuTest::Written(file) + "$~\n", DikuTest::ReadBytes(path));
}
