#pragma once
// Shows a jump's place in the editor it opens: the exit row, the zone command, the matched text,
// selected and scrolled into view.

#include "Diku/RecordPlace.h"

class QDialog;

namespace Diku {
class DikuItem;
}

namespace Quorvane {

// The place when it names this record's kind and number; else no place (the whole record).
Diku::RecordPlace PlaceFor(const Diku::DikuItem& record, const Diku::RecordPlace& place);

// Selects the place among the editor's fields, found by their object names; the scrolling waits
// until the dialog is shown and laid out.
void SelectEditorPlace(QDialog& editor, const Diku::RecordPlace& place);

} // namespace Quorvane
