#include "Diku/AreFile.h"

#include "Diku/Diagnostics.h"
#include "Diku/RecordKinds.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

#include <unordered_map>

namespace Diku {

AreFile::AreFile()
{
    for (DikuFileBase* f : {static_cast<DikuFileBase*>(&mobiles), static_cast<DikuFileBase*>(&rooms),
                            static_cast<DikuFileBase*>(&shops), static_cast<DikuFileBase*>(&objects),
                            static_cast<DikuFileBase*>(&zones)}) {
        Watch(f);
        f->area = this;
    }
}

// The members go first, zones to mobiles, while this area still passes their notifications
// on; then the provider part tells the area's receivers it is gone.
AreFile::~AreFile() = default;

void AreFile::OnNotify(MProvider* source, int code, int hint)
{
    for (const KindInfo& k : RecordKinds())
        if (source == static_cast<MProvider*>(&FileOfKind(*this, k.kind))) {
            Broadcast(code + k.areaOffset, hint);
            return;
        }
}

int AreFile::Load(const std::string& path)
{
    std::string text;
    if (!TextReader::ReadFile(path, text))
        return -1;
    TextReader in(std::move(text));
    ReadingScope scope(path, in);
    ReadArea(in);
    return 0;
}

int AreFile::Save(const std::string& path) const
{
    return SaveFileAtomically(path, [this](std::ostream& out) { WriteArea(out); });
}

void AreFile::WriteArea(std::ostream& out) const
{
    if (mobiles.Count() > 0) {
        out << "#MOBILES\n";
        mobiles.WriteRecords(out);
    }
    if (objects.Count() > 0) {
        out << "#OBJECTS\n";
        objects.WriteRecords(out);
    }
    if (rooms.Count() > 0) {
        out << "#ROOMS\n";
        rooms.WriteRecords(out);
        out << "#LAYOUT\n";
        WriteLayout(out);
    }
    if (shops.Count() > 0) {
        out << "#SHOPS\n";
        shops.WriteRecords(out);
    }
    if (zones.Count() > 0) {
        out << "#ZONE\n";
        zones.WriteRecords(out);
    }
}

void AreFile::WriteLayout(std::ostream& out) const
{
    for (int i = 0; i < rooms.Count(); ++i) {
        const Room* r = rooms.Get(i);
        out << r->GetVnum() << ' ' << r->level << ' ' << r->top << ' ' << r->left << ' ' << r->bottom << ' '
            << r->right << '\n';
    }
    out << "~\n";
}

void AreFile::ReadArea(TextReader& in)
{
    while (in.Good()) {
        // The files this system writes carry no "#EOF": their end is no unknown section.
        if (!in.SkipBlanks())
            return;
        std::string word;
        in.ReadWord(word);
        if (word == "#MOBILES")
            mobiles.ReadRecords(in);
        else if (word == "#OBJECTS")
            objects.ReadRecords(in);
        else if (word == "#ROOMS")
            rooms.ReadRecords(in);
        else if (word == "#SHOPS")
            shops.ReadRecords(in);
        else if (word == "#ZONE")
            zones.ReadRecords(in);
        else if (word == "#LAYOUT")
            ReadLayout(in);
        else if (word == "#EOF")
            return;
        else {
            Diagnose("Unknown File Section: " + word + "\n");
            return;
        }
    }
}

void AreFile::ReadLayout(TextReader& in)
{
    if (!in.SkipLine(std::string::npos))
        return;
    std::unordered_map<int, int> sameNumberSeen;
    while (in.SkipBlanks()) {
        const int first = in.Peek();
        if (first == '~') {
            in.SkipLine(std::string::npos);
            return;
        }
        // A section keyword: the "~" is missing, and what follows is not layout.
        if (first == '#')
            return;
        std::string line;
        if (!in.ReadLine(line, std::string::npos))
            return;
        // Each line is read on its own: a damaged line is reported and the next one still counts.
        TextReader fields(line);
        int vnum = 0;
        int v[5] = {0, 0, 0, 0, 0};
        bool ok = fields.ReadInt(vnum);
        for (int& x : v)
            ok = ok && fields.ReadInt(x);
        if (!ok) {
            Diagnose("Error: " + line + "\n");
            continue;
        }
        // A line for a room the area does not hold is dropped. Rooms sharing a number take
        // their lines in file order, as WriteLayout wrote them; surplus lines go to the first.
        Room* room = rooms.Find(vnum);
        if (room) {
            const int nth = sameNumberSeen[vnum]++;
            const int at = rooms.IndexOf(room) + nth;
            if (nth > 0 && at < rooms.Count() && rooms.At(at)->GetVnum() == vnum)
                room = rooms.Get(at);
        }
        if (room) {
            room->level = v[0];
            room->top = v[1];
            room->left = v[2];
            room->bottom = v[3];
            room->right = v[4];
        }
    }
}

} // namespace Diku
