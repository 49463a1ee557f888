#pragma once
// The clipboard form of one record, shared by the record lists and the area tree: the record's
// section name ("#ROOMS"), a carriage return, then the record as its file writes it.

#include <memory>
#include <string>

#include "Diku/DikuFile.h"
#include "Diku/DikuItem.h"

namespace Diku {

// A room with a map position carries it on a "#LAYOUT level top left bottom right" line after the
// record, so that Cut and Paste put it back where it was.
std::string ClipboardText(const DikuItem& item);
// The section name the text starts with, or "" for an empty text.
std::string ClipboardTag(const std::string& text);
// Reads the record after the tag into `record`, a fresh record of the tag's kind. Text from other
// programs may end its lines with CR LF; it reads as a file does. False when no record follows.
bool ReadClipboardRecord(const std::string& text, DikuItem& record);
// A pasted room keeps its map position only where no room of the target file lies already;
// elsewhere the map places it again.
void FitPastedRoom(const DikuFileBase& target, DikuItem& record);
// The record a paste of `text` into `target` adds: read, placed, and held to the field rules as a
// new record. None when the text holds no record, or, with the reason in `problem`, when a field
// breaks the rules.
std::unique_ptr<DikuItem> PastedRecord(const std::string& text, const DikuFileBase& target, std::string& problem);

} // namespace Diku
