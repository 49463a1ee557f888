#include "Diku/RecordClipboard.h"

#include <sstream>

#include "Diku/TextReader.h"

namespace Diku {

std::string ClipboardText(const DikuItem& item)
{
    std::ostringstream out;
    out << item.SectionName() << '\r';
    item.Write(out);
    return out.str();
}

std::string ClipboardTag(const std::string& text)
{
    TextReader in(TextReader::Normalize(text));
    std::string tag;
    if (!in.ReadWord(tag))
        return {};
    return tag;
}

bool ReadClipboardRecord(const std::string& text, DikuItem& record)
{
    TextReader in(TextReader::Normalize(text));
    std::string tag;
    char c = 0;
    if (!in.ReadWord(tag) || !in.GetNonBlank(c) || c != '#')
        return false;
    record.Read(in);
    return true;
}

} // namespace Diku
