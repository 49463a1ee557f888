// The area file reader (sections in any order, "#LAYOUT" lines, unknown keywords), then the
// renumbering of what was read, the area's notifications while its records change, and the
// area torn down.

#include "FuzzSupport.h"

#include "Diku/AreFile.h"
#include "Diku/Renumber.h"

namespace {

// Every notification an area passes on must name a record that exists at that moment.
class Watcher : public Diku::MClient {
public:
    explicit Watcher(Diku::AreFile& a) : area(a) { Watch(&area); }
    void OnNotify(Diku::MProvider*, int code, int hint) override
    {
        // Codes 1024 to 1038 form five groups of three, one group per file in this order; for
        // example, code 1030 gives (1030 - 1024) / 3 = 2, the shops.
        const Diku::DikuFileBase* files[] = {&area.mobiles, &area.rooms, &area.shops, &area.objects, &area.zones};
        // A code outside that range names no position in these files, so it is not checked.
        if (code < 1024 || code > 1038)
            return;
        const Diku::DikuFileBase* file = files[(code - 1024) / 3];
        // The hint must be a valid position at the moment of the notice. Describe then reads that
        // record, so the position is used and not only compared.
        if (hint < 0 || hint >= file->Count())
            Fuzz::Fail("an area passed on a position outside its file", std::to_string(code) + " " + std::to_string(hint));
        (void)file->At(hint)->Describe(Diku::Title);
    }

private:
    Diku::AreFile& area;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    auto area = std::make_unique<AreFile>();
    // The watcher is made before the read, so notices sent while reading are checked too.
    Watcher watcher(*area);
    Fuzz::ReadInto(*area, TextReader::Normalize(Fuzz::AsText(data, size)));
    (void)Fuzz::SaveText(*area);
    if (size > 0) {
        // The low five bits of the first byte choose the passes; for example, 0x05 runs mobiles
        // and shops.
        RenumberSwitches passes;
        passes.doMobiles = data[0] & 1;
        passes.doRooms = data[0] & 2;
        passes.doShops = data[0] & 4;
        passes.doThings = data[0] & 8;
        passes.doZone = data[0] & 16;
        // The base depends on the input size, so it stays between RenumberBaseMin and
        // RenumberBaseMin + RenumberBaseMax - 1.
        Renumber(*area, RenumberBaseMin + static_cast<int>(size % RenumberBaseMax), passes);
        const DikuFileBase* files[] = {&area->mobiles, &area->rooms, &area->shops, &area->objects, &area->zones};
        // Every file must come out sorted by number; equal neighbours pass.
        for (const DikuFileBase* file : files)
            for (int i = 1; i < file->Count(); ++i)
                if (file->At(i - 1)->GetVnum() > file->At(i)->GetVnum())
                    Fuzz::Fail("a renumbered file is out of order", Fuzz::SaveText(*area));
    }
    std::ostringstream layout;
    area->WriteLayout(layout);
    for (int i = 0; i < area->rooms.Count(); ++i) {
        Room* room = area->rooms.Get(i);
        // Each room's level and bottom grow by one, so every room's layout changes.
        room->SetLayout(room->level + 1, room->top, room->bottom + 1, room->left, room->right);
    }
    if (area->objects.Count() > 0)
        area->objects.At(0)->SetName("renamed");
    if (area->mobiles.Count() > 0)
        area->mobiles.At(0)->SetVnum(area->mobiles.At(area->mobiles.Count() - 1)->GetVnum());
    area->zones.NewItem();
    (void)Fuzz::SaveText(*area);
    // The area is torn down while the watcher still exists, so notices from the teardown fall
    // under the same check.
    area.reset();
    return 0;
}
