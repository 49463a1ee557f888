/*
 * Turns findings into text for people and for tools. FormatFinding gives one line of file, line,
 * severity, message and rule. FindingsToJson builds a JSON array whose string members all pass
 * through JsonString. JsonString copies well-formed UTF-8 sequences unchanged and escapes quotes,
 * backslashes and control bytes. Each byte that starts no valid sequence becomes an escaped
 * replacement character, so text from a single-byte code page still yields output that parses.
 */
#include "Diku/Finding.h"

#include <cstdio>

namespace Diku {

const char* SeverityName(Severity severity)
{
    switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
    }
    // Reached only for a value outside the three enumerators, such as one cast from a plain
    // integer.
    return "warning";
}

std::string FormatFinding(const Finding& f)
{
    std::string text = f.file;
    if (f.line > 0)
        text += ":" + std::to_string(f.line);
    text += ": ";
    text += SeverityName(f.severity);
    text += ": " + f.message + " [" + f.rule + "]";
    return text;
}

namespace {

// Length of the UTF-8 sequence starting at i, or 0 when the bytes there are not one.
std::size_t Utf8Length(const std::string& s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n;
    if (b < 0x80)
        return 1;
    // Stray continuation bytes (0x80..0xBF), the overlong lead bytes 0xC0 and 0xC1, and 0xF5
    // upward all fall through to 0.
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4;
    else
        return 0;
    // A sequence cut short by the end of the text counts as invalid, so the check below never
    // reads past the string.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return n;
}

} // namespace

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            // Old world files are in a single-byte code page; JSON must be UTF-8.
            out += "\\ufffd";
            // Only the one bad byte is replaced, and the next byte is tried afresh, so a valid
            // sequence right after it is kept.
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string FindingsToJson(const std::vector<Finding>& findings)
{
    std::string out = "[";
    bool first = true;
    for (const Finding& f : findings) {
        // Each element after the first is preceded by a comma, so no trailing comma appears. An
        // empty list comes out as "[]" and a line feed.
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"file\": " + JsonString(f.file);
        out += ", \"line\": " + (f.line > 0 ? std::to_string(f.line) : std::string("null"));
        out += ", \"severity\": " + JsonString(SeverityName(f.severity));
        out += ", \"rule\": " + JsonString(f.rule);
        // kind and vnum are both null when the finding names no record, since a vnum means nothing
        // without its kind.
        out += ", \"kind\": " + (f.HasRecord() ? JsonString(f.kind) : std::string("null"));
        out += ", \"vnum\": " + (f.HasRecord() ? std::to_string(f.vnum) : std::string("null"));
        out += ", \"message\": " + JsonString(f.message) + "}";
    }
    out += first ? "]\n" : "\n]\n";
    return out;
}

} // namespace Diku
