#include "editors/Editors.h"

#include <QDialog>
#include <QWidget>

#include "Diku/EditCommand.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"
#include "Document.h"
#include "editors/CMobileEditor.h"
#include "editors/CRoomEditor.h"
#include "editors/CShopEditor.h"
#include "editors/CThingEditor.h"
#include "editors/CZoneEditor.h"
#include "editors/EditorPlace.h"
#include "editors/EditorSupport.h"

namespace Quorvane {

namespace {

int Outcome(int result)
{
    return result == ResultNext ? 1 : result == ResultPrev ? -1 : 0;
}

template <class Editor, class Record>
int Run(Record& record, QWidget* parent)
{
    Editor editor(record, parent);
    SelectEditorPlace(editor, TakeEditPlace(record));
    return RunDialog(editor);
}

// The dialog of the record's kind on `copy`; the dialog's own result.
int RunEditor(Diku::DikuItem& copy, QWidget* parent)
{
    if (auto* room = dynamic_cast<Diku::Room*>(&copy))
        return Run<CRoomEditor>(*room, parent);
    if (auto* mobile = dynamic_cast<Diku::Mobile*>(&copy))
        return Run<CMobileEditor>(*mobile, parent);
    // The object editor belongs to the main window rather than to the view that opened it.
    if (auto* thing = dynamic_cast<Diku::Thing*>(&copy))
        return Run<CThingEditor>(*thing, parent ? parent->window() : nullptr);
    if (auto* shop = dynamic_cast<Diku::Shop*>(&copy))
        return Run<CShopEditor>(*shop, parent);
    if (auto* zone = dynamic_cast<Diku::Zone*>(&copy))
        return Run<CZoneEditor>(*zone, parent);
    return QDialog::Rejected;
}

} // namespace

int EditRecord(Diku::DikuItem& item, QWidget* parent)
{
    // The dialog edits a copy; OK, Next and Prev hand the copy back as one undoable replacement,
    // and only when it differs from the record.
    std::unique_ptr<Diku::DikuItem> copy = item.Clone();
    const int result = RunEditor(*copy, parent);
    if (result == QDialog::Accepted || result == ResultNext || result == ResultPrev)
        PerformEdit(&item, Diku::ReplaceRecordCommand::IfChanged(item, std::move(copy)));
    return Outcome(result);
}

void InstallEditors(bool superUser)
{
    SetEditorsSuperUser(superUser);
    Diku::SetEditHook([](Diku::DikuItem& item, void* parent) {
        return EditRecord(item, static_cast<QWidget*>(parent));
    });
}

} // namespace Quorvane
