// The shop record reader: numbers, price factors and the seven tilde-text messages.

#include "RecordFuzzing.h"

#include "Diku/Shop.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    Shop shop = Fuzz::ReadRecord<Shop>(Fuzz::AsText(data, size));
    Fuzz::ExerciseRecord(shop);
    for (const EnumValue& t : shop.trades)
        (void)t.Name();
    Fuzz::CheckRecordRoundTrip(shop);
    return 0;
}
