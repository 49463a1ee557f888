// The room record reader and what the editors and the simulator do with a room read from a file.

#include "RecordFuzzing.h"

#include "Diku/Room.h"
#include "Diku/TextFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Diku;
    Room room = Fuzz::ReadRecord<Room>(Fuzz::AsText(data, size));
    Fuzz::ExerciseRecord(room);
    (void)room.ExitsLine();
    for (const Exit& e : room.exits) {
        (void)e.ListText();
        (void)room.FindExit(e.direction);
    }
    for (const ExtraDesc& x : room.extraDescs)
        (void)x.ListText();
    // The room editor folds the description for its box and unfolds it on OK.
    for (int width : {0, 1, 5, 72}) {
        const std::string wrapped = WrapText(room.description, width);
        (void)UnwrapText(wrapped, width);
    }
    Fuzz::CheckRecordRoundTrip(room);
    return 0;
}
