/*
 * Rewrites an edited record's text so that as much as possible of the text it was read from
 * survives. MergeEditedRecord writes the edited record (fresh), reads the old text back and writes
 * that (base), then carries the base-to-fresh differences into the read text. It tries line by
 * line keeping spellings inside changed lines, then plain line replacement, then token by token.
 * MatchSequences, a longest-common-subsequence matcher over hashed keys, pairs base with fresh
 * exactly and base with the read text loosely. A candidate is kept only if it reads back to the
 * same record; otherwise the plain written form is returned.
 */
#include "Diku/RecordMerge.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

#include "Diku/Diagnostics.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/TextReader.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"

namespace Diku {

namespace {

// Beyond this many differing lines two texts are not worth aligning line by line: the writer's
// form is then taken for the part that differs.
constexpr int MaxEdits = 4000;

// Blanks within a line. The newline is left out so that lines split apart; Tokens adds it when
// cutting a whole text.
bool IsSpaceChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Byte offsets of one token in the text it was cut from, with the end exclusive.
struct Token {
    std::size_t begin;
    std::size_t end;
};

// The blank-separated tokens of a line, or of a whole text (line ends separate too).
std::vector<Token> Tokens(std::string_view text)
{
    auto blank = [](char c) { return IsSpaceChar(c) || c == '\n'; };
    std::vector<Token> tokens;
    std::size_t p = 0;
    while (p < text.size()) {
        while (p < text.size() && blank(text[p]))
            ++p;
        if (p >= text.size())
            break;
        const std::size_t start = p;
        while (p < text.size() && !blank(text[p]))
            ++p;
        tokens.push_back({start, p});
    }
    return tokens;
}

// A number as the game's readers take it ("1.0", ".001", "+5", "-3"), in a form that is the same
// for every spelling of the same value; empty for anything else.
std::string NumberValue(std::string_view token)
{
    std::size_t p = 0;
    // At most one leading sign, then only digits and one point. Anything else, such as "1e5" or
    // "abc", gives empty.
    if (p < token.size() && (token[p] == '+' || token[p] == '-'))
        ++p;
    bool digits = false;
    bool point = false;
    for (std::size_t i = p; i < token.size(); ++i) {
        if (token[i] >= '0' && token[i] <= '9')
            digits = true;
        else if (token[i] == '.' && !point)
            point = true;
        else
            return {};
    }
    // A lone "." or "-" has no digit and is not a number.
    if (!digits)
        return {};
    const double v = std::strtod(std::string(token).c_str(), nullptr);
    std::ostringstream s;
    s.precision(17);
    // Printing at 17 digits makes equal values give equal text: "1.0", "+1" and "1" all become
    // "1". The zero test turns -0 into 0.
    s << (v == 0 ? 0.0 : v);
    return s.str();
}

// Lines that hold the same values: the same tokens, numbers compared by value, blanks ignored.
std::size_t LooseKey(std::string_view line)
{
    std::string key;
    for (const Token& t : Tokens(line)) {
        const std::string_view token = line.substr(t.begin, t.end - t.begin);
        const std::string number = NumberValue(token);
        if (number.empty()) {
            key.append(token);
        } else {
            // The marker keeps a number apart from a word with the same text. The separator keeps
            // token boundaries, so "1 2" and "12" give different keys.
            key.push_back('\x01');
            key.append(number);
        }
        key.push_back('\x02');
    }
    return std::hash<std::string>()(key);
}

// Every byte counts here, blanks included.
std::size_t ExactKey(std::string_view line)
{
    return std::hash<std::string_view>()(line);
}

// Lines without their line ends (CR LF or LF).
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t nl = text.find('\n', p);
        const std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        // A CR just before the LF is dropped, so CR LF and LF texts give the same lines.
        if (end > p && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(p, end - p));
        p = next;
    }
    return lines;
}

// The line ends as they stand, one per line.
std::vector<std::string_view> LineEnds(std::string_view text)
{
    std::vector<std::string_view> ends;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t nl = text.find('\n', p);
        if (nl == std::string_view::npos) {
            // A last line with no newline gets an empty end, so there is exactly one end for each
            // line SplitLines returns.
            ends.emplace_back();
            break;
        }
        // The end takes in a preceding CR when there is one, so it is written back as it stood.
        const std::size_t from = nl > p && text[nl - 1] == '\r' ? nl - 1 : nl;
        ends.push_back(text.substr(from, nl + 1 - from));
        p = nl + 1;
    }
    return ends;
}

template <class Key>
std::vector<std::size_t> Keys(const std::vector<std::string_view>& lines, Key key)
{
    std::vector<std::size_t> keys;
    keys.reserve(lines.size());
    for (const std::string_view line : lines)
        keys.push_back(key(line));
    return keys;
}

std::unique_ptr<DikuItem> EmptyOfKind(const DikuItem& record)
{
    // The tests run in this order. A type matching none of them gives null, and ReadBack then
    // gives up.
    if (dynamic_cast<const Room*>(&record))
        return std::make_unique<Room>();
    if (dynamic_cast<const Mobile*>(&record))
        return std::make_unique<Mobile>();
    if (dynamic_cast<const Thing*>(&record))
        return std::make_unique<Thing>();
    if (dynamic_cast<const Shop*>(&record))
        return std::make_unique<Shop>();
    if (dynamic_cast<const Zone*>(&record))
        return std::make_unique<Zone>();
    return nullptr;
}

// Reads a record's text as a file's reader would, without reporting anything. failed: the reading
// broke off.
std::unique_ptr<DikuItem> ReadBack(const DikuItem& kind, std::string_view text, bool* failed = nullptr)
{
    std::unique_ptr<DikuItem> item = EmptyOfKind(kind);
    if (!item)
        return nullptr;
    DiagnosticCapture quiet;
    TextReader in(TextReader::Normalize(text));
    while (true) {
        // Lines starting with ';' or '*' before the '#' are skipped. Any other first character, or
        // running out of text, means there is no record.
        if (!in.SkipBlanks())
            return nullptr;
        const int c = in.Peek();
        if (c == '#')
            break;
        if (c != ';' && c != '*')
            return nullptr;
        in.SkipLine(std::string::npos);
    }
    char c = 0;
    // Consumes the '#' before Read, as the clipboard reader does.
    in.GetNonBlank(c);
    item->Read(in);
    if (failed)
        *failed = in.Failed();
    // The record read carries the text it came from.
    item->SetSourceText(std::string(text));
    return item;
}

std::string Written(const DikuItem& record)
{
    std::ostringstream out;
    record.Write(out);
    return out.str();
}

// The original line with each token that changed between base and fresh replaced, so that its
// blanks, tabs and the spelling of every unchanged value stay. Empty when the lines do not pair
// token for token.
bool Substitute(std::string_view original, std::string_view base, std::string_view fresh, std::string& out)
{
    // Tokens pair by position only. For example, read line "  5   10 0", base "5 10 0" and fresh
    // "5 12 0" give "  5   12 0". The result is appended to out.
    const std::vector<Token> o = Tokens(original);
    const std::vector<Token> b = Tokens(base);
    const std::vector<Token> f = Tokens(fresh);
    // Differing token counts, as when a field is added to a line, mean the lines cannot be paired.
    if (o.size() != b.size() || b.size() != f.size())
        return false;
    std::size_t at = 0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        out.append(original.substr(at, o[i].begin - at));
        const std::string_view bt = base.substr(b[i].begin, b[i].end - b[i].begin);
        const std::string_view ft = fresh.substr(f[i].begin, f[i].end - f[i].begin);
        // An unchanged value keeps the read line's spelling, such as "1.0" where the writer puts
        // "1".
        if (bt == ft)
            out.append(original.substr(o[i].begin, o[i].end - o[i].begin));
        else
            out.append(ft);
        at = o[i].end;
    }
    out.append(original.substr(at));
    return true;
}

std::string ToCrLf(const std::string& text, bool crlf)
{
    return crlf ? WithCrLf(text) : text;
}

MergedRecord Fallback(const std::string& fresh, bool crlf)
{
    // merged is false, so the caller knows the read text was not kept.
    return {ToCrLf(fresh, crlf), false};
}

} // namespace

// Returns index pairs (i, j) with a[i] == b[j], rising in both lists, forming a longest common
// subsequence of the two key lists.
std::vector<std::pair<int, int>> MatchSequences(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b)
{
    std::vector<std::pair<int, int>> pairs;
    const int na = static_cast<int>(a.size());
    const int nb = static_cast<int>(b.size());
    int head = 0;
    while (head < na && head < nb && a[static_cast<std::size_t>(head)] == b[static_cast<std::size_t>(head)])
        ++head;
    // The tail is bounded by what the head left, so head and tail never claim the same element.
    int tail = 0;
    while (tail < na - head && tail < nb - head &&
           a[static_cast<std::size_t>(na - 1 - tail)] == b[static_cast<std::size_t>(nb - 1 - tail)])
        ++tail;
    // Example: with a = A B C and b = A X C, a head of 1 and a tail of 1 leave B against X, which
    // never match, so the pairs are (0,0) and (2,2).
    for (int i = 0; i < head; ++i)
        pairs.emplace_back(i, i);
    // Myers' shortest edit script over what lies between the common head and tail.
    const int n = na - head - tail;
    const int m = nb - head - tail;
    auto eq = [&](int x, int y) {
        return a[static_cast<std::size_t>(head + x)] == b[static_cast<std::size_t>(head + y)];
    };
    std::vector<std::pair<int, int>> middle;
    if (n > 0 && m > 0) {
        // The search stops after MaxEdits edit steps. If the end is not reached by then, found
        // stays false and the middle adds no pairs; only head and tail are paired.
        const int limit = std::min(n + m, MaxEdits);
        const int offset = limit + 1;
        // v[offset + k] is the furthest x reached on diagonal k = x - y. The two spare slots let k
        // - 1 and k + 1 be read at k = ±limit.
        std::vector<int> v(static_cast<std::size_t>(2 * limit + 3), 0);
        std::vector<std::vector<int>> trace;
        bool found = false;
        for (int d = 0; d <= limit && !found; ++d) {
            for (int k = -d; k <= d; k += 2) {
                int x;
                // Step down from diagonal k + 1 (an element of b only) or right from k - 1 (an
                // element of a only), whichever got further.
                if (k == -d || (k != d && v[static_cast<std::size_t>(offset + k - 1)] < v[static_cast<std::size_t>(offset + k + 1)]))
                    x = v[static_cast<std::size_t>(offset + k + 1)];
                else
                    x = v[static_cast<std::size_t>(offset + k - 1)] + 1;
                int y = x - k;
                // Equal elements are followed diagonally at no cost.
                while (x < n && y < m && eq(x, y)) {
                    ++x;
                    ++y;
                }
                v[static_cast<std::size_t>(offset + k)] = x;
                if (x >= n && y >= m)
                    found = true;
            }
            // Keeps diagonals -d..d of this step so the path can be traced back afterwards.
            trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
        }
        if (found) {
            int x = n;
            int y = m;
            for (int d = static_cast<int>(trace.size()) - 1; d > 0; --d) {
                const std::vector<int>& prev = trace[static_cast<std::size_t>(d - 1)];
                // The previous row covers diagonals -(d-1)..d-1, hence the shift by d - 1.
                auto at = [&](int k) { return prev[static_cast<std::size_t>(k + d - 1)]; };
                const int k = x - y;
                // Makes the same choice as the forward pass, recovering which diagonal this step
                // came from.
                const int prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
                const int prevX = at(prevK);
                const int prevY = prevX - prevK;
                // The diagonal run after that step holds matched pairs, collected last first and
                // reversed below.
                while (x > prevX && y > prevY) {
                    middle.emplace_back(x - 1, y - 1);
                    --x;
                    --y;
                }
                x = prevX;
                y = prevY;
            }
            // The run at d = 0, from the start of the middle.
            while (x > 0 && y > 0) {
                middle.emplace_back(x - 1, y - 1);
                --x;
                --y;
            }
            std::reverse(middle.begin(), middle.end());
        }
    }
    for (const auto& [x, y] : middle)
        pairs.emplace_back(head + x, head + y);
    for (int i = tail; i > 0; --i)
        pairs.emplace_back(na - i, nb - i);
    return pairs;
}

namespace {

// The read text with the lines that changed between base and fresh replaced; substitute: a
// changed line that pairs token for token with its read line keeps that line's blanks and
// unchanged spellings.
std::string LineMerge(std::string_view readText, const std::string& base, const std::string& fresh, bool crlf,
                      bool substitute)
{
    const std::vector<std::string_view> oLines = SplitLines(readText);
    const std::vector<std::string_view> oEnds = LineEnds(readText);
    const std::vector<std::string_view> bLines = SplitLines(base);
    const std::vector<std::string_view> fLines = SplitLines(fresh);
    const int nO = static_cast<int>(oLines.size());
    const int nB = static_cast<int>(bLines.size());
    const int nF = static_cast<int>(fLines.size());

    // Base lines are paired loosely with read lines, since they may differ in blanks and number
    // spelling. Read lines the reader skipped stay unpaired.
    std::vector<int> bToO(static_cast<std::size_t>(nB), -1);
    std::vector<int> oToB(static_cast<std::size_t>(nO), -1);
    for (const auto& [b, o] : MatchSequences(Keys(bLines, LooseKey), Keys(oLines, LooseKey))) {
        bToO[static_cast<std::size_t>(b)] = o;
        oToB[static_cast<std::size_t>(o)] = b;
    }
    // Exact pairing of base with fresh marks the lines the edit left alone; the gaps between pairs
    // are what changed.
    std::vector<std::pair<int, int>> kept = MatchSequences(Keys(bLines, ExactKey), Keys(fLines, ExactKey));
    // A sentinel pair past both ends, so the changes after the last kept line form a gap too.
    kept.emplace_back(nB, nF);

    const std::string newLineEnd = crlf ? "\r\n" : "\n";
    std::string out;
    out.reserve(readText.size() + fresh.size() / 4);
    auto putOriginal = [&](int j) {
        out.append(oLines[static_cast<std::size_t>(j)]);
        out.append(oEnds[static_cast<std::size_t>(j)]);
    };
    auto putFresh = [&](int f) {
        // When the previous read line had no line end, one is added so the fresh line starts a
        // line of its own.
        if (!out.empty() && out.back() != '\n')
            out.append(newLineEnd);
        out.append(fLines[static_cast<std::size_t>(f)]);
        out.append(newLineEnd);
    };

    int oPos = 0;
    int lastB = -1;
    int lastF = -1;
    for (const auto& [kb, kf] : kept) {
        const int b0 = lastB + 1;
        const int b1 = kb;
        const int f0 = lastF + 1;
        const int f1 = kf;
        lastB = kb;
        lastF = kf;
        // Nothing changed between these kept lines.
        if (b0 == b1 && f0 == f1)
            continue;
        int regionStart = oPos;
        // The gap's read region starts after the read line of the nearest paired base line before
        // the gap. It never starts before what is already written.
        for (int b = b0 - 1; b >= 0; --b) {
            if (bToO[static_cast<std::size_t>(b)] >= 0) {
                regionStart = std::max(regionStart, bToO[static_cast<std::size_t>(b)] + 1);
                break;
            }
        }
        int regionEnd = nO;
        // The region ends at the read line of the first paired base line from b1 on, or at the end
        // of the text.
        for (int b = b1; b < nB; ++b) {
            if (bToO[static_cast<std::size_t>(b)] >= 0) {
                regionEnd = bToO[static_cast<std::size_t>(b)];
                break;
            }
        }
        regionEnd = std::max(regionEnd, regionStart);
        for (int j = oPos; j < regionStart; ++j)
            putOriginal(j);
        int fNext = f0;
        for (int j = regionStart; j < regionEnd; ++j) {
            const int b = oToB[static_cast<std::size_t>(j)];
            if (b < b0 || b >= b1) {
                // A line the record's reader passes over (blank, comment, what it could not read).
                putOriginal(j);
                continue;
            }
            const int f = f0 + (b - b0);
            // Fresh lines with no base line before this one are inserted ahead of it.
            while (fNext < std::min(f, f1))
                putFresh(fNext++);
            if (f >= f1)
                continue;  // the field's line is gone
            std::string line;
            if (substitute && Substitute(oLines[static_cast<std::size_t>(j)], bLines[static_cast<std::size_t>(b)],
                           fLines[static_cast<std::size_t>(f)], line)) {
                out.append(line);
                // Keeps the read line's own end; a last line without one gets the chosen end.
                out.append(oEnds[static_cast<std::size_t>(j)].empty() ? newLineEnd
                                                                       : std::string(oEnds[static_cast<std::size_t>(j)]));
            } else {
                putFresh(f);
            }
            fNext = f + 1;
        }
        // Fresh lines beyond the gap's last paired base line.
        while (fNext < f1)
            putFresh(fNext++);
        // The kept line at the gap's end is copied later, by the next gap's leading copy or by the
        // final loop.
        oPos = regionEnd;
    }
    for (int j = oPos; j < nO; ++j)
        putOriginal(j);
    return out;
}

// The read text with the tokens that changed between base and fresh replaced, wherever the lines
// break: a damaged record's reader may have taken a number from another line than its writer
// puts it on.
std::string TokenMerge(std::string_view readText, const std::string& base, const std::string& fresh)
{
    const std::vector<Token> o = Tokens(readText);
    const std::vector<Token> b = Tokens(base);
    const std::vector<Token> f = Tokens(fresh);
    auto view = [](std::string_view text, const Token& t) { return text.substr(t.begin, t.end - t.begin); };
    std::vector<std::size_t> oKeys, bLoose, bExact, fExact;
    for (const Token& t : o)
        oKeys.push_back(LooseKey(view(readText, t)));
    for (const Token& t : b) {
        bLoose.push_back(LooseKey(view(base, t)));
        bExact.push_back(ExactKey(view(base, t)));
    }
    for (const Token& t : f)
        fExact.push_back(ExactKey(view(fresh, t)));
    const int nB = static_cast<int>(b.size());
    const int nF = static_cast<int>(f.size());
    // Base tokens are paired loosely with read tokens, and base exactly with fresh, as LineMerge
    // does for lines.
    std::vector<int> bToO(b.size(), -1);
    for (const auto& [x, y] : MatchSequences(bLoose, oKeys))
        bToO[static_cast<std::size_t>(x)] = y;
    std::vector<std::pair<int, int>> kept = MatchSequences(bExact, fExact);
    kept.emplace_back(nB, nF);

    std::vector<std::string> replaced(o.size());
    std::vector<bool> isReplaced(o.size(), false);
    std::vector<std::string> after(o.size() + 1);  // after[j + 1]: inserted after token j; after[0]: first
    int lastB = -1;
    int lastF = -1;
    for (const auto& [kb, kf] : kept) {
        const int b0 = lastB + 1;
        const int f0 = lastF + 1;
        const int lenB = kb - b0;
        const int lenF = kf - f0;
        lastB = kb;
        lastF = kf;
        // Where an inserted token goes: after the read token of the last base token placed.
        int anchor = -1;
        for (int x = b0 - 1; x >= 0; --x)
            if (bToO[static_cast<std::size_t>(x)] >= 0) {
                anchor = bToO[static_cast<std::size_t>(x)];
                break;
            }
        // The k-th base token of a gap takes the k-th fresh token in place. A base token left over
        // becomes empty text. A fresh token left over, or one whose base token was not read, is
        // inserted after the anchor with a leading space.
        for (int k = 0; k < std::max(lenB, lenF); ++k) {
            const int oj = k < lenB ? bToO[static_cast<std::size_t>(b0 + k)] : -1;
            if (oj >= 0) {
                isReplaced[static_cast<std::size_t>(oj)] = true;
                replaced[static_cast<std::size_t>(oj)] = k < lenF ? std::string(view(fresh, f[static_cast<std::size_t>(f0 + k)])) : std::string();
                // Later insertions in this gap follow the token just replaced.
                anchor = oj;
            } else if (k < lenF) {
                after[static_cast<std::size_t>(anchor + 1)] += " " + std::string(view(fresh, f[static_cast<std::size_t>(f0 + k)]));
            }
        }
    }
    std::string out;
    std::size_t at = 0;
    // Insertions before the first read token lose their leading space and get one after instead.
    out += after[0].empty() ? std::string() : after[0].substr(1) + " ";
    for (std::size_t j = 0; j < o.size(); ++j) {
        // The blanks and line breaks between read tokens are copied as they stand.
        out.append(readText.substr(at, o[j].begin - at));
        out += isReplaced[j] ? replaced[j] : std::string(view(readText, o[j]));
        out += after[j + 1];
        at = o[j].end;
    }
    out.append(readText.substr(at));
    return out;
}

} // namespace

MergedRecord MergeEditedRecord(const DikuItem& record, std::string_view readText, bool crlf)
{
    const std::string fresh = Written(record);
    bool readFailed = false;
    const std::unique_ptr<DikuItem> read = ReadBack(record, readText, &readFailed);
    // A text with no record start, or a record kind EmptyOfKind does not know, cannot be merged.
    if (!read)
        return Fallback(fresh, crlf);
    const std::string base = Written(*read);
    // The edit changed nothing the writer shows, so the read text is returned untouched, comments
    // and spacing included.
    if (base == fresh)
        return {std::string(readText), true};
    // From the closest to the read text to the plainest; whatever is written must read as the
    // record the builder made, and a record read whole must read whole again.
    auto readsAsRecord = [&](const std::string& text) {
        bool failed = false;
        const std::unique_ptr<DikuItem> check = ReadBack(record, text, &failed);
        // A candidate counts only if it reads back to the fresh text. If the first read broke off,
        // the candidate may break off too.
        return check && (readFailed || !failed) && Written(*check) == fresh;
    };
    // Tries substituting tokens inside changed lines first, then replacing whole lines with fresh
    // ones.
    for (const bool substitute : {true, false}) {
        std::string merged = LineMerge(readText, base, fresh, crlf, substitute);
        if (readsAsRecord(merged))
            return {std::move(merged), true};
    }
    // Token merge is the last try before the plain written text.
    std::string merged = TokenMerge(readText, base, fresh);
    if (readsAsRecord(merged))
        return {std::move(merged), true};
    return Fallback(fresh, crlf);
}


std::vector<std::string> UnreadLinesDroppedBy(const DikuItem& record, const DikuItem& edited)
{
    // Returns nothing unless the record was read with a damaged line and still holds its source
    // text.
    if (record.DamagedLine() == 0 || !record.HasSourceText())
        return {};
    const std::string_view readText = record.SourceText();
    const MergedRecord result = MergeEditedRecord(edited, readText, false);
    // Lines are looked for only when the merge falls back to the plain written text.
    if (result.merged)
        return {};
    const std::vector<std::string_view> oLines = SplitLines(readText);
    const std::vector<std::string_view> nLines = SplitLines(result.text);
    std::vector<bool> keptLine(oLines.size(), false);
    // A read line with a loose match in the written text counts as kept.
    for (const auto& [o, n] : MatchSequences(Keys(oLines, LooseKey), Keys(nLines, LooseKey)))
        keptLine[static_cast<std::size_t>(o)] = true;
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < oLines.size(); ++i)
        if (!keptLine[i] && oLines[i].find_first_not_of(" \t") != std::string_view::npos)
            dropped.emplace_back(oLines[i]);
    return dropped;
}

} // namespace Diku
