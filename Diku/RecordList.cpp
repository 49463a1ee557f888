#include "Diku/RecordList.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Diku {

RecordList::~RecordList()
{
    Clear();
}

void RecordList::Clear()
{
    while (!records.empty()) {
        const int index = Count() - 1;
        Broadcast(ItemRemoving, index);
        std::unique_ptr<DikuItem> owned = std::move(records.back());
        records.pop_back();
        LetGo(owned.get());
        owned.reset();
    }
}

void RecordList::ClearRecords()
{
    Clear();
    unsorted = false;
    listIsWritingOrder = true;
    changedSinceRead = false;
}

int RecordList::IndexOf(const DikuItem* item) const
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
    // A record whose number changed while sorting was suspended, or a list out of order. Walks
    // through such a list (renumbering, re-sorting) ask for the neighbours of the last one found.
    for (const std::size_t guess : {lastFound, lastFound + 1, lastFound - 1})
        if (guess < records.size() && records[guess].get() == item)
            return static_cast<int>(lastFound = guess);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].get() == item)
            return static_cast<int>(lastFound = i);
    return -1;
}

std::size_t RecordList::InsertPosition(int vnum) const
{
    if (!unsorted) {
        // Records read in order each go last.
        if (records.empty() || records.back()->GetVnum() <= vnum)
            return records.size();
        auto it = std::upper_bound(records.begin(), records.end(), vnum,
                                   [](int x, const std::unique_ptr<DikuItem>& r) { return x < r->GetVnum(); });
        return static_cast<std::size_t>(it - records.begin());
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i]->GetVnum() > vnum)
            return i;
    return records.size();
}

DikuItem* RecordList::Add(std::unique_ptr<DikuItem> item)
{
    if (!item)
        return nullptr;
    const std::size_t pos = InsertPosition(item->GetVnum());
    DikuItem* raw = item.get();
    changedSinceRead = true;
    // A record read elsewhere (taken out and put back) may stand out of its read order here.
    if (raw->SourceOrder() >= 0)
        listIsWritingOrder = false;
    // A new record is spelled as the list's records are.
    if (!raw->HasSourceText() && !records.empty())
        raw->TakeSpellingOf(*records.front());
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
    Take(raw);
    Broadcast(ItemAdded, static_cast<int>(pos));
    return raw;
}

DikuItem* RecordList::Insert(std::unique_ptr<DikuItem> item, int index)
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
    Take(raw);
    Broadcast(ItemAdded, index);
    return raw;
}

std::unique_ptr<DikuItem> RecordList::Remove(DikuItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    changedSinceRead = true;
    Broadcast(ItemRemoving, index);
    // A receiver may have changed the list while told; find the record again.
    const int now = IndexOf(item);
    if (now < 0)
        return nullptr;
    std::unique_ptr<DikuItem> owned = std::move(records[static_cast<std::size_t>(now)]);
    records.erase(records.begin() + now);
    LetGo(owned.get());
    if (records.empty())
        unsorted = false;
    return owned;
}

DikuItem* RecordList::FindVnum(int vnum) const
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

int RecordList::NextVnum() const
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

void RecordList::OnNotify(MProvider* source, int code, int hint)
{
    if (code != NotifyCode::Changed)
        return;
    changedSinceRead = true;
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
    if (index >= 0)
        Broadcast(ItemChanged, index);
}

void RecordList::Resort()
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

void RecordList::AddRead(std::vector<std::unique_ptr<DikuItem>>& read)
{
    // Same order as adding one by one: by number, and records with equal numbers after those
    // already present, in the order read.
    auto byVnum = [](const std::unique_ptr<DikuItem>& a, const std::unique_ptr<DikuItem>& b) {
        return a->GetVnum() < b->GetVnum();
    };
    std::stable_sort(read.begin(), read.end(), byVnum);
    for (const auto& item : read)
        Take(item.get());
    if (records.empty()) {
        records = std::move(read);
        read.clear();
        return;
    }
    std::vector<std::unique_ptr<DikuItem>> merged;
    merged.reserve(records.size() + read.size());
    std::merge(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()),
               std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()),
               std::back_inserter(merged), byVnum);
    records = std::move(merged);
    read.clear();
}

void RecordList::MarkRead()
{
    int lastOrder = -1;
    listIsWritingOrder = true;
    for (const auto& r : records) {
        if (r->SourceOrder() < 0)
            continue;
        if (r->SourceOrder() < lastOrder) {
            listIsWritingOrder = false;
            break;
        }
        lastOrder = r->SourceOrder();
    }
    changedSinceRead = false;
}

} // namespace Diku
