// Change notification, keyword matching, text forms and containment shared by every record.

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace Diku;
using DikuTest::Recorder;
using Note = Recorder::Note;

namespace {

// A provider with nothing added, so these tests drive the base notification machinery directly.
class Provider : public MProvider {};

// Unwatches a provider from inside its own notification.
class Leaver : public MClient {
public:
    // Registers in the constructor, so a Leaver is already a receiver when the broadcast test
    // starts.
    explicit Leaver(MProvider* p) : provider(p) { Watch(p); }
    void OnNotify(MProvider*, int, int) override
    {
        ++calls;
        // Unwatching while the provider is still broadcasting is the case under test: the provider
        // has to finish with its remaining receivers and not call this one again.
        Unwatch(provider);
    }
    MProvider* provider;
    int calls = 0;
};

// The name is the keyword list that IsNamed and FindContent match against, and action is the short
// text that Describe(Contents) lists. The holder owns the new Thing, and the pointer AddContent
// returns is cast back to Thing because it was built as one.
Thing* AddThing(DikuItem& holder, const std::string& name, const std::string& shortText)
{
    auto t = std::make_unique<Thing>();
    t->SetName(name);
    t->action = shortText;
    return static_cast<Thing*>(holder.AddContent(std::move(t)));
}

} // namespace

TEST(ObserverUpdates, SendOneNotificationPerOutermostUpdate)
{
    Provider p;
    Recorder r(&p);

    // Outside any update, Changed sends at once with the hint it was given.
    p.Changed(0x4);
    EXPECT_EQ(r.notes, (std::vector<Note>{{NotifyCode::Changed, 0x4}}));

    r.notes.clear();
    // Hints from nested updates are ORed together (0x2 | 0x10 = 0x12) and sent once, only when the
    // outermost EndUpdate closes the depth.
    p.BeginUpdate();
    p.Changed(0x2);
    p.BeginUpdate();
    p.Changed(0x10);
    p.EndUpdate();
    EXPECT_TRUE(r.notes.empty()) << "an inner EndUpdate must not send";
    p.EndUpdate();
    EXPECT_EQ(r.notes, (std::vector<Note>{{NotifyCode::Changed, 0x12}}));

    r.notes.clear();
    // CancelUpdate drops the pending 0x2 hint. A later update whose only hint is 0 sends nothing,
    // and surplus EndUpdate or CancelUpdate calls at depth 0 leave the depth at 0.
    p.BeginUpdate();
    p.Changed(0x2);
    p.CancelUpdate();
    p.BeginUpdate();
    p.Changed(0);
    p.EndUpdate();
    p.EndUpdate();  // none open: ignored
    p.CancelUpdate();
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(p.UpdateDepth(), 0);
}

TEST(ObserverUpdates, SettingTheCurrentValueSendsNothing)
{
    Room room;
    // Set before the recorder watches, so this first change is not recorded.
    room.SetVnum(3001);
    Recorder r(&room);
    // Writing the value already held, including the name a new room starts with, must send
    // nothing.
    room.SetVnum(3001);
    room.SetName("unnamed");
    EXPECT_TRUE(r.notes.empty());
    room.SetName("Temple");
    EXPECT_EQ(r.notes, (std::vector<Note>{{NotifyCode::Changed, HintName}}));
}

TEST(ObserverBroadcast, AReceiverLeavingDuringABroadcastIsNotCalledAgainAndOthersAre)
{
    Provider p;
    Recorder before(&p);
    // The leaver sits between two recorders, so receivers both before it and after it must still
    // get both broadcasts.
    Leaver leaver(&p);
    Recorder after(&p);

    p.Broadcast(7, 1);
    p.Broadcast(8, 2);
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(before.notes.size(), 2u);
    EXPECT_EQ(after.notes.size(), 2u);
    EXPECT_FALSE(leaver.IsWatching(&p));
}

TEST(ObserverBroadcast, WatchingTwiceRegistersOnce)
{
    Provider p;
    Recorder r;
    // The second Watch adds no second registration, so one broadcast gives one note.
    r.Watch(&p);
    r.Watch(&p);
    EXPECT_EQ(p.ClientCount(), 1u);
    p.Broadcast(5, 0);
    EXPECT_EQ(r.notes.size(), 1u);
    r.Unwatch(&p);
    EXPECT_EQ(p.ClientCount(), 0u);
    p.Broadcast(5, 0);
    EXPECT_EQ(r.notes.size(), 1u);
}

TEST(ObserverBroadcast, ADestroyedProviderSaysSoOnceAndForgetsItsReceivers)
{
    Recorder r;
    {
        // The sword held by the room is destroyed with it, yet the room's watcher expects exactly
        // one Destroyed note with hint 0.
        auto room = std::make_unique<Room>();
        r.Watch(room.get());
        AddThing(*room, "sword", "a sword");
        room.reset();
    }
    EXPECT_EQ(r.notes, (std::vector<Note>{{NotifyCode::Destroyed, 0}}));
}

TEST(KeywordMatch, MatchesWholeBlankSeparatedWordsOnly)
{
    struct Case {
        const char* name;
        const char* keyword;
        bool named;
    };
    // The cases show the matching rules: case-sensitive, whole words only, and only blanks
    // separate words (a tab or hyphen does not). Repeated or trailing blanks are tolerated, and an
    // empty name matches nothing.
    const Case cases[] = {
        {"dog", "dog", true},        {"big dog", "dog", true},     {"a  dog", "dog", true},
        {"dog cat", "dog", true},    {"dogs", "dog", false},       {"Dog", "dog", false},
        {"hot-dog", "dog", false},   {"", "dog", false},           {"big\tdog", "dog", false},
        {"big dog ", "dog", true},   {"do", "dog", false},         {"cat   ", "dog", false},
    };
    for (const Case& c : cases) {
        Thing t;
        t.SetName(c.name);
        EXPECT_EQ(t.IsNamed(c.keyword), c.named) << "name '" << c.name << "' keyword '" << c.keyword << "'";
    }
}

TEST(Describe, BaseFormsOfARecord)
{
    Zone zone;  // uses the base forms unchanged
    // The title is the vnum, " - ", then the name; a new zone gives 0 and "unnamed".
    EXPECT_EQ(zone.Describe(Title), "0 - unnamed");
    EXPECT_EQ(zone.Describe(Short), "");
    EXPECT_EQ(zone.Describe(Look), "Contents:  Empty\r\n");
    // Keys outside the known set, here 6 and -1, both give the same fixed unknown-key text.
    for (int key : {6, -1})
        EXPECT_EQ(zone.Describe(key), "Unknown Describe Key: ..\\Diku\\DikuItem:__LINE__") << key;
}

TEST(Contents, ListingMovingAndDestroying)
{
    Thing chest;
    // An empty holder prints two spaces before "Empty". A non-empty one prints each short text on
    // its own CR LF line, in the order added.
    EXPECT_EQ(chest.Describe(Contents), "Contents:  Empty\r\n");
    Thing* coin = AddThing(chest, "coin gold", "a gold coin");
    AddThing(chest, "gem", "a gem");
    EXPECT_EQ(chest.Describe(Contents), "Contents: \r\na gold coin\r\na gem\r\n");
    // "gold" is the second word of "coin gold", so it finds the coin.
    EXPECT_EQ(chest.FindContent("gold"), coin);
    EXPECT_EQ(chest.FindContent("silver"), nullptr);

    Thing bag;
    AddThing(bag, "rope", "a rope");
    // MoveContent takes the coin from the chest, appends it after the bag's existing rope,
    // re-points Container and returns the same pointer.
    EXPECT_EQ(bag.MoveContent(coin), coin);
    EXPECT_EQ(coin->Container(), &bag);
    EXPECT_EQ(chest.Describe(Contents), "Contents: \r\na gem\r\n");
    EXPECT_EQ(bag.Describe(Contents), "Contents: \r\na rope\r\na gold coin\r\n");

    // Destroying a holder destroys what it holds; each tells its own receivers.
    Recorder coinWatcher(coin);
    // Each destroyed content notifies its own watchers once.
    bag.DestroyContents();
    EXPECT_EQ(coinWatcher.notes, (std::vector<Note>{{NotifyCode::Destroyed, 0}}));
    EXPECT_FALSE(bag.HasContents());

    // RemoveContent hands over ownership and clears Container. Asking the chest again for an item
    // it no longer holds gives null.
    std::unique_ptr<DikuItem> gem = chest.RemoveContent(chest.FindContent("gem"));
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->Container(), nullptr);
    EXPECT_EQ(chest.RemoveContent(gem.get()), nullptr) << "only the holder may remove";
}

TEST(Assignment, ReportsTheUnionOfChangedFieldsOnce)
{
    Room a;
    Room b;
    b.SetVnum(5);
    b.SetName("Hall");
    b.description = "A hall.\r\n";
    b.top = 10;
    Recorder r(&a);
    // Four fields differ, so one note carries the OR of their four hints. Repeating the identical
    // assignment changes nothing and sends nothing.
    a = b;
    EXPECT_EQ(r.notes,
              (std::vector<Note>{{NotifyCode::Changed, HintVnum | HintName | RoomHintDescription | RoomHintLayout}}));
    r.notes.clear();
    a = b;
    EXPECT_TRUE(r.notes.empty());
}
