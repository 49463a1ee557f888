#include "Diku/TextReader.h"

#include "Diku/NameTable.h"

#include <charconv>
#include <system_error>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace Diku {

TextReader::TextReader(std::string t)
    : textBytes(std::make_shared<const std::string>(std::move(t))), text(*textBytes)
{
}

bool TextReader::ReadFile(const std::string& path, std::string& out)
{
    std::string bytes;
    if (!ReadBytes(path, bytes))
        return false;
    out = Normalize(bytes);
    return true;
}

bool TextReader::ReadBytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // One read into a string of the file's size: a world is tens of megabytes, and a stream
    // buffer would hold it twice more while it grows and is copied out.
    std::string data;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        data.resize(static_cast<std::size_t>(size));
        in.read(data.data(), size);
        data.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file that tells no size (a pipe, a file growing meanwhile): what is left comes in pieces.
    in.clear();
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        data.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return false;
    bytes = std::move(data);
    return true;
}

TextReader TextReader::WithSource(std::string bytes)
{
    // Most files hold neither CRs nor a Ctrl-Z: their bytes are their text, with nothing to copy.
    if (bytes.find('\r') == std::string::npos && bytes.find('\x1a') == std::string::npos)
        return TextReader(std::move(bytes));
    TextReader reader(Normalize(bytes));
    std::size_t crlfs = 0;
    std::size_t lfs = 0;
    for (std::size_t nl = bytes.find('\n'); nl != std::string::npos; nl = bytes.find('\n', nl + 1)) {
        ++lfs;
        if (nl > 0 && bytes[nl - 1] == '\r')
            ++crlfs;
    }
    reader.crlf = crlfs * 2 > lfs;
    // Bytes equal to their normalised form need no second copy.
    if (bytes.size() != reader.text.size()) {
        reader.rawBytes = std::make_shared<const std::string>(std::move(bytes));
        reader.raw = *reader.rawBytes;
        reader.keptRaw = true;
    }
    return reader;
}

std::size_t TextReader::SourceOffset(std::size_t p)
{
    if (!keptRaw)
        return std::min(p, text.size());
    p = std::min(p, text.size());
    if (p < mapText) {
        mapText = 0;
        mapRaw = 0;
    }
    // Normalising only dropped CRs right before a line feed, and everything from a Ctrl-Z on.
    while (mapText < p) {
        // A CR the normalised text lacks here is one that stood before a line feed.
        if (raw[mapRaw] == '\r' && text[mapText] != '\r') {
            ++mapRaw;
            continue;
        }
        ++mapRaw;
        ++mapText;
    }
    return mapRaw;
}

std::string TextReader::Source(std::size_t from, std::size_t to)
{
    if (to < from)
        to = from;
    if (!keptRaw)
        return std::string(text.substr(std::min(from, text.size()), to - from));
    const std::size_t a = SourceOffset(from);
    const std::size_t b = SourceOffset(to);
    return std::string(raw.substr(a, b - a));
}

SharedText TextReader::SharedSource(std::size_t from, std::size_t to)
{
    if (to < from)
        to = from;
    if (!keptRaw) {
        from = std::min(from, text.size());
        return SharedText(textBytes, from, std::min(to, text.size()) - from);
    }
    const std::size_t a = SourceOffset(from);
    const std::size_t b = SourceOffset(to);
    return SharedText(rawBytes, a, b - a);
}

std::string TextReader::SourceToEnd(std::size_t from)
{
    if (!keptRaw)
        return std::string(text.substr(std::min(from, text.size())));
    return std::string(raw.substr(SourceOffset(from)));
}

std::string TextReader::Normalize(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == 26)
            break;
        // CR LF is a line end; CRs piled up before it too, since no writer could give them back.
        if (c == '\r') {
            std::size_t j = i + 1;
            while (j < raw.size() && raw[j] == '\r')
                ++j;
            if (j < raw.size() && raw[j] == '\n') {
                i = j - 1;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

int TextReader::Get()
{
    if (pos >= text.size()) {
        atEnd = true;
        failed = true;
        return -1;
    }
    return static_cast<unsigned char>(text[pos++]);
}

int TextReader::Peek()
{
    if (pos >= text.size()) {
        atEnd = true;
        return -1;
    }
    return static_cast<unsigned char>(text[pos]);
}

void TextReader::Unget()
{
    if (pos > 0) {
        --pos;
        atEnd = false;
    }
}

bool TextReader::SkipBlanks()
{
    while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos >= text.size()) {
        atEnd = true;
        return false;
    }
    return true;
}

bool TextReader::GetNonBlank(char& c)
{
    if (failed)
        return false;
    while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos >= text.size()) {
        atEnd = true;
        failed = true;
        return false;
    }
    c = text[pos++];
    return true;
}

void TextReader::SkipSpaces()
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
}

bool TextReader::RestOfLineBlank() const
{
    for (std::size_t p = pos; p < text.size() && text[p] != '\n'; ++p)
        if (!IsBlank(static_cast<unsigned char>(text[p])))
            return false;
    return true;
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
} // namespace

bool IsRecordHeadLine(std::string_view line)
{
    if (line.size() < 2 || line[0] != '#' || !IsDigit(line[1]))
        return false;
    std::size_t i = 1;
    while (i < line.size() && IsDigit(line[i]))
        ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
        ++i;
    return i == line.size();
}

bool TextReader::ReadSignedDigits(bool& negative, std::uint64_t& magnitude)
{
    if (failed)
        return false;
    while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos])))
        ++pos;
    std::size_t p = pos;
    negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || !IsDigit(text[p])) {
        if (p >= text.size())
            atEnd = true;
        failed = true;
        return false;
    }
    // Past 2^32 the value can only be refused, so it stops growing there.
    constexpr std::uint64_t cap = std::uint64_t(1) << 33;
    std::uint64_t v = 0;
    while (p < text.size() && IsDigit(text[p])) {
        if (v < cap)
            v = v * 10 + static_cast<unsigned>(text[p] - '0');
        ++p;
    }
    pos = p;
    magnitude = v;
    return true;
}

bool TextReader::ReadInt(std::int32_t& value)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ReadSignedDigits(negative, magnitude))
        return false;
    const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
    if (magnitude > limit) {
        failed = true;
        return false;
    }
    value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
    return true;
}

bool TextReader::ReadFlags(std::uint32_t& value)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ReadSignedDigits(negative, magnitude))
        return false;
    if (magnitude > std::numeric_limits<std::uint32_t>::max()) {
        failed = true;
        return false;
    }
    const auto r = static_cast<std::uint32_t>(magnitude);
    value = negative ? 0u - r : r;
    return true;
}

bool TextReader::ReadField(FlagSet& field)
{
    std::uint32_t v = 0;
    if (!ReadFlags(v))
        return false;
    field = v;
    return true;
}

bool TextReader::ReadField(EnumValue& field)
{
    std::int32_t v = 0;
    if (!ReadInt(v))
        return false;
    field = v;
    return true;
}

bool TextReader::ReadDouble(double& value)
{
    if (failed)
        return false;
    while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos])))
        ++pos;
    // Take the longest run that can belong to a decimal number, then let strtod judge it.
    std::size_t p = pos;
    while (p < text.size() && p - pos < 64) {
        const char c = text[p];
        if (IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')
            ++p;
        else
            break;
    }
    const std::string token(text.substr(pos, p - pos));
    if (token.empty()) {
        if (pos >= text.size())
            atEnd = true;
        failed = true;
        return false;
    }
    // from_chars ignores the C locale, which a desktop toolkit may switch to one with a decimal comma.
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const bool plus = *first == '+';
    if (plus)
        ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || (plus && first < last && *first == '-')) {
        failed = true;
        return false;
    }
    pos += static_cast<std::size_t>(end - token.data());
    value = v;
    return true;
}

bool TextReader::ReadWord(std::string& word, std::size_t max)
{
    if (failed)
        return false;
    while (pos < text.size() && IsBlank(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos >= text.size()) {
        atEnd = true;
        failed = true;
        return false;
    }
    std::size_t p = pos;
    while (p < text.size() && !IsBlank(static_cast<unsigned char>(text[p])) && p - pos < max)
        ++p;
    word.assign(text, pos, p - pos);
    pos = p;
    return true;
}

bool TextReader::SkipLine(std::size_t max)
{
    if (failed)
        return false;
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    if (end - pos > max) {
        pos += max;
        failed = true;
        return false;
    }
    if (nl == std::string::npos) {
        pos = text.size();
        atEnd = true;
    } else {
        pos = nl + 1;
    }
    return true;
}

bool TextReader::ReadLine(std::string& line, std::size_t max)
{
    if (failed)
        return false;
    if (pos >= text.size()) {
        atEnd = true;
        failed = true;
        return false;
    }
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    if (end - pos > max) {
        line.assign(text, pos, max);
        pos += max;
        failed = true;
        return false;
    }
    line.assign(text, pos, end - pos);
    if (nl == std::string::npos) {
        pos = text.size();
        atEnd = true;
    } else {
        pos = nl + 1;
    }
    return true;
}

std::string TextReader::ReadTildeText(bool tildeAnywhere)
{
    // Gathered here and copied out at its exact size: a text grown line by line keeps up to twice
    // its size, and a world holds tens of thousands of them.
    thread_local std::string gathered;
    std::string& result = gathered;
    result.clear();
    auto finish = [&result] {
        std::string out(result);
        // An unusually long text (a damaged record run on) is not held on to.
        if (result.capacity() > (1u << 20))
            std::string().swap(result);
        return out;
    };
    if (failed)
        return {};
    while (true) {
        if (pos >= text.size()) {
            atEnd = true;
            break;
        }
        // Lines are taken whole, however long: nothing is cut and nothing overruns.
        const std::size_t nl = text.find('\n', pos);
        const std::size_t end = nl == std::string::npos ? text.size() : nl;
        std::string_view line(text.data() + pos, end - pos);
        if (!tildeAnywhere && IsRecordHeadLine(line)) {
            // A text whose tilde is missing would swallow the records after it, as the game's own
            // loader does; stop before the next record's head instead and leave the record damaged.
            failed = true;
            return finish();
        }
        pos = nl == std::string::npos ? text.size() : nl + 1;
        if (tildeAnywhere) {
            const std::size_t t = line.find('~');
            if (t != std::string_view::npos) {
                result.append(line.substr(0, t));
                return finish();
            }
        } else {
            // A tilde followed only by blanks ends the text as the game's own loader reads it.
            std::size_t last = line.size();
            while (last > 0 && (line[last - 1] == ' ' || line[last - 1] == '\t' || line[last - 1] == '\r'))
                --last;
            if (last > 0 && line[last - 1] == '~') {
                result.append(line.substr(0, last - 1));
                return finish();
            }
        }
        result.append(line);
        result.append("\r\n");
        if (nl == std::string::npos) {
            atEnd = true;
            break;
        }
    }
    return finish();
}

void TextReader::SkipToRecordHead()
{
    failed = false;
    atEnd = false;
    std::size_t p = pos;
    if (p > 0 && p <= text.size() && text[p - 1] != '\n') {
        const std::size_t nl = text.find('\n', p);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    while (p < text.size()) {
        const char c = text[p];
        // A record head, the end mark, or an area section keyword ("#OBJECTS", "#EOF"), which
        // the area reader must still see.
        if (c == '#' && p + 1 < text.size() && (IsDigit(text[p + 1]) || IsUpper(text[p + 1])))
            break;
        // A "$" line with records still after it is a line of some text ("$c0013" colour codes),
        // not the end mark: stopping there would lose every record after it.
        if (c == '$') {
            const std::size_t head = LastHeadLine();
            if (head == std::string::npos || head < p)
                break;
        }
        // A negative head ("#-5") is still a record head: the reader reports it and reads on.
        if (c == '#' && p + 2 < text.size() && text[p + 1] == '-' && IsDigit(text[p + 2]))
            break;
        const std::size_t nl = text.find('\n', p);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    pos = p;
}

bool TextReader::BackToEndMark(std::size_t from)
{
    const std::size_t head = LastHeadLine();
    for (std::size_t p = from; p < pos && p < text.size();) {
        std::size_t q = p;
        while (q < text.size() && (text[q] == ' ' || text[q] == '\t'))
            ++q;
        if (q < text.size() && text[q] == '$' && (head == std::string::npos || head < p)) {
            pos = p;
            failed = false;
            atEnd = false;
            return true;
        }
        const std::size_t nl = text.find('\n', p);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    return false;
}

std::size_t TextReader::LastHeadLine() const
{
    if (lastHeadKnown)
        return lastHead;
    lastHeadKnown = true;
    lastHead = std::string::npos;
    for (std::size_t p = 0; p < text.size();) {
        if (text[p] == '#' && p + 1 < text.size() && (IsDigit(text[p + 1]) || IsUpper(text[p + 1])))
            lastHead = p;
        const std::size_t nl = text.find('\n', p);
        p = nl == std::string::npos ? text.size() : nl + 1;
    }
    return lastHead;
}

int TextReader::LineAt(std::size_t earlier) const
{
    const std::size_t to = std::min(pos, text.size());
    earlier = std::min(earlier, to);
    const auto between = std::count(text.begin() + static_cast<std::ptrdiff_t>(earlier),
                                     text.begin() + static_cast<std::ptrdiff_t>(to), '\n');
    return Line() - static_cast<int>(between);
}

int TextReader::Line() const
{
    if (pos < linePos) {
        linePos = 0;
        lineNo = 1;
    }
    const char* p = text.data() + std::min(linePos, text.size());
    const char* const end = text.data() + std::min(pos, text.size());
    while (p < end) {
        const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!nl)
            break;
        ++lineNo;
        p = static_cast<const char*>(nl) + 1;
    }
    linePos = pos;
    return lineNo;
}

} // namespace Diku
