#include "editors/Editors.h"

#include <QDialog>
#include <QWidget>

#include "Diku/EditCommand.h"
#include "Diku/MProvider.h"
#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"
#include "Asker.h"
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
int Run(Record& record, QWidget* parent, const RecordHome& home, const Diku::RecordPlace& place)
{
    Editor editor(record, parent, home);
    // The editor's own dialogs and messages find the asker through it.
    ProvideAsker(&editor, home.asker);
    SelectEditorPlace(editor, PlaceFor(record, place));
    return home.asker->RunDialog(editor);
}

// The dialog of the record's kind on `copy`; the dialog's own result.
int RunEditor(Diku::DikuItem& copy, QWidget* parent, const RecordHome& home, const Diku::RecordPlace& place)
{
    if (auto* room = dynamic_cast<Diku::Room*>(&copy))
        return Run<CRoomEditor>(*room, parent, home, place);
    if (auto* mobile = dynamic_cast<Diku::Mobile*>(&copy))
        return Run<CMobileEditor>(*mobile, parent, home, place);
    // The object editor belongs to the main window rather than to the view that opened it.
    if (auto* thing = dynamic_cast<Diku::Thing*>(&copy))
        return Run<CThingEditor>(*thing, parent ? parent->window() : nullptr, home, place);
    if (auto* shop = dynamic_cast<Diku::Shop*>(&copy))
        return Run<CShopEditor>(*shop, parent, home, place);
    if (auto* zone = dynamic_cast<Diku::Zone*>(&copy))
        return Run<CZoneEditor>(*zone, parent, home, place);
    return QDialog::Rejected;
}

// Hears whether the record an editor was opened on is still there when it closes: a reload of
// its file while the dialog was up replaces every record.
class RecordPresence : public Diku::MClient {
public:
    RecordPresence(Diku::DikuItem& record, Diku::DikuFileBase* file)
    {
        Watch(&record);
        if (file)
            Watch(file);
    }
    void OnNotify(Diku::MProvider*, int code, int) override
    {
        if (code == Diku::NotifyCode::Destroyed)
            gone = true;
    }
    bool gone = false;
};

Diku::DikuFileBase* FileHolding(const Diku::DikuItem& item)
{
    if (Document* doc = Document::Holding(&item))
        for (Diku::DikuFileBase* f : doc->Files())
            if (f->IndexOf(&item) >= 0)
                return f;
    return nullptr;
}

} // namespace

int EditRecord(Diku::DikuItem& item, QWidget* parent, Asker& asker, const Diku::RecordPlace& place)
{
    // The dialog edits a copy and checks it against the records of the document that holds the
    // record; OK, Next and Prev hand the copy back through that document as one undoable
    // replacement, and only when it differs from the record.
    Diku::DikuFileBase* file = FileHolding(item);
    RecordPresence presence(item, file);
    std::unique_ptr<Diku::DikuItem> copy = item.Clone();
    const int result = RunEditor(*copy, parent, RecordHome{file, &item, &asker}, place);
    if (result != QDialog::Accepted && result != ResultNext && result != ResultPrev)
        return 0;
    if (presence.gone) {
        TellWarning(asker, parent, QString(),
                    QStringLiteral("The file was read again from disk while the editor was open; "
                                   "the edit was not applied."));
        return 0;
    }
    PerformEdit(&item, Diku::ReplaceRecordCommand::IfChanged(item, std::move(copy)));
    return Outcome(result);
}

} // namespace Quorvane
