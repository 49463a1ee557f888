#pragma once
// A record file: the owned, vnum-ordered records of one kind, their stand-alone file format,
// and the process-wide lists through which records are found by virtual number.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Diku/DikuItem.h"
#include "Diku/MProvider.h"

namespace Diku {

class AreFile;
class TextReader;

class DikuFileBase : public MClient, public MProvider {
public:
    DikuFileBase() = default;
    ~DikuFileBase() override;

    void OnNotify(MProvider* source, int code, int hint) override;
    virtual DikuItem* NewItem() = 0;
    virtual DikuItem* AddCopy(const DikuItem& source) = 0;
    // A default record of the file's kind, not yet in the file.
    virtual std::unique_ptr<DikuItem> MakeItem() const = 0;
    // "room", "mobile", ... for messages.
    virtual const char* KindName() const = 0;

    int Count() const { return static_cast<int>(records.size()); }
    DikuItem* At(int index) const { return records[static_cast<std::size_t>(index)].get(); }
    // Position of a record in the file, or -1.
    int IndexOf(const DikuItem* item) const;

    DikuItem* Add(std::unique_ptr<DikuItem> item);
    // Puts a record back where it stood (undoing a removal keeps the order of records with equal
    // numbers); where that would break the order, it goes where Add puts it.
    DikuItem* Insert(std::unique_ptr<DikuItem> item, int index);
    std::unique_ptr<DikuItem> Remove(DikuItem* item);
    DikuItem* FindVnum(int vnum) const;
    // The number a new record takes: 1000 in an empty file, else one above the last record's;
    // when the last holds the highest number there is, the first free one from 1000 on.
    int NextVnum() const;

    // Reads records up to the end mark, an area section keyword or the end of the text. Each
    // record keeps the text it was read from; the text before the first record becomes prefixText
    // and the end mark and what follows up to where reading stopped becomes suffixText.
    void ReadRecords(TextReader& in);
    int Load(const std::string& path);
    // Reads a whole file's bytes, as Load does.
    // path, when given, names the file in reading problems.
    void LoadBytes(std::string bytes, const std::string& path = {});
    // Writes records no edit touched as they were read and everything else through the writers,
    // with the file's text before, between and after the records.
    int Save(const std::string& path) const;
    void WriteFile(std::ostream& out) const;
    void WriteRecords(std::ostream& out) const;
    // The records read as the fromOrder-th to the toOrder-th (exclusive), with the new records
    // that follow them; leading: also the new records that come before every record read.
    void WriteRecords(std::ostream& out, int fromOrder, int toOrder, bool leading) const;
    // The place the next record read takes among those read.
    int NextSourceOrder() const { return nextSourceOrder; }
    // Some record was added, removed or changed since the file was last read.
    bool ChangedSinceRead() const { return changedSinceRead; }
    // How many bytes the file held when it was read.
    std::size_t bytesRead = 0;
    // Every record through its writer, in number order, then the end mark: the canonical form.
    // Damaged records, the zones' file order and the end record's head stay as read.
    int SaveCanonical(const std::string& path) const;
    void WriteCanonicalRecords(std::ostream& out) const;
    // The end mark a canonical save closes with: the one read when it had a head before its "$".
    std::string EndMark() const;
    // Removes every record (with the notifications) and forgets the text kept from reading, so
    // that the file can be read afresh.
    void RemoveAll();
    // The records in the order a save writes them: those read in the order read, others after the
    // record before them in number order.
    std::vector<const DikuItem*> WritingOrder() const;

    // The file as read, outside its records (the comment header, the end mark and what follows).
    std::string prefixText;
    std::string suffixText;
    // Set once the file was read: a save then writes prefixText and suffixText instead of a bare
    // end mark.
    bool keepsText = false;
    // Its lines end with CR LF; what the writers produce gets CR LF too.
    bool crlf = false;
    // Comment lines (";" or "*" first) found between records while reading.
    int commentLines = 0;
    // The file held text but not one record of its kind (a binary file, a file of another kind).
    bool ForeignContent() const { return foreign; }

    // While set, a changed virtual number leaves the record in place (renumbering re-sorts after).
    bool sortSuspended = false;
    // Puts the records back into virtual-number order (stable), with one ItemRemoving/ItemAdded per move.
    void Resort();

    AreFile* area = nullptr;
    // While set, an ItemRemoving is half of a move to a new place (a new number, re-sorting): the
    // record comes back at once.
    bool Moving() const { return moving > 0; }

protected:
    void Clear();

private:
    std::size_t InsertPosition(int vnum) const;
    void MergeGathered(std::vector<std::unique_ptr<DikuItem>>& gathered);
    bool IsSorted() const { return !unsorted; }
    // The list is the order a save writes.
    bool FollowsList() const;

    std::vector<std::unique_ptr<DikuItem>> records;
    bool unsorted = false;
    bool foreign = false;
    int nextSourceOrder = 0;
    // The records read stand in the list in the order read, so a save can follow the list.
    bool listIsWritingOrder = true;
    bool changedSinceRead = false;
    mutable std::size_t lastFound = 0;
    int moving = 0;
};

template <class T>
class DikuFile;

// The live record files of one kind, in order of construction.
template <class T>
class OpenFiles {
public:
    static std::vector<DikuFile<T>*>& List()
    {
        static std::vector<DikuFile<T>*> list;
        return list;
    }
};

template <class T>
class DikuFile : public DikuFileBase {
public:
    DikuFile() { OpenFiles<T>::List().push_back(this); }
    ~DikuFile() override
    {
        auto& list = OpenFiles<T>::List();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        Clear();
    }

    std::unique_ptr<DikuItem> MakeItem() const override { return std::make_unique<T>(); }
    const char* KindName() const override { return T::KindName; }

    DikuItem* NewItem() override
    {
        auto item = std::make_unique<T>();
        item->SetVnum(NextVnum());
        return Add(std::move(item));
    }

    DikuItem* AddCopy(const DikuItem& source) override
    {
        const T* typed = dynamic_cast<const T*>(&source);
        if (!typed)
            return nullptr;
        auto copy = std::make_unique<T>(*typed);
        if (FindVnum(copy->GetVnum()))
            copy->SetVnum(NextVnum());
        return Add(std::move(copy));
    }

    T* Get(int index) const { return static_cast<T*>(At(index)); }
    T* Find(int vnum) const { return static_cast<T*>(FindVnum(vnum)); }
};

// Gathers what write gives in memory and hands it to the atomic save in one piece: a world is
// mostly kept text, and many small writes to the file would cost more than the copy.
int SaveGathered(const std::string& path, const std::function<void(std::ostream&)>& write, std::size_t expected);

// A line the game skips: its first non-blank character is ";" or "*".
bool IsCommentLine(std::string_view line);
// "Note: 61 comment lines kept as they stand" once per file, when there are any.
void NoteKeptComments(int count);
// Text holding nothing but blank lines, comment lines and end marks.
bool HoldsNoData(std::string_view text);

// The first record with this virtual number in all open files of the kind, oldest file first.
template <class T>
T* FindAnyVnum(int vnum)
{
    for (DikuFile<T>* f : OpenFiles<T>::List())
        if (DikuItem* item = f->FindVnum(vnum))
            return static_cast<T*>(item);
    return nullptr;
}

} // namespace Diku
