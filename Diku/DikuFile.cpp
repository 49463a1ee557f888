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

void DikuFileBase::RemoveAll()
{
    ClearRecords();
    prefixText.clear();
    suffixText.clear();
    keepsText = false;
    crlf = false;
    commentLines = 0;
    foreign = false;
    nextSourceOrder = 0;
    bytesRead = 0;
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
    const bool bulk = ClientCount() == 0 && IsSorted();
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
        last->SetSourceText(in.SharedSource(lastStart, trailing));
        last->SetTrailingText(in.Source(trailing, to));
        commentLines += CountCommentLines(text.substr(trailing, to - trailing));
        last = nullptr;
    };
    while (in.Good()) {
        char c;
        if (!in.SkipBlanks())
            break;
        const std::size_t headPos = in.Pos();
        // Counted only for a report: most records have none.
        auto headLine = [&in, headPos] { return in.LineAt(headPos); };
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
                    msg << kindName() << " #" << added->GetVnum() << " (line " << headLine()
                        << "): a virtual number cannot be negative; the record is kept as read";
                    ReportProblem(*added, 0, msg.str());
                }
                if (in.Failed()) {
                    if (added->DamagedLine() == 0)
                        added->SetDamagedLine(in.Line());
                    std::ostringstream msg;
                    msg << kindName() << " #" << added->GetVnum() << " (line " << headLine() << "): ";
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
        AddRead(gathered);
    MarkRead();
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
    if (!InReadOrder())
        return false;
    // A new zone goes by its top room rather than by its number.
    if (!Records().empty() && dynamic_cast<const Zone*>(Records().front().get()))
        for (const auto& r : Records())
            if (r->SourceOrder() < 0)
                return false;
    return true;
}

std::vector<const DikuItem*> DikuFileBase::WritingOrder() const
{
    if (FollowsList()) {
        std::vector<const DikuItem*> order;
        order.reserve(Records().size());
        for (const auto& r : Records())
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
    for (const auto& r : Records()) {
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
    order.reserve(Records().size());
    if (!Records().empty() && dynamic_cast<const Zone*>(Records().front().get()))
        return ZoneWritingOrder(read, leading, following);
    if (inOrder) {
        for (const auto& r : Records())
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
        for (const auto& r : Records())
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
        for (const auto& r : Records())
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
            std::string text(r->SourceText());
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
            out << text << r->TrailingText();
        } else {
            r->Write(out);
        }
    };
    if (!Records().empty() && dynamic_cast<const Zone*>(Records().front().get())) {
        for (const DikuItem* r : WritingOrder())
            put(r);
        return;
    }
    for (const auto& r : Records())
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

SaveResult SaveGathered(const std::string& path, const std::function<void(std::ostream&)>& write, std::size_t expected)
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

SaveResult DikuFileBase::Save(const std::string& path) const
{
    return SaveGathered(path, [this](std::ostream& out) { WriteFile(out); }, bytesRead);
}

SaveResult DikuFileBase::SaveCanonical(const std::string& path) const
{
    return SaveFileAtomically(path, [this](std::ostream& out) {
        WriteCanonicalRecords(out);
        out << EndMark();
    });
}

} // namespace Diku
