// Finding and replacing text in records: which texts are searched, plain and regular-expression
// matching with and without case, the hit list, and the replaced copy that leaves the original alone.

#include <gtest/gtest.h>

#include <algorithm>

#include "Diku/Diku.h"
#include "Diku/EditCommand.h"
#include "Diku/RecordSearch.h"

using namespace Diku;

namespace {

// Counter counts Changed notifications and keeps the hint of the latest one; the tests use it to
// tell a change to a watched record from a change to a copy.
struct Counter : MClient {
    int changes = 0;
    int lastHint = 0;
    void OnNotify(MProvider*, int code, int hint) override
    {
        if (code == Changed) {
            ++changes;
            lastHint = hint;
        }
    }
};

// MakeRoom builds room 4200 with five case-insensitive "lantern" matches (one in the name, one in
// the description, two in the extra keywords, one in the extra description) and "oak" only in the
// exit's texts.
Room MakeRoom()
{
    Room r;
    r.SetVnum(4200);
    r.SetName("The Head of Lantern Lane");
    r.description = "A narrow lane where lanterns hang.\r\nThe Smithy lies east.\r\n";
    r.extraDescs.emplace_back("lantern lanterns", "Brass lanterns, GREEN with age.\r\n");
    Exit x;
    x.direction = 1;
    x.keywords = "door oak";
    x.description = "An oak door.\r\n";
    r.exits.push_back(x);
    return r;
}

// FieldsHit runs SearchRecords with a limit of 1000 and returns each hit as "vnum fieldName", in
// hit order.
std::vector<std::string> FieldsHit(DikuFileBase& file, const TextMatcher& m)
{
    std::vector<SearchHit> hits;
    SearchRecords(file, m, hits, 1000);
    std::vector<std::string> out;
    for (const auto& h : hits)
        out.push_back(std::to_string(h.record->GetVnum()) + " " + h.fieldName);
    return out;
}

} // namespace

TEST(RecordSearch, PlainMatcherFindsWithAndWithoutCase)
{
    struct Case {
        const char* text;
        const char* needle;
        bool matchCase;
        long pos;  // -1: no match
    } cases[] = {
        {"The Smithy lies east", "smithy", false, 4},
        {"The Smithy lies east", "smithy", true, -1},
        {"The Smithy lies east", "Smithy", true, 4},
        {"aaab", "aab", false, 1},
        {"abc", "abcd", false, -1},
        {"abc", "", false, -1},
        {"x", "x", true, 0},
        {"\xC9TOILE", "\xE9toile", false, 0},  // Latin-1 capitals fold too
        {"the END", "end", false, 4},
    };
    // Each needle is searched from offset 0; when a match is found, its length must equal the
    // needle's length.
    for (const Case& c : cases) {
        PlainTextMatcher m(c.needle, c.matchCase);
        std::size_t pos = 0, len = 0;
        // "aaab" with "aab" matches at 1 only if the failed partial match at 0 is retried one
        // place later; an empty needle never matches.
        const bool found = m.Find(c.text, 0, pos, len);
        EXPECT_EQ(found ? static_cast<long>(pos) : -1L, c.pos) << c.text << " / " << c.needle;
        if (found)
            EXPECT_EQ(len, std::string(c.needle).size());
    }
}

TEST(RecordSearch, EveryKindOffersItsTexts)
{
    DikuFile<Room> rooms;
    rooms.Add(std::make_unique<Room>(MakeRoom()));
    DikuFile<Shop> shops;
    auto shop = std::make_unique<Shop>();
    shop->SetVnum(7);
    shop->tellBuy = "%s Here is a lantern for you.";
    shops.Add(std::move(shop));
    DikuFile<Zone> zones;
    auto zone = std::make_unique<Zone>();
    zone->SetVnum(42);
    zone->author = "Lantern Maker";
    ZoneItem item;
    item.letter = 'M';
    item.comment = "the lantern seller";
    zone->items.push_back(item);
    zones.Add(std::move(zone));
    DikuFile<Mobile> mobs;
    auto mob = std::make_unique<Mobile>();
    mob->SetVnum(9);
    mob->distantSound = "A lantern clanks in the distance.";
    mobs.Add(std::move(mob));

    PlainTextMatcher lantern("lantern", false);
    // The extra keywords hold "lantern" twice but give a single hit, so hits are per field, not
    // per match.
    EXPECT_EQ(FieldsHit(rooms, lantern),
              (std::vector<std::string>{"4200 Name", "4200 Description", "4200 Extra keywords",
                                        "4200 Extra description"}));
    EXPECT_EQ(FieldsHit(shops, lantern), std::vector<std::string>{"7 Tell Buy"});
    EXPECT_EQ(FieldsHit(zones, lantern), (std::vector<std::string>{"42 Author", "42 Comment"}));
    EXPECT_EQ(FieldsHit(mobs, lantern), std::vector<std::string>{"9 Distant sound"});
    EXPECT_EQ(FieldsHit(rooms, PlainTextMatcher("oak", false)),
              (std::vector<std::string>{"4200 Exit keywords", "4200 Exit description"}));
    // The record's number is searched as text under the field name "Number".
    EXPECT_EQ(FieldsHit(rooms, PlainTextMatcher("4200", false)), std::vector<std::string>{"4200 Number"});
}

TEST(RecordSearch, HitsStopAtTheLimitAndShowTheMatchOnOneLine)
{
    DikuFile<Room> rooms;
    for (int v = 1; v <= 5; ++v) {
        Room r = MakeRoom();
        r.SetVnum(v);
        rooms.Add(std::make_unique<Room>(r));
    }
    std::vector<SearchHit> hits;
    // Five rooms match but the limit of 3 stops the search, and the returned count equals the
    // number of hits kept.
    EXPECT_EQ(SearchRecords(rooms, PlainTextMatcher("smithy", false), hits, 3), 3u);
    ASSERT_EQ(hits.size(), 3u);
    // The excerpt is the matching line without its CR LF; position 40 is the offset in the
    // description, because "A narrow lane where lanterns hang.\r\n" is 36 bytes and "The " adds 4.
    EXPECT_EQ(hits[0].excerpt, "The Smithy lies east.");
    EXPECT_EQ(hits[0].position, 40u);

    const std::string longLine(200, 'x');
    const std::string text = "first line\r\n" + longLine + "NEEDLE" + longLine;
    // The match starts at 12 + 200, after "first line\r\n" (12 bytes) and 200 x's; with 6 as its
    // length and 40 as the last argument, the excerpt must start with "...", stay under 50 bytes
    // and leave out the earlier line.
    const std::string shown = MatchExcerpt(text, 12 + 200, 6, 40);
    EXPECT_NE(shown.find("NEEDLE"), std::string::npos);
    EXPECT_EQ(shown.substr(0, 3), "...");
    EXPECT_LT(shown.size(), 50u);
    EXPECT_EQ(shown.find("first"), std::string::npos);
}

TEST(RecordSearch, RegexMatchesAndReportsBadPatterns)
{
    // Case-insensitive: "LANTERNS" is found at 6 with length 8, and \b requires the match to end
    // at a word boundary.
    RegexMatcher m("lant(ern)?s\\b", false);
    ASSERT_TRUE(m.IsValid());
    std::size_t pos = 0, len = 0;
    ASSERT_TRUE(m.Find("Brass LANTERNS here", 0, pos, len));
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(len, 8u);
    EXPECT_FALSE(RegexMatcher("LANTERN", true).Find("lantern", 0, pos, len));

    // An unbalanced group gives an invalid matcher with an error text; SearchRecords then finds
    // nothing, and an empty pattern is invalid too.
    RegexMatcher bad("lant(ern", false);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.Error().empty());
    DikuFile<Room> rooms;
    rooms.Add(std::make_unique<Room>(MakeRoom()));
    std::vector<SearchHit> hits;
    EXPECT_EQ(SearchRecords(rooms, bad, hits, 10), 0u);
    EXPECT_FALSE(RegexMatcher("", false).IsValid());
}

TEST(RecordSearch, ReplaceAllHandlesEmptyMatchesAndGroups)
{
    std::string out;
    // Four case-insensitive matches ("An", "an" in "ant", "and" and "man") are each replaced with
    // "AN" exactly as given.
    EXPECT_EQ(PlainTextMatcher("an", false).ReplaceAll("An ant and a man", "AN", out), 4);
    EXPECT_EQ(out, "AN ANt ANd a mAN");
    // "$1" in the replacement stands for the first group, here "Lantern".
    EXPECT_EQ(RegexMatcher("(\\w+) lane", false).ReplaceAll("Lantern Lane", "$1 Street", out), 1);
    EXPECT_EQ(out, "Lantern Street");
    // An expression that matches nothing at every place must still end.
    EXPECT_EQ(RegexMatcher("x*", false).ReplaceAll("ab", "-", out), 3);
    // Empty matches at offsets 0, 1 and 2 give three replacements, and the scan steps past each
    // one.
    EXPECT_EQ(out, "-a-b-");
}

TEST(RecordSearch, ReplacedCopyLeavesTheRecordAloneUntilAssigned)
{
    DikuFile<Room> rooms;
    Room* room = static_cast<Room*>(rooms.Add(std::make_unique<Room>(MakeRoom())));
    Counter watcher;
    watcher.Watch(room);

    int count = 0;
    // count is 5, the matches counted in MakeRoom; making the copy changes neither the room's name
    // nor the watcher's count.
    std::unique_ptr<DikuItem> copy = ReplacedCopy(*room, PlainTextMatcher("lantern", false), "lamp", &count);
    ASSERT_TRUE(copy);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(watcher.changes, 0);
    EXPECT_EQ(room->GetName(), "The Head of Lantern Lane");

    // Assigning the copy brings in every replaced field with a single Changed notification.
    ASSERT_TRUE(AssignRecord(*room, *copy));
    EXPECT_EQ(watcher.changes, 1);
    EXPECT_EQ(room->GetName(), "The Head of lamp Lane");
    EXPECT_EQ(room->description, "A narrow lane where lamps hang.\r\nThe Smithy lies east.\r\n");
    EXPECT_EQ(room->extraDescs[0].keywords, "lamp lamps");
    // The number is carried over unchanged.
    EXPECT_EQ(room->GetVnum(), 4200);

    // The number is found but never replaced; nothing else matching means no copy.
    EXPECT_FALSE(ReplacedCopy(*room, PlainTextMatcher("4200", false), "1", &count));
    // count is reset to 0 even when no copy is returned.
    EXPECT_EQ(count, 0);
}

TEST(RecordSearch, AssignRecordTakesAZoneAuthorAndRefusesOtherKinds)
{
    Zone zone;
    zone.author = "Old";
    Zone copy = zone;
    copy.author = "New";
    // Assignment works between records of the same kind and is refused, returning false, between a
    // Room and a Zone.
    EXPECT_TRUE(AssignRecord(zone, copy));
    EXPECT_EQ(zone.author, "New");
    Room room;
    EXPECT_FALSE(AssignRecord(room, zone));
}

TEST(RecordSearch, HitsNameTheFieldsInTheOrderReplaceVisitsThem)
{
    // A hit's field position must point at the same text Replace works on.
    DikuFile<Room> rooms;
    rooms.Add(std::make_unique<Room>(MakeRoom()));
    DikuFile<Mobile> mobs;
    mobs.NewItem();
    DikuFile<Thing> things;
    things.NewItem();
    DikuFile<Shop> shops;
    shops.NewItem();
    DikuFile<Zone> zones;
    Zone* zone = static_cast<Zone*>(zones.NewItem());
    zone->author = "someone";
    zone->items.resize(2);
    zone->items[0].comment = "first";
    zone->items[1].comment = "second";
    // "[\s\S]" matches any character, so each non-empty text gives exactly one hit; the final
    // check relies on this when it compares the hit count with the number of non-empty texts.
    RegexMatcher any("[\\s\\S]", true);
    for (DikuFileBase* f : std::initializer_list<DikuFileBase*>{&rooms, &mobs, &things, &shops, &zones}) {
        DikuItem* record = f->At(0);
        std::vector<std::string> visited;
        // visited keeps the field's name for a non-empty text and "" for an empty one, so an index
        // into visited is a field number as VisitRecordTexts counts them.
        VisitRecordTexts(*record, [&](const char* name, std::string& text, bool) {
            visited.push_back(text.empty() ? "" : name);
        });
        std::vector<SearchHit> hits;
        SearchRecords(*f, any, hits, 1000);
        for (const SearchHit& h : hits) {
            ASSERT_LT(static_cast<std::size_t>(h.field), visited.size()) << f->KindName();
            EXPECT_EQ(visited[static_cast<std::size_t>(h.field)], h.fieldName) << f->KindName();
        }
        EXPECT_EQ(hits.size(), static_cast<std::size_t>(std::count_if(visited.begin(), visited.end(),
                                                                       [](const std::string& s) { return !s.empty(); })))
            << f->KindName();
    }
}

TEST(RecordSearch, NarrowingFindsWhatAFullSearchFinds)
{
    DikuFile<Room> rooms;
    for (int v = 1; v <= 4; ++v) {
        Room r = MakeRoom();
        r.SetVnum(v);
        // Odd-numbered rooms lose the description's "lane" and "lanterns", so the narrowed
        // searches must tell rooms apart and not only fields.
        if (v % 2)
            r.description = "Nothing to see.\r\n";
        rooms.Add(std::make_unique<Room>(r));
    }
    // Narrows is true when the new text, taken with the given case rule, contains the old one, so
    // every hit of the new search lies among the old hits.
    EXPECT_TRUE(Narrows("lan", "lantern", false));
    EXPECT_TRUE(Narrows("LAN", "a lantern", false));
    EXPECT_FALSE(Narrows("LAN", "lantern", true));
    EXPECT_FALSE(Narrows("lantern", "lan", false));  // deleting a letter widens the search
    EXPECT_FALSE(Narrows("", "lan", false));

    std::vector<SearchHit> earlier;
    SearchRecords(rooms, PlainTextMatcher("lan", false), earlier, 1000);
    // Each later needle contains "lan", so searching only the earlier hits must give the same
    // records, fields and excerpts, in the same order, as a full search.
    for (const char* now : {"lant", "lanterns", "lane", "lantern lane", "n lan"}) {
        PlainTextMatcher m(now, false);
        std::vector<SearchHit> full, narrowed;
        SearchRecords(rooms, m, full, 1000);
        SearchWithinHits(earlier, m, narrowed, 1000);
        ASSERT_EQ(narrowed.size(), full.size()) << now;
        for (std::size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(narrowed[i].record, full[i].record) << now;
            EXPECT_EQ(narrowed[i].field, full[i].field) << now;
            EXPECT_EQ(narrowed[i].excerpt, full[i].excerpt) << now;
        }
    }
}
