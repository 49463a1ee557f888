// The Merc 2.2 import on arbitrary text, then the native save of what it made: imported records
// must save, read back and save again unchanged.

#include "FuzzSupport.h"

#include "Diku/AreFile.h"
#include "Diku/MercImporter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    AreFile area;
    TextReader in(TextReader::Normalize(Fuzz::AsText(data, size)));
    MercImporter::Instance().Import(in, area);
    Fuzz::CheckSavedTextIsStable<AreFile>(Fuzz::SaveText(area));
    return 0;
}
