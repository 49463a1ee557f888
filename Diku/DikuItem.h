#pragma once
// The base of every world record: identity, name, text forms, opening its editor and the
// containment the simulator builds when it loads mobiles and objects into rooms.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Diku/Asker.h"
#include "Diku/MProvider.h"
#include "Diku/SharedText.h"

namespace Diku {

class TextReader;

enum DescribeKey : int {
    Title = 0,
    Short = 1,
    Long = 2,
    Look = 3,
    Description = 4,
    Contents = 5,
};

extern const std::string DefaultItemName;  // "unnamed"

class DikuItem;

// Text with every line feed preceded by a CR, for files whose lines end so.
std::string WithCrLf(std::string_view text);

class DikuItem : public MProvider {
public:
    DikuItem();
    DikuItem(const DikuItem& other);
    DikuItem& operator=(const DikuItem& other);
    virtual ~DikuItem();

    virtual std::string SectionName() const = 0;
    virtual void SetVnum(int v);
    virtual int GetVnum() const { return vnum; }
    virtual void SetName(const std::string& n);
    virtual std::string GetName() const { return name; }
    virtual const std::string& NameRef() const { return name; }
    virtual bool IsNamed(const std::string& keyword) const;
    virtual std::string Describe(int key) const;
    // Opens the record's editor through the asker. 1 when left with Next, -1 with Prev, 0 otherwise.
    virtual int Edit(Asker& asker, Asker::Parent parent, const RecordPlace& place = {});
    virtual void Read(TextReader& in) = 0;
    virtual void Write(std::ostream& out) const = 0;
    virtual DikuItem* Container() const { return container; }

    // Containment. The container owns its contents.
    DikuItem* AddContent(std::unique_ptr<DikuItem> item);
    // Moves a record that another record holds into this one (at the end).
    DikuItem* MoveContent(DikuItem* item);
    std::unique_ptr<DikuItem> RemoveContent(DikuItem* item);
    DikuItem* FindContent(const std::string& keyword) const;
    const std::vector<std::unique_ptr<DikuItem>>& ContentList() const;
    bool HasContents() const { return contents && !contents->empty(); }
    void DestroyContents();

    // A fresh copy of the same kind (the kind's copy construction).
    virtual std::unique_ptr<DikuItem> Clone() const = 0;

    // The file line at which reading this record broke off, 0 when it was read whole. The fields
    // after that point hold their defaults. Copies carry it; assignment leaves it alone.
    int DamagedLine() const { return damagedLine; }
    void SetDamagedLine(int line) { damagedLine = line; }
    // The exact text the record was read from, from its head to where its reader stopped. It
    // outlives edits: a save writes it as it is while the record is untouched, and after an edit
    // writes it with only the lines of the changed fields made anew. A copy starts without it.
    // It is a view into the bytes of the file it was read from, shared by all records of that file.
    const SharedText& SourceText() const { return sourceText; }
    bool HasSourceText() const { return hasSourceText; }
    // Sets the read text and marks the record untouched since.
    void SetSourceText(SharedText text);
    void SetSourceText(std::string text) { SetSourceText(SharedText(std::move(text))); }
    SharedText TakeSourceText();
    // Some field written in the record's text changed since it was read.
    bool TextEdited() const { return textEdited; }
    void SetTextEdited(bool edited) { textEdited = edited; }
    // A save writes the read text byte for byte.
    bool WritesAsRead() const { return hasSourceText && !textEdited; }
    // What followed the record in its file up to the next record: blank lines, comment lines and
    // lines no reader understood. It is written after the record even when the record changed.
    const std::string& TrailingText() const { return trailingText; }
    void SetTrailingText(std::string text) { trailingText = std::move(text); }
    // Where the record stood among those read from its file; -1 for a record made since, or one
    // whose number changed (it then goes where its number puts it).
    int SourceOrder() const { return sourceOrder; }
    void SetSourceOrder(int order) { sourceOrder = order; }
    // Writes the kept text (merged with the changed fields after an edit), else the record's
    // writer; then the trailing text. crlf: what the writer gives goes out with CR LF line ends.
    void WriteKept(std::ostream& out, bool crlf) const;
    // The record's text as a save writes it, without the trailing text.
    std::string SavedText(bool crlf) const;
    // A record kind may keep a spelling of its own that a new record of the file should share
    // (a shop head's tilde); other is a record of the file it joins.
    virtual void TakeSpellingOf(const DikuItem& other) { (void)other; }

protected:
    void OnChangeReported(int hints) override;
    // The record's read text was set: a kind that writes a spelling of its own takes it from there.
    virtual void OnSourceText(std::string_view text) { (void)text; }
    // Change hints of fields that are not part of the record's own text (a room's map position
    // lives in a section of its own).
    virtual int HintsOutsideText() const { return 0; }

    // Takes one field of another record, reporting its hint when the value differs.
    template <class V>
    void TakeField(V& mine, const V& theirs, int hint)
    {
        if (!(mine == theirs)) {
            mine = theirs;
            Changed(hint);
        }
    }
    // Reads the rest of a record's head line; its leading number is the virtual number.
    void ReadHead(TextReader& in);

    int vnum = 0;
    std::string name;

private:
    int damagedLine = 0;
    DikuItem* container = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<DikuItem>>> contents;
    SharedText sourceText;
    std::string trailingText;
    int sourceOrder = -1;
    bool hasSourceText = false;
    bool textEdited = false;
};

} // namespace Diku
