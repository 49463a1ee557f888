// Change hints: copying a record over another reports exactly the hint of each field that
// differs, which the modified mark, the lists and the open editors rely on.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestSupport.h"

using namespace Diku;
using Note = DikuTest::Recorder::Note;

namespace {

// Describes one field check: the lambda changes only that field on a copy of a default record, and
// the hint is what assigning the copy back must report. The template parameter lets one driver
// serve rooms, things, mobiles, shops and zones.
template <class R>
struct HintCase {
    // Used only as the SCOPED_TRACE label, so a failing expectation names the field it came from.
    const char* field;
    // Must make the record differ from a default one in this field alone; touching a second field
    // would add a second note and fail the case.
    std::function<void(R&)> change;
    // Expected as the second member of the single note, always paired with NotifyCode::Changed.
    int hint;
};

// For each case: a record with the one field changed is assigned over an unchanged one, which
// must send one notification carrying exactly the field's hint and end up writing the same text.
template <class R>
void ExpectEachFieldReportsItsHint(const std::vector<HintCase<R>>& cases)
{
    // Each case starts from fresh records, so no case inherits another's changes or notes.
    for (const HintCase<R>& c : cases) {
        SCOPED_TRACE(c.field);
        // The target stays default; the copy taken next differs from it only by what c.change
        // does.
        R target;
        R changed = target;
        c.change(changed);
        // The recorder is attached after the copy has been changed, so any notes it holds can only
        // come from the assignment below.
        DikuTest::Recorder rec(&target);
        // The assignment operator is what is under test: it must find the differing field and
        // notify for it.
        target = changed;
        // Comparing the whole vector also rejects extra or missing notes. For the "vnum" case it
        // must be exactly {{Changed, HintVnum}}, not a hint per touched member nor a second,
        // generic note.
        EXPECT_EQ(rec.notes, (std::vector<Note>{{NotifyCode::Changed, c.hint}}));
        // The written text proves the assignment really copied the field, not merely announced it.
        EXPECT_EQ(DikuTest::Written(target), DikuTest::Written(changed));
    }
}

} // namespace

// Several room fields share a hint: the exit cases both expect RoomHintExits, and level, top,
// bottom, left and right all expect RoomHintLayout.
TEST(ChangeHints, Room)
{
    ExpectEachFieldReportsItsHint<Room>({
        {"vnum", [](Room& r) { r.SetVnum(7); }, HintVnum},
        {"name", [](Room& r) { r.SetName("Cellar"); }, HintName},
        {"description", [](Room& r) { r.description = "Damp.\r\n"; }, RoomHintDescription},
        {"flags", [](Room& r) { r.flags = 0x8u; }, RoomHintFlags},
        {"sector", [](Room& r) { r.sector = 2; }, RoomHintSector},
        {"river direction", [](Room& r) { r.riverDir = 3; }, RoomHintRiverDir},
        {"river speed", [](Room& r) { r.riverSpeed = 4; }, RoomHintRiverSpeed},
        {"mobile limit", [](Room& r) { r.mobLimit = 5; }, RoomHintMobLimit},
        {"teleport flags", [](Room& r) { r.teleFlags = 0x2u; }, RoomHintTeleFlags},
        {"teleport time", [](Room& r) { r.teleTime = 6; }, RoomHintTeleTime},
        {"teleport room", [](Room& r) { r.teleRoom = 3001; }, RoomHintTeleRoom},
        {"teleport delay", [](Room& r) { r.teleDelay = 8; }, RoomHintTeleDelay},
        {"extra descriptions", [](Room& r) { r.extraDescs.emplace_back("sign", "It reads: keep out.\r\n"); },
         RoomHintExtraDescs},
        {"procedures", [](Room& r) { r.procs.push_back("room_proc"); }, RoomHintProcs},
        {"exits", [](Room& r) { r.SetExit(0, 3002); }, RoomHintExits},
        {"exit key", [](Room& r) {
             // The default target has no exits, so this copy differs in having exit 0 at all and
             // in that exit's key.
             r.SetExit(0, 3002);
             // Both differences fall in the exit list, yet only one note is expected, so the
             // assignment reports the list as a whole rather than per exit or per member.
             r.exits[0].key = 12;
         }, RoomHintExits},
        {"level", [](Room& r) { r.level = 1; }, RoomHintLayout},
        {"top", [](Room& r) { r.top = 10; }, RoomHintLayout},
        {"bottom", [](Room& r) { r.bottom = 10; }, RoomHintLayout},
        {"left", [](Room& r) { r.left = 10; }, RoomHintLayout},
        {"right", [](Room& r) { r.right = 10; }, RoomHintLayout},
    });
}

// Objects are the Thing type; each field below has a hint of its own.
TEST(ChangeHints, Object)
{
    ExpectEachFieldReportsItsHint<Thing>({
        {"vnum", [](Thing& t) { t.SetVnum(7); }, HintVnum},
        {"name", [](Thing& t) { t.SetName("sword"); }, HintName},
        {"view", [](Thing& t) { t.view = "A sword lies here."; }, ThingHintView},
        {"action", [](Thing& t) { t.action = "a sword"; }, ThingHintAction},
        {"use", [](Thing& t) { t.use = "You swing it."; }, ThingHintUse},
        {"type", [](Thing& t) { t.type = 5; }, ThingHintType},
        {"wear flags", [](Thing& t) { t.wearFlags = 0x2001u; }, ThingHintWearFlags},
        {"extra flags", [](Thing& t) { t.extraFlags = 0x1u; }, ThingHintExtraFlags},
        {"restriction flags", [](Thing& t) { t.restrictionFlags = 0x4u; }, ThingHintRestrictionFlags},
        {"weight", [](Thing& t) { t.weight = 12; }, ThingHintWeight},
        {"cost", [](Thing& t) { t.cost = 500; }, ThingHintCost},
        {"rent", [](Thing& t) { t.rent = -1; }, ThingHintRent},
        {"values", [](Thing& t) { t.values[3] = 4; }, ThingHintValues},
        {"level", [](Thing& t) { t.level = 20; }, ThingHintLevel},
        {"affects", [](Thing& t) { t.affects.push_back({18, 2}); }, ThingHintAffects},
        {"affect modifier", [](Thing& t) {
             // As with room exits, adding an affect and then changing its modifier makes two
             // differences in one list.
             t.affects.push_back({18, 2});
             // One ThingHintAffects note is still expected for the combined change.
             t.affects[0].modifier = 3;
         }, ThingHintAffects},
        {"extra descriptions", [](Thing& t) { t.extraDescs.emplace_back("blade", "Sharp.\r\n"); },
         ThingHintExtraDescs},
        {"procedures", [](Thing& t) { t.procs.push_back("sword_proc"); }, ThingHintProcs},
    });
}

// Every mobile field here has a distinct hint, so no two cases share an expectation.
TEST(ChangeHints, Mobile)
{
    ExpectEachFieldReportsItsHint<Mobile>({
        {"vnum", [](Mobile& m) { m.SetVnum(7); }, HintVnum},
        {"name", [](Mobile& m) { m.SetName("guard"); }, HintName},
        {"procedures", [](Mobile& m) { m.procs.push_back("spec_guard"); }, MobHintProcs},
        {"action", [](Mobile& m) { m.action = "the guard"; }, MobHintAction},
        {"view", [](Mobile& m) { m.view = "A guard stands here."; }, MobHintView},
        {"description", [](Mobile& m) { m.description = "Stern.\r\n"; }, MobHintDescription},
        {"damage", [](Mobile& m) { m.damage = "2d6+1"; }, MobHintDamage},
        {"hit points", [](Mobile& m) { m.hitPoints = "5d10+20"; }, MobHintHitPoints},
        {"sound", [](Mobile& m) { m.sound = "The guard hums."; }, MobHintSound},
        {"distant sound", [](Mobile& m) { m.distantSound = "Someone hums."; }, MobHintDistantSound},
        {"type", [](Mobile& m) { m.type = 'S'; }, MobHintType},
        {"act flags", [](Mobile& m) { m.actFlags = 0x2u; }, MobHintActFlags},
        {"affect flags", [](Mobile& m) { m.affectFlags = 0x8u; }, MobHintAffectFlags},
        {"alignment", [](Mobile& m) { m.alignment = -350; }, MobHintAlignment},
        {"speed", [](Mobile& m) { m.speed = 3; }, MobHintSpeed},
        {"level", [](Mobile& m) { m.level = 12; }, MobHintLevel},
        {"thac0", [](Mobile& m) { m.thac0 = 9; }, MobHintThac0},
        {"armor class", [](Mobile& m) { m.armorClass = -2; }, MobHintArmorClass},
        {"mana", [](Mobile& m) { m.mana = 40; }, MobHintMana},
        {"move", [](Mobile& m) { m.move = 90; }, MobHintMove},
        {"gold", [](Mobile& m) { m.gold = 100; }, MobHintGold},
        {"experience", [](Mobile& m) { m.experience = 2500; }, MobHintExperience},
        {"race", [](Mobile& m) { m.race = 3; }, MobHintRace},
        {"position", [](Mobile& m) { m.position = 5; }, MobHintPosition},
        {"default position", [](Mobile& m) { m.defaultPosition = 4; }, MobHintDefaultPosition},
        {"sex", [](Mobile& m) { m.sex = 2; }, MobHintSex},
        {"immunities", [](Mobile& m) { m.immunities = 0x1u; }, MobHintImmunities},
        {"resistances", [](Mobile& m) { m.resistances = 0x2u; }, MobHintResistances},
        {"susceptibilities", [](Mobile& m) { m.susceptibilities = 0x4u; }, MobHintSusceptibilities},
    });
}

// The two arrays are changed at indices 4 and 2, so the comparison must look past the first
// element; the four opening and closing hours share ShopHintHours.
TEST(ChangeHints, Shop)
{
    ExpectEachFieldReportsItsHint<Shop>({
        {"vnum", [](Shop& s) { s.SetVnum(7); }, HintVnum},
        {"keeper", [](Shop& s) { s.keeper = 3005; }, ShopHintKeeper},
        {"room", [](Shop& s) { s.room = 3010; }, ShopHintRoom},
        {"producing", [](Shop& s) { s.producing[4] = 3020; }, ShopHintProducing},
        {"trades", [](Shop& s) { s.trades[2] = 5; }, ShopHintTrades},
        {"buy profit", [](Shop& s) { s.buyProfit = 1.5; }, ShopHintBuyProfit},
        {"sell profit", [](Shop& s) { s.sellProfit = 0.5; }, ShopHintSellProfit},
        {"if broke", [](Shop& s) { s.ifBroke = 1; }, ShopHintIfBroke},
        {"if attacked", [](Shop& s) { s.ifAttacked = 2; }, ShopHintIfAttacked},
        {"first opening", [](Shop& s) { s.open1 = 6; }, ShopHintHours},
        {"first closing", [](Shop& s) { s.close1 = 22; }, ShopHintHours},
        {"second opening", [](Shop& s) { s.open2 = 1; }, ShopHintHours},
        {"second closing", [](Shop& s) { s.close2 = 3; }, ShopHintHours},
        {"keeper has no item", [](Shop& s) { s.keeperNoItem = "%s No."; }, ShopHintKeeperNoItem},
        {"seller has no item", [](Shop& s) { s.sellerNoItem = "%s None."; }, ShopHintSellerNoItem},
        {"seller broke", [](Shop& s) { s.sellerBroke = "%s Poor."; }, ShopHintSellerBroke},
        {"keeper broke", [](Shop& s) { s.keeperBroke = "%s Broke."; }, ShopHintKeeperBroke},
        {"wrong type", [](Shop& s) { s.wrongType = "%s Not that."; }, ShopHintWrongType},
        {"tell sell", [](Shop& s) { s.tellSell = "%s %d, please."; }, ShopHintTellSell},
        {"tell buy", [](Shop& s) { s.tellBuy = "%s Here's %d."; }, ShopHintTellBuy},
    });
}

// Zone items are checked both for a new entry and for an argument inside one, and both expect
// ZoneHintItems.
TEST(ChangeHints, Zone)
{
    // A zone reports each changed field on its own: these are single notifications too.
    ExpectEachFieldReportsItsHint<Zone>({
        {"vnum", [](Zone& z) { z.SetVnum(30); }, HintVnum},
        {"name", [](Zone& z) { z.SetName("Town"); }, HintName},
        {"top room", [](Zone& z) { z.topRoom = 3099; }, ZoneHintTopRoom},
        {"lifespan", [](Zone& z) { z.lifespan = 15; }, ZoneHintLifespan},
        {"reset mode", [](Zone& z) { z.resetMode = 0; }, ZoneHintResetMode},
        {"items", [](Zone& z) { z.items.emplace_back(); }, ZoneHintItems},
        {"item argument", [](Zone& z) {
             // A default item is added first so that index 0 exists when its argument is written.
             z.items.emplace_back();
             // Writing args[2] on the new item still yields one note, as the list is reported
             // whole.
             z.items[0].args[2] = 4;
         }, ZoneHintItems},
    });
}

// The setters that editors and the simulator call on a record directly.
TEST(ChangeHints, SettersReportTheirField)
{
    // Holds both records because the setters under test belong to either type; whichever record a
    // case leaves alone must stay silent.
    struct Case {
        const char* what;
        std::function<void(Thing&, Zone&)> change;
        int hint;
    };
    // Each case calls one setter once, and the loop calls it a second time with the same value.
    const Case cases[] = {
        {"object action", [](Thing& t, Zone&) { t.SetAction("a sword"); }, ThingHintAction},
        {"object view", [](Thing& t, Zone&) { t.SetView("A sword lies here."); }, ThingHintView},
        {"object use", [](Thing& t, Zone&) { t.SetUse("You swing it."); }, ThingHintUse},
        {"object value", [](Thing& t, Zone&) { t.SetValue(2, 9); }, ThingHintValues},
        {"zone author", [](Thing&, Zone& z) { z.SetAuthor("Mara"); }, ZoneHintAuthor},
    };
    // Each case gets a fresh object and zone, so the first call always changes a default value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Thing t;
        Zone z;
        // Watching both records means a setter that notified the wrong record, or both of them,
        // shows up as an extra note.
        DikuTest::Recorder objectNotes(&t), zoneNotes(&z);
        c.change(t, z);
        // The two recorders' notes are merged so a single comparison covers both records.
        std::vector<Note> all = objectNotes.notes;
        all.insert(all.end(), zoneNotes.notes.begin(), zoneNotes.notes.end());
        // Exactly one note across the pair: the setter's own record and its own hint.
        EXPECT_EQ(all, (std::vector<Note>{{NotifyCode::Changed, c.hint}}));
        // The same value again is no change.
        objectNotes.notes.clear();
        zoneNotes.notes.clear();
        // Same arguments as before, so the field already holds the value being set.
        c.change(t, z);
        // The setters must compare before notifying; an unconditional notify would mark the record
        // modified for nothing.
        EXPECT_TRUE(objectNotes.notes.empty() && zoneNotes.notes.empty());
    }
}
