// The object record reader and the texts the object editor and the simulator show for it.

#include "RecordFuzzing.h"

#include "Diku/Thing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    // ReadRecord also notes whether this read was damaged, and CheckRecordRoundTrip relies on that
    // note.
    Thing thing = Fuzz::ReadRecord<Thing>(Fuzz::AsText(data, size));
    Fuzz::ExerciseRecord(thing);
    for (const ThingAffect& a : thing.affects)
        (void)a.Text();
    for (const ExtraDesc& x : thing.extraDescs)
        (void)x.ListText();
    // All four value slots are asked for, whatever the type read.
    for (int i = 0; i < 4; ++i)
        (void)thing.GetValue(i);
    (void)thing.type.Name();
    (void)thing.extraFlags.NameList(true);
    (void)thing.wearFlags.NameList(true);
    (void)thing.restrictionFlags.NameList(true);
    // The worn position takes the file's raw first value, so Name must cope with any number.
    thing.wornPosition = thing.values[0];
    (void)thing.wornPosition.Name();
    Fuzz::CheckRecordRoundTrip(thing);
    return 0;
}
