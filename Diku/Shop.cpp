/*
 * Copies, reads and writes one shop record. The assignment operator copies each field through
 * TakeField with that field's hint bit. Read and Write handle the fields in the same fixed order:
 * the head, five produced numbers, the two factors, five trade types, seven tilde texts, then nine
 * numbers. OnSourceText looks at the record's source text and notes whether its head line held a
 * tilde; Write repeats that form, and TakeSpellingOf copies the choice from another shop.
 */
#include "Diku/Shop.h"

#include <locale>
#include <sstream>

#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

namespace Diku {

Shop& Shop::operator=(const Shop& o)
{
    // Assigning a shop to itself returns before the UpdateScope is made, so it signals no change.
    if (this == &o)
        return *this;
    UpdateScope update(*this);
    DikuItem::operator=(o);
    TakeField(keeper, o.keeper, ShopHintKeeper);
    TakeField(room, o.room, ShopHintRoom);
    TakeField(producing, o.producing, ShopHintProducing);
    TakeField(trades, o.trades, ShopHintTrades);
    TakeField(buyProfit, o.buyProfit, ShopHintBuyProfit);
    TakeField(sellProfit, o.sellProfit, ShopHintSellProfit);
    TakeField(ifBroke, o.ifBroke, ShopHintIfBroke);
    TakeField(ifAttacked, o.ifAttacked, ShopHintIfAttacked);
    // The four hours share one hint, ShopHintHours, raised once if any of them differs.
    if (open1 != o.open1 || close1 != o.close1 || open2 != o.open2 || close2 != o.close2) {
        open1 = o.open1;
        close1 = o.close1;
        open2 = o.open2;
        close2 = o.close2;
        Changed(ShopHintHours);
    }
    // These two are copied plainly, with no hint passed for them.
    withWho = o.withWho;
    tildeHead = o.tildeHead;
    TakeField(keeperNoItem, o.keeperNoItem, ShopHintKeeperNoItem);
    TakeField(sellerNoItem, o.sellerNoItem, ShopHintSellerNoItem);
    TakeField(sellerBroke, o.sellerBroke, ShopHintSellerBroke);
    TakeField(keeperBroke, o.keeperBroke, ShopHintKeeperBroke);
    TakeField(wrongType, o.wrongType, ShopHintWrongType);
    TakeField(tellSell, o.tellSell, ShopHintTellSell);
    TakeField(tellBuy, o.tellBuy, ShopHintTellBuy);
    return *this;
}

namespace {
// As a default stream writes a double (six significant digits, shortest form), whatever
// locale or precision the target stream carries.
std::string Factor(double v)
{
    // A fresh stream has precision 6 and general format, and the classic locale always gives a '.'
    // decimal point: 1.0 writes as "1" and 1.15 as "1.15".
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}
} // namespace

void Shop::TakeSpellingOf(const DikuItem& other)
{
    // Only another Shop has a head spelling to take; for any other kind tildeHead stays as it was.
    if (const auto* shop = dynamic_cast<const Shop*>(&other))
        tildeHead = shop->tildeHead;
}

void Shop::OnSourceText(std::string_view text)
{
    // With no newline, npos makes substr take the whole text. "#3001~" gives true and "#3001"
    // gives false.
    const std::size_t end = text.find('\n');
    tildeHead = text.substr(0, end).find('~') != std::string_view::npos;
}

void Shop::Write(std::ostream& out) const
{
    out << '#' << vnum << (tildeHead ? "~\n" : "\n");
    for (int p : producing)
        out << p << '\n';
    out << Factor(buyProfit) << '\n' << Factor(sellProfit) << '\n';
    for (const EnumValue& t : trades)
        out << t.Value() << '\n';
    WriteTildeText(keeperNoItem, out);
    WriteTildeText(sellerNoItem, out);
    WriteTildeText(wrongType, out);
    WriteTildeText(sellerBroke, out);
    WriteTildeText(keeperBroke, out);
    WriteTildeText(tellBuy, out);
    WriteTildeText(tellSell, out);
    // These nine numbers follow the same order as the list at the end of Read.
    for (int v : {ifBroke, ifAttacked, keeper, withWho, room, open1, close1, open2, close2})
        out << v << '\n';
}

void Shop::Read(TextReader& in)
{
    UpdateScope update(*this, UpdateScope::Cancel);
    ReadHead(in);
    name.clear();
    for (int& p : producing)
        in.ReadInt(p);
    in.ReadDouble(buyProfit);
    in.ReadDouble(sellProfit);
    // A trade whose number fails to read keeps the value it had before.
    for (EnumValue& t : trades) {
        int v = 0;
        if (in.ReadInt(v))
            t = v;
    }
    // After any failed number the texts and trailing numbers are not read, so they keep their
    // earlier values.
    if (in.Failed())
        return;
    // This drops the rest of the line that held the last trade, so the first tilde text is read
    // from the next line.
    in.SkipLine();
    keeperNoItem = in.ReadTildeText();
    sellerNoItem = in.ReadTildeText();
    wrongType = in.ReadTildeText();
    sellerBroke = in.ReadTildeText();
    keeperBroke = in.ReadTildeText();
    tellBuy = in.ReadTildeText();
    tellSell = in.ReadTildeText();
    // The order matches the nine numbers that Write puts last.
    for (int* v : {&ifBroke, &ifAttacked, &keeper, &withWho, &room, &open1, &close1, &open2, &close2})
        in.ReadInt(*v);
}

} // namespace Diku
