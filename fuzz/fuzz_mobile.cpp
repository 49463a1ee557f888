// The mobile record reader, the standard statistics the editor applies to whatever level a file
// gave, and the equipment listing the simulator shows.

#include "RecordFuzzing.h"

#include "Diku/Mobile.h"
#include "Diku/Thing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    Mobile mobile = Fuzz::ReadRecord<Mobile>(Fuzz::AsText(data, size));
    Fuzz::ExerciseRecord(mobile);
    (void)mobile.race.Name();
    (void)mobile.position.Name();
    (void)mobile.sex.Name();
    (void)mobile.actFlags.NameList(true);
    Fuzz::CheckRecordRoundTrip(mobile);

    Mobile standard(mobile);
    standard.Standardize();

    // Equipped at a worn position taken from the file, as a zone's 'E' command would.
    auto worn = std::make_unique<Thing>();
    worn->action = mobile.action;
    mobile.Equip(std::move(worn), mobile.alignment);
    auto carried = std::make_unique<Thing>();
    carried->action = mobile.view;
    mobile.Equip(std::move(carried), 0);
    (void)mobile.Describe(Contents);
    (void)mobile.Describe(Look);
    return 0;
}
