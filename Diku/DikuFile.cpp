#include "Diku/DikuFile.h"

#include <cctype>
#include <iterator>
#include <limits>
#include <sstream>

#include "Diku/Diagnostics.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

namespace Diku {

DikuFileBase::~DikuFileBase()
{
    Clear();
}

void DikuFileBase::Clear()
{
    while (!records.empty()) {
        const int index = Count() - 1;
        Broadcast(ItemRemoving, index);
        DikuItem* item = records.back().get();
        Unwatch(item);
        std::unique_ptr<DikuItem> owned = std::move(records.back());
        records.pop_back();
        owned.reset();
    }
}

int DikuFileBase::IndexOf(const DikuItem* item) const
{
    if (!item)
        return -1;
    if (!unsorted) {
        // Records are in vnum order: look only among those with the same number.
        const int v = item->GetVnum();
        auto lo = std::lower_bound(records.begin(), records.end(), v,
                                   [](const std::unique_ptr<DikuItem>& r, int x) { return r->GetVnum() < x; });
        for (auto it = lo; it != records.end() && (*it)->GetVnum() == v; ++it)
            if (it->get() == item)
                return static_cast<int>(it - records.begin());
    }
    // A record whose number changed while sorting was suspended, or a file out of order. Walks
    // through such a file (renumbering, re-sorting) ask for the neighbours of the last one found.
    for (const std::size_t guess : {lastFound, lastFound + 1, lastFound - 1})
        if (guess < records.size() && records[guess].get() == item)
            return static_cast<int>(lastFound = guess);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].get() == item)
            return static_cast<int>(lastFound = i);
    return -1;
}

std::size_t DikuFileBase::InsertPosition(int vnum) const
{
    if (!unsorted) {
        auto it = std::upper_bound(records.begin(), records.end(), vnum,
                                   [](int x, const std::unique_ptr<DikuItem>& r) { return x < r->GetVnum(); });
        return static_cast<std::size_t>(it - records.begin());
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i]->GetVnum() > vnum)
            return i;
    return records.size();
}

DikuItem* DikuFileBase::Add(std::unique_ptr<DikuItem> item)
{
    if (!item)
        return nullptr;
    const std::size_t pos = InsertPosition(item->GetVnum());
    DikuItem* raw = item.get();
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
    Watch(raw);
    Broadcast(ItemAdded, static_cast<int>(pos));
    return raw;
}

DikuItem* DikuFileBase::Insert(std::unique_ptr<DikuItem> item, int index)
{
    if (!item)
        return nullptr;
    const int v = item->GetVnum();
    const bool fits = !unsorted && index >= 0 && index <= Count() && (index == 0 || At(index - 1)->GetVnum() <= v) &&
                      (index == Count() || v <= At(index)->GetVnum());
    if (!fits)
        return Add(std::move(item));
    DikuItem* raw = item.get();
    records.insert(records.begin() + index, std::move(item));
    Watch(raw);
    Broadcast(ItemAdded, index);
    return raw;
}

std::unique_ptr<DikuItem> DikuFileBase::Remove(DikuItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    Broadcast(ItemRemoving, index);
    Unwatch(item);
    // A receiver may have changed the file while told; find the record again.
    const int now = IndexOf(item);
    if (now < 0)
        return nullptr;
    std::unique_ptr<DikuItem> owned = std::move(records[static_cast<std::size_t>(now)]);
    records.erase(records.begin() + now);
    if (records.empty())
        unsorted = false;
    return owned;
}

DikuItem* DikuFileBase::FindVnum(int vnum) const
{
    if (!unsorted) {
        auto it = std::lower_bound(records.begin(), records.end(), vnum,
                                   [](const std::unique_ptr<DikuItem>& r, int x) { return r->GetVnum() < x; });
        if (it != records.end() && (*it)->GetVnum() == vnum)
            return it->get();
        return nullptr;
    }
    for (const auto& r : records)
        if (r->GetVnum() == vnum)
            return r.get();
    return nullptr;
}

int DikuFileBase::NextVnum() const
{
    if (records.empty())
        return 1000;
    const int last = records.back()->GetVnum();
    if (last < std::numeric_limits<int>::max())
        return last + 1;
    int v = 1000;
    while (FindVnum(v))
        ++v;
    return v;
}

void DikuFileBase::OnNotify(MProvider* source, int code, int hint)
{
    if (code != NotifyCode::Changed)
        return;
    DikuItem* item = static_cast<DikuItem*>(source);
    if ((hint & HintVnum) && !sortSuspended) {
        ++moving;
        std::unique_ptr<DikuItem> owned = Remove(item);
        --moving;
        if (owned) {
            // The number changed in place: order may be broken only around this record.
            Add(std::move(owned));
        }
        return;
    }
    if (hint & HintVnum)
        unsorted = true;
    const int index = IndexOf(item);
    if (index >= 0) {
        changingHints = hint;
        Broadcast(ItemChanged, index);
        changingHints = 0;
    }
}

void DikuFileBase::Resort()
{
    bool inOrder = true;
    for (std::size_t i = 1; i < records.size() && inOrder; ++i)
        inOrder = records[i - 1]->GetVnum() <= records[i]->GetVnum();
    if (inOrder) {
        unsorted = false;
        return;
    }
    // Take the records out and put them back, as Remove and Add would, so views follow.
    std::vector<std::unique_ptr<DikuItem>> taken;
    ++moving;
    while (!records.empty())
        taken.push_back(Remove(records.back().get()));
    --moving;
    unsorted = false;
    // Taken out last first: turn them round so that records with equal numbers keep their order.
    std::reverse(taken.begin(), taken.end());
    std::stable_sort(taken.begin(), taken.end(),
                     [](const auto& a, const auto& b) { return a->GetVnum() < b->GetVnum(); });
    for (auto& r : taken)
        Add(std::move(r));
}

void DikuFileBase::ReadRecords(TextReader& in)
{
    // With nobody watching, records are gathered and merged in once: a file written in
    // descending order would otherwise cost one shift of the whole list per record.
    const bool bulk = ClientCount() == 0 && !unsorted;
    std::vector<std::unique_ptr<DikuItem>> gathered;
    while (in.Good()) {
        char c;
        if (!in.SkipBlanks())
            break;
        const int headLine = in.Line();
        in.GetNonBlank(c);
        if (c == '#') {
            const int next = in.Peek();
            // Older saves could write a negative number ("#-5"); the record is read and reported
            // rather than ending the file there and losing every record after it.
            const std::string_view ahead = in.Rest();
            const bool negativeHead = ahead.size() > 1 && ahead[0] == '-' && ahead[1] >= '0' && ahead[1] <= '9';
            if ((next >= '0' && next <= '9') || negativeHead) {
                std::unique_ptr<DikuItem> item = MakeItem();
                item->Read(in);
                DikuItem* added = item.get();
                if (bulk)
                    gathered.push_back(std::move(item));
                else
                    Add(std::move(item));
                auto kindName = [this] {
                    std::string kind = KindName();
                    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
                    return kind;
                };
                if (negativeHead) {
                    std::ostringstream msg;
                    msg << kindName() << " #" << added->GetVnum() << " (line " << headLine
                        << "): a virtual number cannot be negative; the record is kept as read\n";
                    Diagnose(msg.str());
                }
                if (in.Failed()) {
                    added->SetDamagedLine(in.Line());
                    std::ostringstream msg;
                    msg << kindName() << " #" << added->GetVnum() << " (line " << headLine << "): ";
                    if (in.AtEnd())
                        msg << "the file ends inside this record\n";
                    else
                        msg << "damaged record at line " << in.Line() << ", kept as read; reading resumes at the next record\n";
                    Diagnose(msg.str());
                    in.SkipToRecordHead();
                }
                continue;
            }
            in.Unget();
            break;
        }
        if (c == '$')
            break;
        std::string rest;
        in.ReadLine(rest);
        if (in.Failed() && !in.AtEnd()) {
            // An overlong stray line: drop the rest of it too.
            in.Clear();
            in.SkipLine(std::string::npos);
        }
        Diagnose("Error: " + std::string(1, c) + rest + "\n");
        if (in.AtEnd())
            break;
        in.Clear();
    }
    if (gathered.empty())
        return;
    // Same order as adding one by one: by number, and records with equal numbers after those
    // already present, in the order read.
    auto byVnum = [](const std::unique_ptr<DikuItem>& a, const std::unique_ptr<DikuItem>& b) {
        return a->GetVnum() < b->GetVnum();
    };
    std::stable_sort(gathered.begin(), gathered.end(), byVnum);
    for (const auto& item : gathered)
        Watch(item.get());
    std::vector<std::unique_ptr<DikuItem>> merged;
    merged.reserve(records.size() + gathered.size());
    std::merge(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()),
               std::make_move_iterator(gathered.begin()), std::make_move_iterator(gathered.end()),
               std::back_inserter(merged), byVnum);
    records = std::move(merged);
}

int DikuFileBase::Load(const std::string& path)
{
    std::string text;
    if (!TextReader::ReadFile(path, text))
        return -1;
    TextReader in(std::move(text));
    ReadingScope scope(path, in);
    ReadRecords(in);
    return 0;
}

void DikuFileBase::WriteRecords(std::ostream& out) const
{
    for (const auto& r : records)
        r->Write(out);
}

int DikuFileBase::Save(const std::string& path) const
{
    return SaveFileAtomically(path, [this](std::ostream& out) {
        WriteRecords(out);
        out << "$~\n";
    });
}

} // namespace Diku
