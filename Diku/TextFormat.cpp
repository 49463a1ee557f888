#include "Diku/TextFormat.h"

#include "Diku/TextReader.h"

#include <limits>

namespace Diku {

void WriteTildeText(const std::string& text, std::ostream& out)
{
    std::string buf;
    buf.reserve(text.size() + 2);
    // Every other byte goes out as it is, a zero byte too: stopping there would lose the rest.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // CR LF is a line end, and so are CRs right before one: on disk they would read as
            // part of it. Any other CR is an ordinary character; written as a line end it could
            // make a "~" before it end the text and shift every field after it.
            std::size_t j = i + 1;
            while (j < text.size() && text[j] == '\r')
                ++j;
            if (j < text.size() && text[j] == '\n') {
                buf.push_back('\n');
                i = j;
            } else {
                buf.push_back('\r');
            }
        } else {
            buf.push_back(c);
        }
    }
    // A line that reads as the next record's head would end the text there; a leading blank
    // keeps it a line of the text. Only such lines change, and no reader makes them.
    for (std::size_t start = 0, nl; (nl = buf.find('\n', start)) != std::string::npos; start = nl + 1) {
        if (IsRecordHeadLine(std::string_view(buf).substr(start, nl - start))) {
            buf.insert(start, 1, ' ');
            ++nl;
        }
    }
    buf += "~\n";
    out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
}

std::string WrapText(const std::string& text, int width)
{
    std::string s = text;
    std::size_t i = 0;
    long column = 0;
    std::size_t candidate = std::string::npos;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\r') {
            column = 0;
            candidate = std::string::npos;
            ++i;
            if (i < s.size() && s[i] == '\n')
                ++i;
            continue;
        }
        if (c == ' ') {
            candidate = i;
            ++column;
            ++i;
            continue;
        }
        if (column <= width) {
            ++column;
            ++i;
            continue;
        }
        if (candidate == std::string::npos) {
            std::size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\r')
                ++j;
            if (j < s.size() && s[j] == ' ') {
                candidate = j;
            } else {
                ++column;
                ++i;
                continue;
            }
        }
        std::size_t runEnd = candidate;
        while (runEnd < s.size() && s[runEnd] == ' ')
            ++runEnd;
        s.replace(candidate, runEnd - candidate, "\r\n");
        i = candidate + 2;
        column = 0;
        candidate = std::string::npos;
    }
    return s;
}

std::string UnwrapText(const std::string& text, int width)
{
    if (text.find('\r') == std::string::npos)
        return text;
    std::string s = text;
    std::size_t lineStart = 0;
    std::size_t search = 0;
    while (true) {
        const std::size_t cr = s.find('\r', search);
        if (cr == std::string::npos)
            return s;
        std::size_t next = cr + 1;
        if (next < s.size() && s[next] == '\n')
            ++next;
        const std::size_t blank = s.find(' ', next);
        const std::size_t nextCr = s.find('\r', next);
        const std::size_t nearer = std::min(blank, nextCr);
        const std::size_t word = nearer == std::string::npos ? std::numeric_limits<std::size_t>::max() / 2
                                                             : nearer - next;
        const std::size_t lineLength = cr - lineStart;
        if (lineLength + word > static_cast<std::size_t>(width) && next != s.size()) {
            s.replace(cr, next - cr, " ");
            next = cr + 1;
        }
        lineStart = next;
        search = next;
    }
}

std::string EnsureSuffix(const std::string& text, const std::string& suffix)
{
    if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        return text;
    return text + suffix;
}

std::string RemoveSuffix(const std::string& text, const std::string& suffix)
{
    if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        return text.substr(0, text.size() - suffix.size());
    return text;
}

std::int32_t LeadingInt(const std::string& line)
{
    std::size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
        ++p;
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) {
        negative = line[p] == '-';
        ++p;
    }
    long long v = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
        v = v * 10 + (line[p] - '0');
        if (v > 2147483648LL)
            v = 2147483648LL;
        ++p;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        v = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

} // namespace Diku
