#pragma once
// The clipboard form of one record, shared by the record lists and the area tree: the record's
// section name ("#ROOMS"), a carriage return, then the record as its file writes it.

#include <memory>
#include <string>

#include "Diku/DikuItem.h"

namespace Diku {

std::string ClipboardText(const DikuItem& item);
// The section name the text starts with, or "" for an empty text.
std::string ClipboardTag(const std::string& text);
// Reads the record after the tag into `record`, a fresh record of the tag's kind. Text from other
// programs may end its lines with CR LF; it reads as a file does. False when no record follows.
bool ReadClipboardRecord(const std::string& text, DikuItem& record);

} // namespace Diku
