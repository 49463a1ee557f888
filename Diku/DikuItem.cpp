/*
 * Implements the base record: copying that reports changed fields, ownership of contained records,
 * how a record's text is saved, and whole-word matching on its name. A save takes one of three
 * paths: the read text byte for byte while untouched, the read text merged with edited fields, or
 * the kind's writer, which gets CR LF added when the file uses it. OnChangeReported decides which
 * path applies by marking text edits. Each container owns its contents through unique_ptr, and
 * AddContent, RemoveContent and the destructor keep every child's container pointer in step with
 * the lists.
 */
#include "Diku/DikuItem.h"

#include "Diku/RecordMerge.h"
#include "Diku/TextFormat.h"
#include "Diku/TextReader.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

namespace Diku {

const std::string DefaultItemName = "unnamed";

namespace {
// What ContentList returns for a record holding nothing, so callers can loop without checking for
// null.
const std::vector<std::unique_ptr<DikuItem>> noContents;
} // namespace

DikuItem::DikuItem() : name(DefaultItemName) {}

// Only number, name and damaged line are copied; container, contents, read text, trailing text and
// source order start as for a new record.
DikuItem::DikuItem(const DikuItem& other)
    : MProvider(), vnum(other.vnum), name(other.name), damagedLine(other.damagedLine)
{
}

DikuItem& DikuItem::operator=(const DikuItem& other)
{
    if (this == &other)
        return *this;
    UpdateScope update(*this);
    if (vnum != other.vnum) {
        vnum = other.vnum;
        Changed(HintVnum);
    }
    if (name != other.name) {
        name = other.name;
        Changed(HintName);
    }
    // The target keeps its own container and contents: what the simulator loaded stays where it is.
    return *this;
}

DikuItem::~DikuItem()
{
    // A record still in a container is still held by that container's unique_ptr, so it must be
    // taken out of that list before it finishes dying.
    if (container) {
        // Our owner is releasing us; it must not destroy us a second time.
        DikuItem* c = container;
        container = nullptr;
        if (c->contents) {
            auto& list = *c->contents;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->get() == this) {
                    // Released before erase: erasing the owning pointer would delete this object a
                    // second time while its destructor runs.
                    it->release();
                    list.erase(it);
                    break;
                }
            }
            if (list.empty())
                c->contents.reset();
        }
    }
    DestroyContents();
}

void DikuItem::DestroyContents()
{
    while (contents && !contents->empty()) {
        // Each child is moved out and unlinked before it is destroyed, so its destructor finds no
        // container and never searches this list.
        std::unique_ptr<DikuItem> first = std::move(contents->front());
        contents->erase(contents->begin());
        first->container = nullptr;
        if (contents->empty())
            contents.reset();
        first.reset();
    }
    contents.reset();
}

void DikuItem::SetSourceText(SharedText text)
{
    sourceText = std::move(text);
    hasSourceText = true;
    textEdited = false;
    OnSourceText(sourceText);
}

SharedText DikuItem::TakeSourceText()
{
    hasSourceText = false;
    textEdited = false;
    return std::exchange(sourceText, SharedText());
}

void DikuItem::OnChangeReported(int hints)
{
    // Changes only to fields kept outside the record's text (HintsOutsideText) leave it writing as
    // read.
    if ((hints & ~HintsOutsideText()) == 0)
        return;
    // The read text stays: the save merges the changed fields into it.
    textEdited = true;
    // A renumbered record loses its read position, so a save places it by its number.
    if (hints & HintVnum)
        sourceOrder = -1;
}

std::string WithCrLf(std::string_view text)
{
    std::string out;
    // Reserves room for about one CR per 32 bytes of text.
    out.reserve(text.size() + text.size() / 32);
    for (const char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

std::string DikuItem::SavedText(bool crlf) const
{
    if (WritesAsRead())
        return std::string(sourceText.View());
    if (hasSourceText)
        return MergeEditedRecord(*this, sourceText, crlf).text;
    std::ostringstream fresh;
    Write(fresh);
    return crlf ? WithCrLf(fresh.str()) : fresh.str();
}

void DikuItem::WriteKept(std::ostream& out, bool crlf) const
{
    if (WritesAsRead()) {
        out.write(sourceText.View().data(), static_cast<std::streamsize>(sourceText.size()));
    } else if (hasSourceText) {
        const std::string text = MergeEditedRecord(*this, sourceText, crlf).text;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else if (crlf) {
        std::ostringstream fresh;
        Write(fresh);
        const std::string text = WithCrLf(fresh.str());
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
        Write(out);
    }
    // The trailing text follows on every path, as it was kept.
    out.write(trailingText.data(), static_cast<std::streamsize>(trailingText.size()));
}

void DikuItem::SetVnum(int v)
{
    if (v != vnum) {
        vnum = v;
        Changed(HintVnum);
    }
}

void DikuItem::SetName(const std::string& n)
{
    if (n != name) {
        name = n;
        Changed(HintName);
    }
}

bool DikuItem::IsNamed(const std::string& keyword) const
{
    const std::string& n = NameRef();
    if (n.empty())
        return false;
    const std::size_t L = keyword.size();
    std::size_t p = 0;
    while (true) {
        // Matches the keyword only as a whole blank-separated word. For the name "big red dragon"
        // and keyword "red": "red" fails at p=0, the blank at 3 moves p to 4, "red" matches and
        // n[7] is a blank, so the result is true; "re" fails at 4 because n[6] is 'd'.
        if (n.compare(p, L, keyword) == 0 && p + L <= n.size() && (p + L == n.size() || n[p + L] == ' '))
            return true;
        const std::size_t blank = n.find(' ', p);
        if (blank == std::string::npos)
            return false;
        p = blank;
        while (p < n.size() && n[p] == ' ')
            ++p;
        if (p >= n.size())
            return false;
    }
}

std::string DikuItem::Describe(int key) const
{
    switch (key) {
    case Title: {
        std::string t = std::to_string(vnum) + " - " + NameRef();
        // The title is cut to at most 32767 characters.
        if (t.size() > 32767)
            t.resize(32767);
        return t;
    }
    case Look:
        return Describe(Description) + Describe(Contents);
    case Contents: {
        if (!HasContents())
            return "Contents:  Empty\r\n";
        std::string t = "Contents: \r\n";
        for (const auto& c : *contents)
            t += c->Describe(Short) + "\r\n";
        return t;
    }
    case Short:
    case Long:
    case Description:
        return std::string();
    default:
        return "Unknown Describe Key: ..\\Diku\\DikuItem:__LINE__";
    }
}

void DikuItem::ReadHead(TextReader& in)
{
    std::string head;
    in.ReadLine(head);
    // Sets vnum directly rather than through SetVnum, so reading reports no change.
    vnum = LeadingInt(head);
}

int DikuItem::Edit(Asker& asker, Asker::Parent parent, const RecordPlace& place)
{
    return asker.EditRecord(*this, parent, place);
}

DikuItem* DikuItem::AddContent(std::unique_ptr<DikuItem> item)
{
    if (!item)
        return nullptr;
    if (!contents)
        contents = std::make_unique<std::vector<std::unique_ptr<DikuItem>>>();
    item->container = this;
    contents->push_back(std::move(item));
    return contents->back().get();
}

DikuItem* DikuItem::MoveContent(DikuItem* item)
{
    if (!item || item == this)
        return item;
    // A record already held here goes to the end of the list.
    if (item->container == this) {
        // Already here: it goes to the end, as a fresh add would put it.
        return AddContent(RemoveContent(item));
    }
    // A record nobody holds stays as it is and the result is null.
    if (!item->container)
        return nullptr;  // nobody owns it that we could take it from
    return AddContent(item->container->RemoveContent(item));
}

std::unique_ptr<DikuItem> DikuItem::RemoveContent(DikuItem* item)
{
    // Gives null for a record held elsewhere; an emptied list is freed, which keeps HasContents
    // and ContentList in agreement.
    if (!item || item->container != this || !contents)
        return nullptr;
    auto it = std::find_if(contents->begin(), contents->end(), [item](const auto& p) { return p.get() == item; });
    if (it == contents->end())
        return nullptr;
    std::unique_ptr<DikuItem> owned = std::move(*it);
    contents->erase(it);
    if (contents->empty())
        contents.reset();
    owned->container = nullptr;
    return owned;
}

DikuItem* DikuItem::FindContent(const std::string& keyword) const
{
    if (!contents)
        return nullptr;
    for (const auto& c : *contents)
        if (c->IsNamed(keyword))
            return c.get();
    return nullptr;
}

const std::vector<std::unique_ptr<DikuItem>>& DikuItem::ContentList() const
{
    return contents ? *contents : noContents;
}

} // namespace Diku
