#pragma once
// Shows a jump's place in the editor it opens: the exit row, the zone command, the matched text,
// selected and scrolled into view.

#include "Diku/RecordPlace.h"

class QDialog;

namespace Diku {
class DikuItem;
}

namespace Quorvane {

// The place for the next editor opened on a record of its kind and number; taken by that editor
// or dropped by the next one.
void SetNextEditPlace(const Diku::RecordPlace& place);
// Takes the place set for this record; an invalid place when none was set or it names another.
Diku::RecordPlace TakeEditPlace(const Diku::DikuItem& record);

// Selects the place among the editor's fields, found by their object names; the scrolling waits
// until the dialog is shown and laid out.
void SelectEditorPlace(QDialog& editor, const Diku::RecordPlace& place);

} // namespace Quorvane
