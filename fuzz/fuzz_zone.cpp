// The zone record reader, the item lines the zone editor's clipboard reads and writes, and the
// list texts of its tree.

#include "RecordFuzzing.h"

#include "Diku/Zone.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    Zone zone = Fuzz::ReadRecord<Zone>(Fuzz::AsText(data, size));
    Fuzz::ExerciseRecord(zone);
    (void)zone.resetMode.Name();
    for (const ZoneItem& item : zone.items) {
        (void)item.Text();
        // An item copied to the clipboard and pasted back is the same item.
        std::ostringstream out;
        item.WriteItem(out);
        TextReader in(out.str());
        ZoneItem pasted;
        pasted.ReadItem(in);
        if (!(pasted == item))
            Fuzz::Fail("a zone item pasted back differs from the one copied", out.str());
    }
    Fuzz::CheckRecordRoundTrip(zone);
    return 0;
}
