/*
 * Declares the shop record: its keeper, room, five produced numbers, five traded item types, buy
 * and sell factors, seven message texts, two opening periods and a tilde head flag. Each field's
 * change carries its own hint bit.
 */
#pragma once
// A shopkeeper and the shop record of ".shp" and "#SHOPS".

#include <array>
#include <string>

#include "Diku/DikuItem.h"
#include "Diku/NameTable.h"

namespace Diku {

// The values are distinct powers of two from 8 to 0x40000, so one hint value can carry several
// changed fields.
enum ShopHint : int {
    ShopHintKeeperNoItem = 8,
    ShopHintSellerNoItem = 16,
    ShopHintSellerBroke = 32,
    ShopHintKeeperBroke = 64,
    ShopHintWrongType = 128,
    ShopHintTellSell = 256,
    ShopHintTellBuy = 512,
    ShopHintKeeper = 1024,
    ShopHintRoom = 2048,
    ShopHintProducing = 4096,
    ShopHintTrades = 8192,
    ShopHintBuyProfit = 0x4000,
    ShopHintSellProfit = 0x8000,
    ShopHintIfBroke = 0x10000,
    ShopHintIfAttacked = 0x20000,
    // One bit covers all four of open1, close1, open2 and close2.
    ShopHintHours = 0x40000,
};

class Shop : public DikuItem {
public:
    static constexpr const char* KindName = "shop";

    Shop() = default;
    Shop(const Shop&) = default;
    Shop& operator=(const Shop& o);

    std::string SectionName() const override { return "#SHOPS"; }
    void Read(TextReader& in) override;
    void Write(std::ostream& out) const override;
    std::unique_ptr<DikuItem> Clone() const override { return std::make_unique<Shop>(*this); }
    void TakeSpellingOf(const DikuItem& other) override;

protected:
    // Sets tildeHead from the first line of the record's text.
    void OnSourceText(std::string_view text) override;

public:
    // The head is written "#<n>~", as the game reads it (a tilde text); a shop read without the
    // tilde is written back without it.
    bool tildeHead = false;

    int keeper = 0;
    int room = 0;
    // Read fills all five of these and Write puts them one per line, before the two factors.
    std::array<int, 5> producing{0, 0, 0, 0, 0};
    // Each trade is an EnumValue over ItemTypeNames, written as its number.
    std::array<EnumValue, 5> trades{EnumValue(ItemTypeNames), EnumValue(ItemTypeNames), EnumValue(ItemTypeNames),
                                    EnumValue(ItemTypeNames), EnumValue(ItemTypeNames)};
    // Written with six significant digits, so 1.1234567 reads back as 1.12346 after a save.
    double buyProfit = 1.0;
    double sellProfit = 1.0;
    int ifBroke = 0;
    int ifAttacked = 0;
    // The default hours are open at 8 and closed at 20, with a second period of 0 to 0.
    int open1 = 8;
    int open2 = 0;
    int close1 = 20;
    int close2 = 0;
    int withWho = 0;
    // These messages take %s and %d placeholders. Write puts them in the order keeperNoItem,
    // sellerNoItem, wrongType, sellerBroke, keeperBroke, tellBuy, tellSell, which is not the order
    // declared here.
    std::string keeperNoItem = "%s You can't sell what you ain't got.";
    std::string sellerNoItem = "%s I just ain't got it.";
    std::string sellerBroke = "%s Sorry, but I just can't afford it right now.";
    std::string keeperBroke = "%s Be nice if you had the cash, freak.";
    std::string wrongType = "%s Try somebody who cares.";
    std::string tellSell = "%s That'll be %d gold.";
    std::string tellBuy = "%s Here's %d gold for your trouble.";
};

} // namespace Diku
