/*
 * Implements record search over each record's texts. VisitRecordTexts offers the texts as
 * changeable strings for replacing. ReadRecordTexts reads the same texts as views, in the same
 * order, so a hit's field position from SearchRecords names the text that VisitRecordTexts and
 * PlaceOfMatch later reach. Matchers find the first match at or after a position: plain text uses
 * a case-folding Boyer-Moore-Horspool skip table, and expressions use std::regex. SearchRecords
 * and SearchWithinHits append hits with excerpts, and ReplacedCopy runs ReplaceAll over a clone's
 * editable texts.
 */
#include "Diku/RecordSearch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "Diku/DikuFile.h"
#include "Diku/Mobile.h"
#include "Diku/MProvider.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"

namespace Diku {

namespace {

// World files are Latin-1: its capitals 0xC0-0xDE (but the multiplication sign) fold like ASCII's.
const std::array<unsigned char, 256>& FoldTable()
{
    // Built once, on first use. Every byte maps to itself except ASCII A-Z and the listed Latin-1
    // capitals, which map 0x20 higher; for example 0x41 maps to 0x61.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            int f = c;
            if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                f = c + 0x20;
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(f);
        }
        return t;
    }();
    return table;
}

void VisitExtraDescs(std::vector<ExtraDesc>& list, const TextVisitor& visit)
{
    for (ExtraDesc& e : list) {
        visit("Extra keywords", e.keywords, true);
        visit("Extra description", e.description, true);
    }
}

// The same texts as VisitRecordTexts, in the same order, only read: no copies, no calls through a
// std::function, so that searching a large world stays quick.
template <class F>
void ReadRecordTexts(const DikuItem& record, F&& read)
{
    char digits[16];
    // The vnum is printed into a stack buffer so the Number text is a view with no allocation.
    // Sixteen bytes hold any int's sign and digits.
    const auto end = std::to_chars(digits, digits + sizeof digits, record.GetVnum()).ptr;
    read("Number", std::string_view(digits, static_cast<std::size_t>(end - digits)));
    read("Name", std::string_view(record.NameRef()));
    auto extras = [&read](const std::vector<ExtraDesc>& list) {
        for (const ExtraDesc& e : list) {
            read("Extra keywords", std::string_view(e.keywords));
            read("Extra description", std::string_view(e.description));
        }
    };
    // This chain must list kinds and texts in exactly the order VisitRecordTexts uses, because a
    // hit stores a field position that is later resolved through VisitRecordTexts.
    if (const auto* room = dynamic_cast<const Room*>(&record)) {
        read("Description", std::string_view(room->description));
        extras(room->extraDescs);
        for (const Exit& x : room->exits) {
            read("Exit keywords", std::string_view(x.keywords));
            read("Exit description", std::string_view(x.description));
        }
    } else if (const auto* mob = dynamic_cast<const Mobile*>(&record)) {
        read("Act", std::string_view(mob->action));
        read("View", std::string_view(mob->view));
        read("Description", std::string_view(mob->description));
        read("Sound", std::string_view(mob->sound));
        read("Distant sound", std::string_view(mob->distantSound));
    } else if (const auto* thing = dynamic_cast<const Thing*>(&record)) {
        read("Act", std::string_view(thing->action));
        read("View", std::string_view(thing->view));
        read("Use", std::string_view(thing->use));
        extras(thing->extraDescs);
    } else if (const auto* shop = dynamic_cast<const Shop*>(&record)) {
        read("Keeper No Item", std::string_view(shop->keeperNoItem));
        read("Seller No Item", std::string_view(shop->sellerNoItem));
        read("Wrong Type", std::string_view(shop->wrongType));
        read("Keeper Broke", std::string_view(shop->keeperBroke));
        read("Seller Broke", std::string_view(shop->sellerBroke));
        read("Tell Buy", std::string_view(shop->tellBuy));
        read("Tell Sell", std::string_view(shop->tellSell));
    } else if (const auto* zone = dynamic_cast<const Zone*>(&record)) {
        read("Author", std::string_view(zone->author));
        for (const ZoneItem& item : zone->items)
            read("Comment", std::string_view(item.comment));
    }
}

} // namespace

void VisitRecordTexts(DikuItem& record, const TextVisitor& visit)
{
    // The number is handed over as a copy marked not editable, and nothing a visitor does to it is
    // stored back.
    std::string number = std::to_string(record.GetVnum());
    visit("Number", number, false);
    // The name goes to the visitor as a copy and is written back through SetName only when the
    // visitor changed it.
    std::string name = record.NameRef();
    visit("Name", name, true);
    if (name != record.NameRef())
        record.SetName(name);

    if (auto* room = dynamic_cast<Room*>(&record)) {
        visit("Description", room->description, true);
        VisitExtraDescs(room->extraDescs, visit);
        for (Exit& x : room->exits) {
            visit("Exit keywords", x.keywords, true);
            visit("Exit description", x.description, true);
        }
    } else if (auto* mob = dynamic_cast<Mobile*>(&record)) {
        visit("Act", mob->action, true);
        visit("View", mob->view, true);
        visit("Description", mob->description, true);
        visit("Sound", mob->sound, true);
        visit("Distant sound", mob->distantSound, true);
    } else if (auto* thing = dynamic_cast<Thing*>(&record)) {
        visit("Act", thing->action, true);
        visit("View", thing->view, true);
        visit("Use", thing->use, true);
        VisitExtraDescs(thing->extraDescs, visit);
    } else if (auto* shop = dynamic_cast<Shop*>(&record)) {
        visit("Keeper No Item", shop->keeperNoItem, true);
        visit("Seller No Item", shop->sellerNoItem, true);
        visit("Wrong Type", shop->wrongType, true);
        visit("Keeper Broke", shop->keeperBroke, true);
        visit("Seller Broke", shop->sellerBroke, true);
        visit("Tell Buy", shop->tellBuy, true);
        visit("Tell Sell", shop->tellSell, true);
    } else if (auto* zone = dynamic_cast<Zone*>(&record)) {
        visit("Author", zone->author, true);
        for (ZoneItem& item : zone->items)
            visit("Comment", item.comment, true);
    }
}

// Walks Find forward, copying the gap before each match and then `with`. For text "aXbX", needle
// "X" and with "Y": the match at 1 appends "aY" and sets from to 2; the match at 3 appends "bY"
// and sets from to 4; Find from 4 fails. The result is "aYbY" and the count is 2.
int TextMatcher::ReplaceAll(const std::string& text, const std::string& with, std::string& out) const
{
    out.clear();
    int count = 0;
    std::size_t from = 0, pos = 0, len = 0;
    // Allowing from to equal the size lets a match that is empty at the very end be found once.
    // After that match, from becomes size + 1 and the loop stops.
    while (from <= text.size() && Find(text, from, pos, len)) {
        out.append(text, from, pos - from);
        out += with;
        ++count;
        if (len == 0) {
            // An empty match would be found again at the same place: step over one character.
            if (pos < text.size())
                out += text[pos];
            from = pos + 1;
        } else {
            from = pos + len;
        }
    }
    // When from has passed the end after an empty match, nothing is left to copy.
    if (from < text.size())
        out.append(text, from, std::string::npos);
    return count;
}

PlainTextMatcher::PlainTextMatcher(std::string needle, bool matchCase) : m_needle(std::move(needle)), m_matchCase(matchCase)
{
    const auto& fold = FoldTable();
    // The needle is folded once here, so Find compares folded text bytes against it directly.
    if (!m_matchCase)
        for (char& c : m_needle)
            c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    const std::size_t n = m_needle.size();
    // Bytes that do not occur among the needle's first n-1 bytes shift the window by the whole
    // needle length. An empty needle gets 1, but IsValid refuses it.
    std::fill(std::begin(m_skip), std::end(m_skip), n == 0 ? 1 : n);
    if (n == 0)
        return;
    // The last occurrence wins, and the final byte is left out so no shift is 0. For "abca" (n =
    // 4): 'a' at j = 0 gets 3, 'b' gets 2, 'c' gets 1, and 'a' keeps 3.
    for (std::size_t j = 0; j + 1 < n; ++j)
        m_skip[static_cast<unsigned char>(m_needle[j])] = n - 1 - j;
    m_last = static_cast<unsigned char>(m_needle[n - 1]);
    // Without regard to case both forms of a letter skip alike.
    if (!m_matchCase)
        for (int c = 0; c < 256; ++c)
            m_skip[c] = m_skip[fold[static_cast<std::size_t>(c)]];
}

bool PlainTextMatcher::Find(std::string_view text, std::size_t from, std::size_t& pos, std::size_t& len) const
{
    const std::size_t n = m_needle.size();
    // Checking from <= size first keeps size - from from wrapping around. A remainder shorter than
    // the needle holds no window.
    if (n == 0 || from > text.size() || text.size() - from < n)
        return false;
    const auto& fold = FoldTable();
    const auto* hay = reinterpret_cast<const unsigned char*>(text.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(m_needle.data());
    // end is the last start at which a whole window still fits.
    const std::size_t end = text.size() - n;
    // Boyer-Moore-Horspool on the last byte of the window: long descriptions are skipped in strides.
    for (std::size_t i = from; i <= end;) {
        unsigned char c = hay[i + n - 1];
        if (!m_matchCase)
            c = fold[c];
        if (c == m_last) {
            std::size_t j = 0;
            if (m_matchCase) {
                if (std::memcmp(hay + i, needle, n - 1) == 0)
                    j = n - 1;
            } else {
                // Only the first n-1 bytes are compared here, since the last one already matched
                // through c.
                while (j + 1 < n && fold[hay[i + j]] == needle[j])
                    ++j;
            }
            if (j + 1 == n) {
                pos = i;
                len = n;
                return true;
            }
        }
        // The shift is taken from the window's last byte whether or not the window matched; when
        // case is ignored, c is already folded.
        i += m_skip[c];
    }
    return false;
}

RegexMatcher::RegexMatcher(const std::string& pattern, bool matchCase)
{
    // An empty pattern is stored as an error, so IsValid is false and Find and ReplaceAll do
    // nothing.
    if (pattern.empty()) {
        m_error = "empty pattern";
        return;
    }
    auto flags = std::regex::ECMAScript;
    if (!matchCase)
        flags |= std::regex::icase;
    // A bad expression leaves its message in m_error, with the same effect as an empty pattern.
    try {
        m_regex.assign(pattern, flags);
    } catch (const std::regex_error& e) {
        m_error = e.what();
    }
}

bool RegexMatcher::Find(std::string_view text, std::size_t from, std::size_t& pos, std::size_t& len) const
{
    if (!m_error.empty() || from > text.size())
        return false;
    std::cmatch m;
    // match_prev_avail lets ^ and \b judge `from` by the character before it, instead of treating
    // `from` as the start of the text.
    const auto flags = from > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (!std::regex_search(text.data() + from, text.data() + text.size(), m, m_regex, flags))
        return false;
    // m.position is counted from `from`, so `from` is added back to give a position in the whole
    // text.
    pos = from + static_cast<std::size_t>(m.position(0));
    len = static_cast<std::size_t>(m.length(0));
    return true;
}

int RegexMatcher::ReplaceAll(const std::string& text, const std::string& with, std::string& out) const
{
    out.clear();
    if (!m_error.empty()) {
        out = text;
        return 0;
    }
    int count = 0;
    // sregex_iterator steps over empty matches itself. Each step copies the text between the
    // previous match's end and this match, then the replacement with $1 and $& expanded by format.
    auto it = std::sregex_iterator(text.begin(), text.end(), m_regex);
    std::size_t copied = 0;
    for (; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const auto at = static_cast<std::size_t>(m.position(0));
        out.append(text, copied, at - copied);
        out += m.format(with);
        copied = at + static_cast<std::size_t>(m.length(0));
        ++count;
    }
    // Appends the tail after the last match, or the whole text when nothing matched.
    out.append(text, copied, std::string::npos);
    return count;
}

// Clamps pos and len into the text and bounds the excerpt by the line that holds the match. It
// shows at most width/3 bytes before the match. Example: width 80, line starting at 10, match at
// 100: lead is 26, so start is 74 and "..." is put first. stop is min(lineEnd, max(pos + len,
// 154)).
std::string MatchExcerpt(std::string_view text, std::size_t pos, std::size_t len, std::size_t width)
{
    pos = std::min(pos, text.size());
    len = std::min(len, text.size() - pos);
    // The line that holds the start of the match.
    std::size_t lineStart = text.rfind('\n', pos == 0 ? 0 : pos - 1);
    // At pos 0, rfind can only find a newline at index 0. Such a newline is not before the match,
    // so the line starts at 0.
    lineStart = (lineStart == std::string_view::npos || lineStart >= pos) ? 0 : lineStart + 1;
    if (pos > 0 && text[pos - 1] == '\n')
        lineStart = pos;
    // The line ends at the first newline at or after the match's end, so a match that spans lines
    // extends the excerpt to the end of its last line.
    std::size_t lineEnd = text.find('\n', pos + len);
    if (lineEnd == std::string_view::npos)
        lineEnd = text.size();
    // A CR just before that newline is dropped only when it lies outside the match.
    if (lineEnd > pos + len && text[lineEnd - 1] == '\r')
        --lineEnd;
    const std::size_t lead = width / 3;
    std::size_t start = pos - lineStart > lead ? pos - lead : lineStart;
    std::size_t stop = std::min(lineEnd, std::max(pos + len, start + width));
    std::string out;
    if (start > lineStart)
        out += "...";
    // Line breaks and tabs inside the shown stretch become blanks, keeping the excerpt on one
    // line.
    for (std::size_t i = start; i < stop; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\t')
            out += ' ';
        else
            out += c;
    }
    if (stop < lineEnd)
        out += "...";
    return out;
}

// Only the first match in each text is sought, so a text gives at most one hit.
std::size_t SearchRecords(const DikuFileBase& file, const TextMatcher& matcher, std::vector<SearchHit>& hits,
                          std::size_t limit)
{
    if (!matcher.IsValid())
        return 0;
    const std::size_t before = hits.size();
    // limit is checked before each record and again before each hit, so a list that starts below
    // limit never grows past it.
    for (int i = 0; i < file.Count() && hits.size() < limit; ++i) {
        DikuItem* record = file.At(i);
        int field = 0;
        ReadRecordTexts(*record, [&](const char* name, std::string_view text) {
            std::size_t pos = 0, len = 0;
            if (hits.size() < limit && matcher.Find(text, 0, pos, len)) {
                SearchHit hit;
                hit.file = &file;
                hit.record = record;
                hit.field = field;
                hit.fieldName = name;
                hit.position = pos;
                hit.length = len;
                hit.excerpt = MatchExcerpt(text, pos, len);
                hits.push_back(std::move(hit));
            }
            // field counts every text, matched or not, so it stays equal to the text's position in
            // VisitRecordTexts' order.
            ++field;
        });
    }
    return hits.size() - before;
}

std::size_t SearchWithinHits(const std::vector<SearchHit>& earlier, const TextMatcher& matcher,
                             std::vector<SearchHit>& hits, std::size_t limit)
{
    if (!matcher.IsValid())
        return 0;
    const std::size_t before = hits.size();
    for (const SearchHit& old : earlier) {
        if (hits.size() >= limit)
            break;
        int field = 0;
        // Rereads each earlier hit's record and searches only the text at its stored field
        // position. field++ runs for every text, so the count stays aligned.
        ReadRecordTexts(*old.record, [&](const char* name, std::string_view text) {
            std::size_t pos = 0, len = 0;
            if (field++ == old.field && matcher.Find(text, 0, pos, len)) {
                SearchHit hit;
                hit.file = old.file;
                hit.record = old.record;
                hit.field = old.field;
                hit.fieldName = name;
                hit.position = pos;
                hit.length = len;
                hit.excerpt = MatchExcerpt(text, pos, len);
                hits.push_back(std::move(hit));
            }
        });
    }
    return hits.size() - before;
}

bool Narrows(const std::string& before, const std::string& now, bool matchCase)
{
    // An empty earlier needle was never a valid search and left no hits, so there is nothing to
    // narrow from.
    if (before.empty())
        return false;
    if (matchCase)
        return now.find(before) != std::string::npos;
    std::size_t pos = 0, len = 0;
    // Ignoring case, the folding matcher looks for `before` inside `now`, with Latin-1 letters
    // folded as in searching.
    return PlainTextMatcher(before, false).Find(now, 0, pos, len);
}

std::unique_ptr<DikuItem> ReplacedCopy(const DikuItem& record, const TextMatcher& matcher, const std::string& with,
                                       int* count)
{
    if (count)
        *count = 0;
    if (!matcher.IsValid())
        return nullptr;
    // Replacements go into a clone, leaving the given record unchanged. A changed name reaches the
    // clone through SetName in VisitRecordTexts.
    std::unique_ptr<DikuItem> copy = record.Clone();
    int total = 0;
    std::string replaced;
    VisitRecordTexts(*copy, [&](const char*, std::string& text, bool editable) {
        if (!editable)
            return;
        const int n = matcher.ReplaceAll(text, with, replaced);
        // A replacement that leaves a text as it was, such as "a" replaced by "a", is not counted.
        // A record where every replacement is like that gives null.
        if (n > 0 && replaced != text) {
            text = replaced;
            total += n;
        }
    });
    if (count)
        *count = total;
    return total > 0 ? std::move(copy) : nullptr;
}


} // namespace Diku
