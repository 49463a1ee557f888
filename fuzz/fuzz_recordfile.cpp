// Stand-alone record files: the same bytes read as each of the five kinds (".wld", ".mob",
// ".obj", ".shp", ".zon"), then what the list views do with a file: add, copy, renumber, re-sort,
// look up across open files, remove, save.

#include "FuzzSupport.h"

#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"

namespace {

template <class T>
void Exercise(std::string_view input)
{
    using namespace Diku;
    DikuFile<T> file;
    Fuzz::ReadInto(file, TextReader::Normalize(input));
    const int read = file.Count();
    (void)Fuzz::SaveText(file);
    if (read == 0)
        return;
    const int firstVnum = file.At(0)->GetVnum();
    if (FindAnyVnum<T>(firstVnum) == nullptr)
        Fuzz::Fail("a record read is not found by its number", std::to_string(firstVnum));
    file.AddCopy(*file.At(read - 1));
    file.NewItem();
    // A renumbering run: numbers change in place, then one re-sort.
    file.sortSuspended = true;
    for (int i = 0; i < file.Count(); i += 2)
        file.At(i)->SetVnum(file.At(i)->GetVnum() ^ 0x55);
    file.sortSuspended = false;
    file.Resort();
    for (int i = 1; i < file.Count(); ++i)
        if (file.At(i - 1)->GetVnum() > file.At(i)->GetVnum())
            Fuzz::Fail("a re-sorted file is out of order", Fuzz::SaveText(file));
    // Editing a number outside a renumbering moves the record at once.
    file.At(file.Count() - 1)->SetVnum(firstVnum);
    std::unique_ptr<DikuItem> removed = file.Remove(file.At(0));
    if (!removed || file.Count() != read + 1)
        Fuzz::Fail("removing a record miscounted", Fuzz::SaveText(file));
    (void)Fuzz::SaveText(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = Fuzz::AsText(data, size);
    Exercise<Diku::Room>(input);
    Exercise<Diku::Mobile>(input);
    Exercise<Diku::Thing>(input);
    Exercise<Diku::Shop>(input);
    Exercise<Diku::Zone>(input);
    return 0;
}
