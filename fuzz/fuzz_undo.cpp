// Random sequences of edit commands on the example area: every command applies, then all are
// reverted newest first and the area must save exactly as before; applying them again must give
// exactly what the sequence gave. Now and then the area is read again in place from what it
// would save, as the editor does when its file changed on disk: the history is dropped first,
// as the editor drops it, and undoing afterwards goes back to the text of that reload.

#include <memory>
#include <vector>

#include "FuzzSupport.h"

#include "Diku/AreFile.h"
#include "Diku/EditCommand.h"

namespace {

std::string g_world;

constexpr int MaxCommands = 64;

class Bytes {
public:
    Bytes(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    bool More() const { return at < size; }
    int Next() { return at < size ? data[at++] : 0; }
    // A signed value near the numbers the example area uses, or a far one now and then.
    int Number()
    {
        const int b = Next();
        if (b < 16)
            return (b - 8) * 100000000;
        return 4190 + b % 40;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

Diku::DikuFileBase& FileOf(Diku::AreFile& area, int which)
{
    switch (which % 5) {
    case 0: return area.rooms;
    case 1: return area.mobiles;
    case 2: return area.objects;
    case 3: return area.shops;
    default: return area.zones;
    }
}

std::unique_ptr<Diku::EditCommand> MakeCommand(Diku::AreFile& area, Bytes& in)
{
    using namespace Diku;
    const int kind = in.Next() % 8;
    DikuFileBase& file = FileOf(area, in.Next());
    DikuItem* some = file.Count() > 0 ? file.At(in.Next() % file.Count()) : nullptr;
    Room* room = area.rooms.Count() > 0 ? area.rooms.Get(in.Next() % area.rooms.Count()) : nullptr;
    switch (kind) {
    case 0:
        return AddRecordCommand::NewRecord(file);
    case 1:
        return some ? AddRecordCommand::Copy(file, *some, "Duplicate") : nullptr;
    case 2:
        return some ? std::make_unique<RemoveRecordCommand>(file, *some) : nullptr;
    case 3: {
        if (!some)
            return nullptr;
        std::unique_ptr<DikuItem> copy = some->Clone();
        copy->SetVnum(in.Number());
        copy->SetName(std::string(static_cast<std::size_t>(in.Next() % 4), 'x'));
        return std::make_unique<ReplaceRecordCommand>(*some, std::move(copy));
    }
    case 4:
        return room ? std::make_unique<SetExitCommand>(*room, in.Next() % 7 - 1, in.Number()) : nullptr;
    case 5:
        return room ? std::make_unique<SetLayoutCommand>(
                          *room, MapRect{in.Number(), in.Number(), in.Number(), in.Number()}, in.Next() % 3 - 1)
                    : nullptr;
    case 6: {
        RenumberSwitches s;
        const int bits = in.Next();
        s.doMobiles = bits & 1;
        s.doRooms = bits & 2;
        s.doShops = bits & 4;
        s.doThings = bits & 8;
        s.doZone = bits & 16;
        return std::make_unique<RenumberCommand>(area, 1 + in.Next() * 200, s);
    }
    default: {
        auto forget = std::make_unique<SetLayoutCommand>("Forget Positions");
        for (int i = 0; i < area.rooms.Count(); i += 1 + in.Next() % 3)
            forget->Add(*area.rooms.Get(i), SetLayoutCommand::Place{});
        return forget;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    g_world = Fuzz::ExampleWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Diku::AreFile area;
    Fuzz::ReadInto(area, g_world);
    std::string original = Fuzz::SaveText(area);

    Bytes in(data, size);
    std::vector<std::unique_ptr<Diku::EditCommand>> done;
    int steps = 0;
    while (in.More() && steps++ < MaxCommands) {
        if (in.Next() % 11 == 0) {
            const std::string disk = Fuzz::SaveText(area);
            done.clear();
            area.RemoveAll();
            Fuzz::ReadInto(area, disk);
            original = Fuzz::SaveText(area);
            continue;
        }
        std::unique_ptr<Diku::EditCommand> command = MakeCommand(area, in);
        if (!command)
            continue;
        command->Apply();
        (void)command->Text();
        done.push_back(std::move(command));
    }
    const std::string edited = Fuzz::SaveText(area);
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        (*it)->Revert();
    if (Fuzz::SaveText(area) != original)
        Fuzz::Fail("undoing every command did not give back the area as last read", Fuzz::SaveText(area));
    for (auto& command : done)
        command->Apply();
    if (Fuzz::SaveText(area) != edited)
        Fuzz::Fail("redoing every command did not give the edited area", Fuzz::SaveText(area));
    return 0;
}
