#pragma once
// The token reader every world format shares. It works on text already read into memory,
// so that a record's problems can name their line and a damaged record can be skipped.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Diku/SharedText.h"

namespace Diku {

class FlagSet;
class EnumValue;

constexpr std::size_t MaxLine = 32767;

class TextReader {
public:
    explicit TextReader(std::string text);

    // Reads a file as the game does in text mode: CR LF reads as LF and Ctrl-Z ends the file.
    // Returns false when the file cannot be opened.
    static bool ReadFile(const std::string& path, std::string& text);
    // The file's bytes exactly as they are on disk.
    static bool ReadBytes(const std::string& path, std::string& bytes);
    static std::string Normalize(std::string_view raw);
    // A reader of the normalised bytes that also keeps the bytes themselves, so that the exact
    // source of whatever was read can be taken back out (see Source).
    static TextReader WithSource(std::string bytes);

    // Stream state, as a formatted-extraction stream keeps it.
    bool Good() const { return !failed && !atEnd; }
    bool Failed() const { return failed; }
    bool AtEnd() const { return atEnd; }
    void SetFailed() { failed = true; }
    void Clear() { failed = false; atEnd = false; }

    // Single characters; Get and Peek give -1 at the end (and mark it).
    int Get();
    int Peek();
    void Unget();
    // Skips blanks; false when nothing but blanks is left (the stream is then at its end, not failed).
    bool SkipBlanks();
    // Skips blanks, then takes one character; false at the end.
    bool GetNonBlank(char& c);

    // Tokens: each fails the stream (and leaves the target alone) when it cannot be read.
    bool ReadInt(std::int32_t& value);
    bool ReadFlags(std::uint32_t& value);
    bool ReadDouble(double& value);
    bool ReadWord(std::string& word, std::size_t max = MaxLine);
    // A record's flag word or enumerated field; it keeps its value when the token cannot be read.
    bool ReadField(FlagSet& field);
    bool ReadField(EnumValue& field);
    // Discards up to and including the next line feed; a longer line than max fails the stream.
    bool SkipLine(std::size_t max = MaxLine);
    // Reads up to the next line feed (removed); fails when nothing is left.
    bool ReadLine(std::string& line, std::size_t max = MaxLine);
    // Skips blanks and tabs only, never a line end.
    void SkipSpaces();
    // What is left of the current line holds nothing but blanks.
    bool RestOfLineBlank() const;
    std::string ReadTildeText(bool tildeAnywhere = false);

    // Resumes after a damaged record: at the next line that begins with "#" and a digit (or "#-" and a
    // digit), with "$", or
    // with an area section keyword ("#" and a capital letter).
    void SkipToRecordHead();
    // After a record whose reading failed: when it ran on past the file's end mark (a "$" line
    // with no record head after it) at or after `from`, goes back to that line, so that it stays
    // the end mark instead of becoming part of the record's kept text.
    bool BackToEndMark(std::size_t from);

    std::size_t Pos() const { return pos; }
    int Line() const;  // 1-based line of the current position
    // The line of an earlier position; counted only when asked, as reports are rare.
    int LineAt(std::size_t earlier) const;
    std::size_t Size() const { return text.size(); }
    std::string_view Rest() const { return std::string_view(text).substr(pos); }
    std::string_view Text() const { return text; }

    // The bytes as read between two positions of the normalised text (a CR LF comes back as CR LF).
    // Without kept bytes the normalised text is the source. Asking in increasing order of
    // positions costs one walk through the text in all.
    std::string Source(std::size_t from, std::size_t to);
    // The same bytes as a view into the reader's own copy of them, which the view keeps alive.
    SharedText SharedSource(std::size_t from, std::size_t to);
    // From a position to the end of the bytes, what followed a Ctrl-Z included.
    std::string SourceToEnd(std::size_t from);
    // The bytes mostly end their lines with CR LF.
    bool CrLf() const { return crlf; }

private:
    std::size_t SourceOffset(std::size_t normalised);
    // Where the last line that opens a record or an area section begins; npos when none does.
    std::size_t LastHeadLine() const;

    bool ReadSignedDigits(bool& negative, std::uint64_t& magnitude);

    // The text and the bytes are held shared: the records read from them keep views into them.
    std::shared_ptr<const std::string> textBytes;
    std::string_view text;
    std::size_t pos = 0;
    bool failed = false;
    bool atEnd = false;
    mutable std::size_t linePos = 0;
    mutable int lineNo = 1;
    std::shared_ptr<const std::string> rawBytes;
    std::string_view raw;
    bool keptRaw = false;
    bool crlf = false;
    std::size_t mapText = 0;  // a position of the normalised text ...
    std::size_t mapRaw = 0;   // ... and the same place in the bytes
    mutable std::size_t lastHead = 0;
    mutable bool lastHeadKnown = false;
};

// "#" and digits alone on a line (blanks may follow): the head of the next record, where a tilde
// text stops even without its tilde.
bool IsRecordHeadLine(std::string_view line);

inline bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace Diku
