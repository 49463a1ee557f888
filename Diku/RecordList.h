#pragma once
// The records of one kind that a file holds: owned, in virtual-number order, and the change
// notifications through which views follow them. Reading, writing and saving the file's text is
// the record file's part (DikuFile.h); this part knows nothing of text.

#include <memory>
#include <vector>

#include "Diku/DikuItem.h"
#include "Diku/MProvider.h"

namespace Diku {

class AreFile;

class RecordList : public MClient, public MProvider {
public:
    RecordList() = default;
    ~RecordList() override;

    // A record it holds changed: a new number moves it, anything else is passed on as ItemChanged.
    void OnNotify(MProvider* source, int code, int hint) override;
    virtual DikuItem* NewItem() = 0;
    virtual DikuItem* AddCopy(const DikuItem& source) = 0;
    // A default record of the list's kind, not yet in the list.
    virtual std::unique_ptr<DikuItem> MakeItem() const = 0;
    // "room", "mobile", ... for messages.
    virtual const char* KindName() const = 0;

    int Count() const { return static_cast<int>(records.size()); }
    DikuItem* At(int index) const { return records[static_cast<std::size_t>(index)].get(); }
    // Position of a record in the list, or -1.
    int IndexOf(const DikuItem* item) const;

    DikuItem* Add(std::unique_ptr<DikuItem> item);
    // Puts a record back where it stood (undoing a removal keeps the order of records with equal
    // numbers); where that would break the order, it goes where Add puts it.
    DikuItem* Insert(std::unique_ptr<DikuItem> item, int index);
    std::unique_ptr<DikuItem> Remove(DikuItem* item);
    DikuItem* FindVnum(int vnum) const;
    // The number a new record takes: 1000 in an empty list, else one above the last record's;
    // when the last holds the highest number there is, the first free one from 1000 on.
    int NextVnum() const;

    // Some record was added, removed or changed since the records were last read.
    bool ChangedSinceRead() const { return changedSinceRead; }

    // While set, a changed virtual number leaves the record in place (renumbering re-sorts after).
    bool sortSuspended = false;
    // Puts the records back into virtual-number order (stable), with one ItemRemoving/ItemAdded per move.
    void Resort();

    AreFile* area = nullptr;
    // While set, an ItemRemoving is half of a move to a new place (a new number, re-sorting): the
    // record comes back at once.
    bool Moving() const { return moving > 0; }

protected:
    // Removes every record, last first, with an ItemRemoving for each.
    void Clear();
    // Clear, and forgets what the list knew of the order records were read in.
    void ClearRecords();
    // Takes records just read, in the order read, as Add would one by one but without an ItemAdded
    // each: only for a list nobody watches.
    void AddRead(std::vector<std::unique_ptr<DikuItem>>& read);
    // Reading ended: the list is as read, and learns whether it still stands in the order read.
    void MarkRead();
    // The records read stand in the list in the order read (nothing read went back out of place).
    bool InReadOrder() const { return listIsWritingOrder; }
    bool IsSorted() const { return !unsorted; }
    const std::vector<std::unique_ptr<DikuItem>>& Records() const { return records; }

private:
    std::size_t InsertPosition(int vnum) const;
    // Takes a record into the list: the list hears of its changes from now on.
    void Take(DikuItem* item) { item->SetOwner(this); }
    void LetGo(DikuItem* item) { item->SetOwner(nullptr); }

    std::vector<std::unique_ptr<DikuItem>> records;
    bool unsorted = false;
    bool listIsWritingOrder = true;
    bool changedSinceRead = false;
    mutable std::size_t lastFound = 0;
    int moving = 0;
};

} // namespace Diku
