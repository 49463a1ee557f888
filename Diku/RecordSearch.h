#pragma once
// Finding text in records: which texts of a record can be searched (number, names, keywords,
// descriptions, extra descriptions, exits, sounds, shop messages, zone comments), matchers for plain
// text and regular expressions, the search over a record file, and the replaced copy of a record
// that Replace applies. Nothing here changes a record in a file.

#include <cstddef>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace Diku {

class DikuFileBase;
class DikuItem;

// Calls visit(fieldName, text, editable) for each searchable text of the record, always in the same
// order. A visitor may change an editable text when it was given a record it may change; the number
// is offered for searching only.
using TextVisitor = std::function<void(const char* field, std::string& text, bool editable)>;
void VisitRecordTexts(DikuItem& record, const TextVisitor& visit);

class TextMatcher {
public:
    virtual ~TextMatcher() = default;
    // The first match starting at or after `from`; false when there is none.
    virtual bool Find(std::string_view text, std::size_t from, std::size_t& pos, std::size_t& len) const = 0;
    // Every match of text replaced by `with`; returns how many. The default takes `with` literally.
    virtual int ReplaceAll(const std::string& text, const std::string& with, std::string& out) const;
    // Whether the matcher can match at all (an empty pattern or a bad expression cannot).
    virtual bool IsValid() const = 0;
};

// Plain text, with or without regard to case (letters of Latin-1 fold too).
class PlainTextMatcher : public TextMatcher {
public:
    PlainTextMatcher(std::string needle, bool matchCase);
    bool Find(std::string_view text, std::size_t from, std::size_t& pos, std::size_t& len) const override;
    bool IsValid() const override { return !m_needle.empty(); }

private:
    std::string m_needle;
    bool m_matchCase;
    unsigned char m_last = 0;  // the needle's last byte, folded
    std::size_t m_skip[256] = {};
};

// An ECMAScript regular expression; the replacement may use $1, $2 ... and $&.
class RegexMatcher : public TextMatcher {
public:
    RegexMatcher(const std::string& pattern, bool matchCase);
    bool Find(std::string_view text, std::size_t from, std::size_t& pos, std::size_t& len) const override;
    int ReplaceAll(const std::string& text, const std::string& with, std::string& out) const override;
    bool IsValid() const override { return m_error.empty(); }
    // Why the pattern was refused (empty when it is valid).
    const std::string& Error() const { return m_error; }

private:
    std::regex m_regex;
    std::string m_error;
};

struct SearchHit {
    const DikuFileBase* file = nullptr;
    DikuItem* record = nullptr;
    int field = 0;  // position of the text in VisitRecordTexts' order
    std::string fieldName;
    std::size_t position = 0;
    std::size_t length = 0;
    // The matching text with a little of its line around it, on one line.
    std::string excerpt;
};

// Appends one hit per matching text of each record of the file, in file order, until `hits` holds
// `limit` entries. Returns the number of hits appended.
std::size_t SearchRecords(const DikuFileBase& file, const TextMatcher& matcher, std::vector<SearchHit>& hits,
                          std::size_t limit);

// Searches again only the texts of earlier hits, for as-you-type: right when every match of the new
// matcher lies in a text the earlier search matched (see Narrows) and the records have not changed
// since. Appends at most `limit` hits; returns the number appended.
std::size_t SearchWithinHits(const std::vector<SearchHit>& earlier, const TextMatcher& matcher,
                             std::vector<SearchHit>& hits, std::size_t limit);
// Whether a plain-text search for `now` finds nothing outside the texts where `before` was found:
// `now` holds `before` (under the same case rule).
bool Narrows(const std::string& before, const std::string& now, bool matchCase);

// A copy of the record with every match in its editable texts replaced, or null when nothing in it
// matched. `count` (when given) receives the number of replacements.
std::unique_ptr<DikuItem> ReplacedCopy(const DikuItem& record, const TextMatcher& matcher, const std::string& with,
                                       int* count = nullptr);


// One line of text around a match, at most about `width` characters, line ends shown as blanks.
std::string MatchExcerpt(std::string_view text, std::size_t pos, std::size_t len, std::size_t width = 80);

} // namespace Diku
