#include "editors/Editors.h"

#include <QSettings>
#include <QWidget>

#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "Diku/Thing.h"
#include "Diku/Zone.h"
#include "editors/CMobileEditor.h"
#include "editors/CRoomEditor.h"
#include "editors/CShopEditor.h"
#include "editors/CThingEditor.h"
#include "editors/CZoneEditor.h"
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
    return Outcome(RunDialog(editor));
}

} // namespace

int EditRecord(Diku::DikuItem& item, QWidget* parent)
{
    if (auto* room = dynamic_cast<Diku::Room*>(&item))
        return Run<CRoomEditor>(*room, parent);
    if (auto* mobile = dynamic_cast<Diku::Mobile*>(&item))
        return Run<CMobileEditor>(*mobile, parent);
    // The object editor belongs to the main window rather than to the view that opened it.
    if (auto* thing = dynamic_cast<Diku::Thing*>(&item))
        return Run<CThingEditor>(*thing, parent ? parent->window() : nullptr);
    if (auto* shop = dynamic_cast<Diku::Shop*>(&item))
        return Run<CShopEditor>(*shop, parent);
    if (auto* zone = dynamic_cast<Diku::Zone*>(&item))
        return Run<CZoneEditor>(*zone, parent);
    return 0;
}

void InstallEditors()
{
    SetEditorsSuperUser(QSettings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"))
                            .value(QStringLiteral("Settings/SuperUser"), false)
                            .toBool());
    Diku::SetEditHook([](Diku::DikuItem& item, void* parent) {
        return EditRecord(item, static_cast<QWidget*>(parent));
    });
}

} // namespace Quorvane
