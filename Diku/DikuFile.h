#pragma once
// A record file: the records of one kind (RecordList), their stand-alone file format, and the
// process-wide lists through which records are found by virtual number.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Diku/AtomicSave.h"
#include "Diku/DikuItem.h"
#include "Diku/RecordList.h"

namespace Diku {

class TextReader;

// A record file: its records (RecordList) and its text — reading it, writing it back as read
// where nothing changed, and saving it.
class DikuFileBase : public RecordList {
public:
    DikuFileBase() = default;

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
    SaveResult Save(const std::string& path) const;
    void WriteFile(std::ostream& out) const;
    void WriteRecords(std::ostream& out) const;
    // The records read as the fromOrder-th to the toOrder-th (exclusive), with the new records
    // that follow them; leading: also the new records that come before every record read.
    void WriteRecords(std::ostream& out, int fromOrder, int toOrder, bool leading) const;
    // The place the next record read takes among those read.
    int NextSourceOrder() const { return nextSourceOrder; }
    // How many bytes the file held when it was read.
    std::size_t bytesRead = 0;
    // Every record through its writer, in number order, then the end mark: the canonical form.
    // Damaged records, the zones' file order and the end record's head stay as read.
    SaveResult SaveCanonical(const std::string& path) const;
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

private:
    // The list is the order a save writes.
    bool FollowsList() const;

    bool foreign = false;
    int nextSourceOrder = 0;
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
        // While this is still a file of its kind: receivers told of each removal may ask it.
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
SaveResult SaveGathered(const std::string& path, const std::function<void(std::ostream&)>& write, std::size_t expected);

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
