#pragma once
// Opens a record's editor dialog: the dialog of its kind, on a copy, with the change handed back
// through the document that holds the record.

#include "Diku/RecordPlace.h"

class QWidget;
namespace Diku {
class DikuItem;
}

namespace Quorvane {

class Asker;

// Opens the editor of the record's kind modally, showing the place when it names this record;
// the editor and its own dialogs ask through the asker. 1 for Next, -1 for Prev, 0 otherwise.
int EditRecord(Diku::DikuItem& item, QWidget* parent, Asker& asker, const Diku::RecordPlace& place = {});
}
