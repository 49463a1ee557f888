#include "DocumentTypes.h"

#include "CAreaDoc.h"
#include "CChildFrame.h"
#include "CDikuDoc.h"
#include "CDikuView.h"
#include "CWorldSplitter.h"
#include "Commands.h"
#include "DocumentManager.h"


namespace Quorvane {

namespace {

const QList<int>& RecordEditMenu()
{
    static const QList<int> ids{ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR,
                                ID_SEPARATOR, ID_EDIT_DUPLICATE, ID_EDIT_ADD};
    return ids;
}

template <class Doc, class View>
std::unique_ptr<DocumentType> ListType(int id, const char* docString)
{
    return std::make_unique<DocumentType>(
        id, QString::fromLatin1(docString), [] { return std::make_unique<Doc>(); },
        [](Document* doc) -> QWidget* { return new CChildFrame(new View(static_cast<Doc*>(doc))); },
        RecordEditMenu());
}

} // namespace

void RegisterDocumentTypes(DocumentManager& manager)
{
    manager.AddDocumentType(CAreaDoc::MakeType());
    manager.AddDocumentType(std::make_unique<DocumentType>(
        132, QStringLiteral("\nRooms\nRooms\nQuorvane Room Files (*.wld)\n.wld\nQuorvaneRoomFile\nQuorvane Room File"),
        [] { return std::make_unique<CRoomsDoc>(); },
        [](Document* doc) -> QWidget* { return new CWorldSplitter(static_cast<CRoomsDoc*>(doc)); },
        RecordEditMenu()));
    manager.AddDocumentType(ListType<CThingsDoc, CThingsView>(
        134, "\nObjects\nObjects\nQuorvane Object Files (*.obj)\n.obj\nQuorvaneObjectFile\nQuorvane Object File"));
    manager.AddDocumentType(ListType<CMobilesDoc, CMobilesView>(
        133, "\nMobiles\nMobiles\nQuorvane Mobile Files (*.mob)\n.mob\nQuorvaneMobileFile\nQuorvane Mobile File"));
    manager.AddDocumentType(ListType<CShopsDoc, CShopsView>(
        135, "\nShops\nShops\nQuorvane Shop Files (*.shp)\n.shp\nQuorvaneShopFile\nQuorvane Shop File"));
    manager.AddDocumentType(ListType<CZonesDoc, CZonesView>(
        136, "\nZones\nZones\nQuorvane Zone Files (*.zon)\n.zon\nQuorvaneZoneFile\nQuorvane Zone File"));
}

} // namespace Quorvane
