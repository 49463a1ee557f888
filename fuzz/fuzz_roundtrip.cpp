// The round-trip property for every record kind and for the area file: whatever a reader made of
// its input, saving it, reading the save and saving again gives the same bytes, and reading the
// save draws no complaint.

#include "FuzzSupport.h"

#include "Diku/AreFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    const std::string_view input = Fuzz::AsText(data, size);
    Fuzz::CheckRoundTrip<DikuFile<Room>>(input);
    Fuzz::CheckRoundTrip<DikuFile<Mobile>>(input);
    Fuzz::CheckRoundTrip<DikuFile<Thing>>(input);
    Fuzz::CheckRoundTrip<DikuFile<Shop>>(input);
    Fuzz::CheckRoundTrip<DikuFile<Zone>>(input);
    Fuzz::CheckRoundTrip<AreFile>(input);
    return 0;
}
