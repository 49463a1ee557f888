#include "Diku/DikuFile.h"

#include <cctype>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "Diku/Diagnostics.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"
#include "Diku/Zone.h"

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

void DikuFileBase::RemoveAll()
{
    Clear();
    prefixText.clear();
    suffixText.clear();
    keepsText = false;
    crlf = false;
    commentLines = 0;
    foreign = false;
    unsorted = false;
    nextSourceOrder = 0;
    listIsWritingOrder = true;
    changedSinceRead = false;
    bytesRead = 0;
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
    changedSinceRead = true;
    // A record read elsewhere (taken out and put back) may stand out of its read order here.
    if (raw->SourceOrder() >= 0)
        listIsWritingOrder = false;
    // A new record is spelled as the file's records are.
    if (!raw->HasSourceText() && !records.empty())
        raw->TakeSpellingOf(*records.front());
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
    changedSinceRead = true;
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

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::size_t LineStart(std::string_view text, std::size_t pos)
{
    const std::size_t nl = pos == 0 ? std::string_view::npos : text.rfind('\n', pos - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
}

std::size_t NextLineStart(std::string_view text, std::size_t pos)
{
    const std::size_t nl = text.find('\n', pos);
    return nl == std::string_view::npos ? text.size() : nl + 1;
}

bool IsBlankLine(std::string_view line)
{
    for (const char c : line)
        if (!IsSpace(c) && c != '\n')
            return false;
    return true;
}

// Where the text of a record whose head stands at pos begins: the start of its line, unless
// something other than blanks stands before the head there.
std::size_t RecordStart(std::string_view text, std::size_t pos)
{
    const std::size_t start = LineStart(text, pos);
    for (std::size_t i = start; i < pos; ++i)
        if (!IsSpace(text[i]))
            return pos;
    return start;
}

// A head line whose next non-blank line begins with "$" and closes the text ("#99999" then "$~"),
// or one with nothing but blanks after it, ends the records.
bool IsEndMarkHead(std::string_view text, std::size_t head)
{
    const std::size_t next = NextLineStart(text, head);
    if (!IsRecordHeadLine(text.substr(head, next - head - (next > head && text[next - 1] == '\n' ? 1 : 0))))
        return false;
    std::size_t p = next;
    while (p < text.size() && (IsSpace(text[p]) || text[p] == '\n'))
        ++p;
    if (p >= text.size())
        return true;
    if (text[p] != '$')
        return false;
    // After the "$" line only blank and comment lines: anything more would make it a record
    // named "$" (whose writer always gives more lines).
    for (std::size_t q = NextLineStart(text, p); q < text.size();) {
        const std::size_t next = NextLineStart(text, q);
        const std::string_view line = text.substr(q, next - q);
        if (!IsBlankLine(line) && !IsCommentLine(line))
            return false;
        q = next;
    }
    return true;
}

int CountCommentLines(std::string_view text)
{
    int n = 0;
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t next = NextLineStart(text, p);
        if (IsCommentLine(text.substr(p, next - p)))
            ++n;
        p = next;
    }
    return n;
}

// Where the blank and comment lines that close a record's text begin (the text runs from
// from to to, and the record's head line is never part of them).
std::size_t ClosingLinesStart(std::string_view text, std::size_t from, std::size_t to)
{
    const std::size_t firstLineEnd = std::min(NextLineStart(text, from), to);
    std::size_t start = to;
    while (start > firstLineEnd) {
        const std::size_t lineStart = std::max(LineStart(text, start - 1), firstLineEnd);
        const std::string_view line = text.substr(lineStart, start - lineStart);
        if (!IsBlankLine(line) && !IsCommentLine(line))
            break;
        start = lineStart;
    }
    return start;
}

} // namespace

bool IsCommentLine(std::string_view line)
{
    std::size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
        ++p;
    return p < line.size() && (line[p] == ';' || line[p] == '*');
}

void NoteKeptComments(int count)
{
    if (count <= 0)
        return;
    ReportNote(0, "Note: " + std::to_string(count) + (count == 1 ? " comment line" : " comment lines") +
                      " kept as they stand");
}

bool HoldsNoData(std::string_view text)
{
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t next = NextLineStart(text, p);
        const std::string_view line = text.substr(p, next - p);
        std::size_t q = 0;
        while (q < line.size() && IsSpace(line[q]))
            ++q;
        const bool empty = q >= line.size() || line[q] == '\n';
        if (!empty && !IsCommentLine(line) && line[q] != '$' && !IsEndMarkHead(text, p + q))
            return false;
        p = next;
    }
    return true;
}

void DikuFileBase::ReadRecords(TextReader& in)
{
    // With nobody watching, records are gathered and merged in once: a file written in
    // descending order would otherwise cost one shift of the whole list per record.
    const bool bulk = ClientCount() == 0 && !unsorted;
    std::vector<std::unique_ptr<DikuItem>> gathered;
    const std::string_view text = in.Text();
    const std::size_t sectionStart = in.Pos();
    // The record read last, where its text began and where its reader stopped.
    DikuItem* last = nullptr;
    std::size_t lastStart = 0;
    std::size_t lastStop = 0;
    bool first = true;
    std::size_t recordsEnd = std::string::npos;
    std::size_t stopAt = std::string::npos;
    // Hands the text up to `to` to the record read last (or to the prefix when there is none yet).
    auto closeText = [&](std::size_t to) {
        if (first) {
            prefixText = in.Source(sectionStart, to);
            commentLines += CountCommentLines(text.substr(sectionStart, to - sectionStart));
            first = false;
            return;
        }
        if (!last)
            return;
        std::size_t stop = std::min(std::max(lastStop, lastStart), to);
        if (stop > lastStart && text[stop - 1] != '\n')
            stop = std::min(NextLineStart(text, stop), to);
        const std::size_t trailing = std::min(stop, ClosingLinesStart(text, lastStart, to));
        last->SetSourceText(in.Source(lastStart, trailing));
        last->SetTrailingText(in.Source(trailing, to));
        commentLines += CountCommentLines(text.substr(trailing, to - trailing));
        last = nullptr;
    };
    while (in.Good()) {
        char c;
        if (!in.SkipBlanks())
            break;
        const std::size_t headPos = in.Pos();
        const int headLine = in.Line();
        in.GetNonBlank(c);
        if (c == '#') {
            const int next = in.Peek();
            // Older saves could write a negative number ("#-5"); the record is read and reported
            // rather than ending the file there and losing every record after it.
            const std::string_view ahead = in.Rest();
            const bool negativeHead = ahead.size() > 1 && ahead[0] == '-' && ahead[1] >= '0' && ahead[1] <= '9';
            if ((next >= '0' && next <= '9') || negativeHead) {
                if (!negativeHead && IsEndMarkHead(text, headPos)) {
                    recordsEnd = RecordStart(text, headPos);
                    // The end mark and its "$" line are the last this reader takes.
                    in.Unget();
                    in.SkipLine(std::string::npos);
                    if (in.SkipBlanks() && in.Peek() == '$')
                        in.SkipLine(std::string::npos);
                    stopAt = in.Pos();
                    break;
                }
                const std::size_t start = std::max(RecordStart(text, headPos), first ? sectionStart : lastStart);
                closeText(start);
                std::unique_ptr<DikuItem> item = MakeItem();
                item->Read(in);
                NoteRecordRead(*item);
                DikuItem* added = item.get();
                added->SetSourceOrder(nextSourceOrder++);
                last = added;
                lastStart = start;
                lastStop = in.Pos();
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
                        << "): a virtual number cannot be negative; the record is kept as read";
                    ReportProblem(*added, 0, msg.str());
                }
                if (in.Failed()) {
                    if (added->DamagedLine() == 0)
                        added->SetDamagedLine(in.Line());
                    std::ostringstream msg;
                    msg << kindName() << " #" << added->GetVnum() << " (line " << headLine << "): ";
                    if (in.AtEnd())
                        msg << "the file ends inside this record";
                    else
                        msg << "damaged record at line " << in.Line() << ", kept as read; reading resumes at the next record";
                    ReportProblem(*added, 0, msg.str());
                    // A record cut off before the end mark must not take the end mark with it:
                    // it would be kept inside the record's text and a save would add another.
                    if (in.BackToEndMark(NextLineStart(text, headPos)))
                        lastStop = in.Pos();
                    else
                        in.SkipToRecordHead();
                }
                continue;
            }
            in.Unget();
            recordsEnd = RecordStart(text, headPos);
            stopAt = headPos;
            break;
        }
        if (c == '$') {
            recordsEnd = RecordStart(text, headPos);
            stopAt = in.Pos();
            break;
        }
        std::string rest;
        in.ReadLine(rest);
        if (in.Failed() && !in.AtEnd()) {
            // An overlong stray line: drop the rest of it too.
            in.Clear();
            in.SkipLine(std::string::npos);
        }
        // Comment lines are the builder's notes, kept where they stand; anything else is reported.
        // The line stays with the text of the record before it, and so does its report.
        if (c != ';' && c != '*') {
            if (last)
                ReportProblem(*last, 0, "Error: " + std::string(1, c) + rest);
            else
                ReportProblem(0, "Error: " + std::string(1, c) + rest);
        }
        if (in.AtEnd())
            break;
        in.Clear();
    }
    if (recordsEnd == std::string::npos)
        recordsEnd = stopAt = text.size();
    if (stopAt < recordsEnd)
        stopAt = recordsEnd;
    closeText(std::max(recordsEnd, first ? sectionStart : lastStart));
    suffixText = in.Source(recordsEnd, stopAt);
    if (!gathered.empty())
        MergeGathered(gathered);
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

void DikuFileBase::MergeGathered(std::vector<std::unique_ptr<DikuItem>>& gathered)
{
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
    std::string bytes;
    if (!TextReader::ReadBytes(path, bytes))
        return -1;
    LoadBytes(std::move(bytes), path);
    return 0;
}

void DikuFileBase::LoadBytes(std::string bytes, const std::string& path)
{
    bytesRead = bytes.size();
    TextReader in = TextReader::WithSource(std::move(bytes));
    // Reading problems name the file and their line.
    std::optional<ReadingScope> scope;
    if (!path.empty())
        scope.emplace(path, in);
    const int before = Count();
    const int commentsBefore = commentLines;
    ReadRecords(in);
    // Whatever follows the end mark stays with the file, bytes after a Ctrl-Z too.
    suffixText += in.SourceToEnd(in.Pos());
    keepsText = true;
    crlf = in.CrLf();
    foreign = Count() == before && !HoldsNoData(in.Text());
    NoteKeptComments(commentLines - commentsBefore);
}

namespace {

// The game gives each zone the rooms above the top of the zone before it in the file, so zones
// keep their file order and a zone that is new goes where its top keeps the tops ascending.
std::vector<const DikuItem*> ZoneWritingOrder(std::vector<const DikuItem*> read,
                                              const std::vector<const DikuItem*>& leading,
                                              const std::unordered_map<const DikuItem*, std::vector<const DikuItem*>>& following)
{
    std::stable_sort(read.begin(), read.end(),
                     [](const DikuItem* a, const DikuItem* b) { return a->SourceOrder() < b->SourceOrder(); });
    std::vector<const DikuItem*> order = read;
    auto top = [](const DikuItem* z) { return static_cast<const Zone*>(z)->topRoom; };
    auto place = [&](const DikuItem* z) {
        auto at = std::find_if(order.begin(), order.end(), [&](const DikuItem* o) { return top(o) > top(z); });
        order.insert(at, z);
    };
    for (const DikuItem* z : leading)
        place(z);
    for (const DikuItem* r : read) {
        auto it = following.find(r);
        if (it != following.end())
            for (const DikuItem* z : it->second)
                place(z);
    }
    return order;
}

} // namespace

bool DikuFileBase::FollowsList() const
{
    if (!listIsWritingOrder)
        return false;
    // A new zone goes by its top room rather than by its number.
    if (!records.empty() && dynamic_cast<const Zone*>(records.front().get()))
        for (const auto& r : records)
            if (r->SourceOrder() < 0)
                return false;
    return true;
}

std::vector<const DikuItem*> DikuFileBase::WritingOrder() const
{
    if (FollowsList()) {
        std::vector<const DikuItem*> order;
        order.reserve(records.size());
        for (const auto& r : records)
            order.push_back(r.get());
        return order;
    }
    std::vector<const DikuItem*> read;
    // Records made since reading follow the record before them in number order (or lead).
    std::vector<const DikuItem*> leading;
    std::unordered_map<const DikuItem*, std::vector<const DikuItem*>> following;
    const DikuItem* anchor = nullptr;
    bool inOrder = true;
    int lastOrder = -1;
    for (const auto& r : records) {
        if (r->SourceOrder() >= 0) {
            read.push_back(r.get());
            anchor = r.get();
            inOrder = inOrder && r->SourceOrder() > lastOrder;
            lastOrder = r->SourceOrder();
        } else {
            inOrder = false;
            (anchor ? following[anchor] : leading).push_back(r.get());
        }
    }
    std::vector<const DikuItem*> order;
    order.reserve(records.size());
    if (!records.empty() && dynamic_cast<const Zone*>(records.front().get()))
        return ZoneWritingOrder(read, leading, following);
    if (inOrder) {
        for (const auto& r : records)
            order.push_back(r.get());
        return order;
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const DikuItem* a, const DikuItem* b) { return a->SourceOrder() < b->SourceOrder(); });
    order.insert(order.end(), leading.begin(), leading.end());
    for (const DikuItem* r : read) {
        order.push_back(r);
        auto it = following.find(r);
        if (it != following.end())
            order.insert(order.end(), it->second.begin(), it->second.end());
    }
    return order;
}

void DikuFileBase::WriteRecords(std::ostream& out) const
{
    if (FollowsList()) {
        for (const auto& r : records)
            r->WriteKept(out, crlf);
        return;
    }
    for (const DikuItem* r : WritingOrder())
        r->WriteKept(out, crlf);
}

void DikuFileBase::WriteRecords(std::ostream& out, int fromOrder, int toOrder, bool leading) const
{
    bool in = leading;
    auto put = [&](const DikuItem* r) {
        if (r->SourceOrder() >= 0)
            in = r->SourceOrder() >= fromOrder && r->SourceOrder() < toOrder;
        if (in)
            r->WriteKept(out, crlf);
    };
    if (FollowsList()) {
        for (const auto& r : records)
            put(r.get());
        return;
    }
    for (const DikuItem* r : WritingOrder())
        put(r);
}

void DikuFileBase::WriteCanonicalRecords(std::ostream& out) const
{
    auto put = [&out](const DikuItem* r) {
        // What a damaged record holds beyond what could be read is only in its text.
        if (r->DamagedLine() != 0 && r->WritesAsRead()) {
            std::string text = r->SourceText();
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
            out << text << r->TrailingText();
        } else {
            r->Write(out);
        }
    };
    if (!records.empty() && dynamic_cast<const Zone*>(records.front().get())) {
        for (const DikuItem* r : WritingOrder())
            put(r);
        return;
    }
    for (const auto& r : records)
        put(r.get());
}

std::string DikuFileBase::EndMark() const
{
    // "#99999" or "#9999" before the "$": the game's loader counts on a last record of that kind.
    std::size_t p = suffixText.find_first_not_of(" \t\r\n");
    if (p != std::string::npos && suffixText[p] == '#') {
        const std::size_t end = suffixText.find('\n', p);
        std::string head = suffixText.substr(p, end == std::string::npos ? std::string::npos : end - p);
        while (!head.empty() && (head.back() == '\r' || head.back() == ' ' || head.back() == '\t'))
            head.pop_back();
        if (IsRecordHeadLine(head))
            return head + "\n$~\n";
    }
    return "$~\n";
}

void DikuFileBase::WriteFile(std::ostream& out) const
{
    if (!keepsText) {
        WriteRecords(out);
        out << (crlf ? "$~\r\n" : "$~\n");
        return;
    }
    out.write(prefixText.data(), static_cast<std::streamsize>(prefixText.size()));
    WriteRecords(out);
    out.write(suffixText.data(), static_cast<std::streamsize>(suffixText.size()));
}

namespace {

class StringSink : public std::streambuf {
public:
    explicit StringSink(std::string& s) : text(s) {}

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof())
            text.push_back(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* p, std::streamsize n) override
    {
        text.append(p, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::string& text;
};

} // namespace

int SaveGathered(const std::string& path, const std::function<void(std::ostream&)>& write, std::size_t expected)
{
    std::string text;
    text.reserve(expected + expected / 16 + 4096);
    {
        StringSink sink(text);
        std::ostream out(&sink);
        write(out);
    }
    return SaveFileAtomically(path, [&text](std::ostream& out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    });
}

int DikuFileBase::Save(const std::string& path) const
{
    return SaveGathered(path, [this](std::ostream& out) { WriteFile(out); }, bytesRead);
}

int DikuFileBase::SaveCanonical(const std::string& path) const
{
    return SaveFileAtomically(path, [this](std::ostream& out) {
        WriteCanonicalRecords(out);
        out << EndMark();
    });
}

} // namespace Diku
