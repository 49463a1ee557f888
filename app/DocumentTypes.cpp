#include "DocumentTypes.h"

#include "CAreaDoc.h"
#include "CAreaSplitter.h"
#include "CChildFrame.h"
#include "CDikuDoc.h"
#include "CDikuView.h"
#include "CWorldSplitter.h"
#include "Commands.h"
#include "Diku/RecordKinds.h"
#include "DocumentManager.h"

namespace Quorvane {

namespace {

const QList<int>& RecordEditMenu()
{
    static const QList<int> ids{ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR,
                                ID_SEPARATOR, ID_EDIT_DUPLICATE, ID_EDIT_ADD};
    return ids;
}

const QList<int>& AreaEditMenu()
{
    static const QList<int> ids{ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT,       ID_EDIT_COPY, ID_EDIT_PASTE,
                                ID_EDIT_CLEAR, ID_SEPARATOR, ID_EDIT_EDIT,     ID_EDIT_DUPLICATE, ID_EDIT_ADD,
                                ID_SEPARATOR, ID_EDIT_RENUMBER};
    return ids;
}

// The seven fields of a record kind's type string, all derived from the kind's names so that a
// kind's file dialogs, titles and desktop type agree with the rest of the program.
QString DocString(const Diku::KindInfo& kind)
{
    const QString name = QString::fromLatin1(kind.branch);
    const QString title = QString::fromLatin1(kind.title);
    const QString ext = QString::fromLatin1(kind.extension);
    return QStringLiteral("\n%1\n%1\nQuorvane %2 Files (*%3)\n%3\nQuorvane%2File\nQuorvane %2 File")
        .arg(name, title, ext);
}

// Resource numbers 132 to 136 follow the kinds in table order.
int ResourceIdOf(Diku::RecordKind kind)
{
    return 132 + static_cast<int>(kind);
}

template <class Doc, class Frame>
std::unique_ptr<DocumentType> RecordType(Diku::RecordKind kind)
{
    return std::make_unique<DocumentType>(
        ResourceIdOf(kind), DocString(Diku::InfoOf(kind)), [] { return std::make_unique<Doc>(); },
        [](Document* doc) -> QWidget* { return Frame::Make(static_cast<Doc*>(doc)); }, RecordEditMenu());
}

// A record list in the plain child frame.
template <class View>
struct ListFrame {
    template <class Doc>
    static QWidget* Make(Doc* doc) { return new CChildFrame(new View(doc)); }
};

struct RoomsFrame {
    static QWidget* Make(CRoomsDoc* doc) { return new CWorldSplitter(doc); }
};

} // namespace

void RegisterDocumentTypes(DocumentManager& manager)
{
    using K = Diku::RecordKind;
    manager.AddDocumentType(std::make_unique<DocumentType>(
        137, QStringLiteral("\nArea\nArea\nQuorvane Area Files (*.are)\n.are\nQuorvaneAreaFile\nQuorvane Area File"),
        [] { return std::make_unique<CAreaDoc>(); }, [](Document* doc) -> QWidget* { return new CAreaSplitter(doc); },
        AreaEditMenu()));
    // The New list's order, which is not the kinds' own: objects come before mobiles.
    manager.AddDocumentType(RecordType<CRoomsDoc, RoomsFrame>(K::Rooms));
    manager.AddDocumentType(RecordType<CThingsDoc, ListFrame<CThingsView>>(K::Objects));
    manager.AddDocumentType(RecordType<CMobilesDoc, ListFrame<CMobilesView>>(K::Mobiles));
    manager.AddDocumentType(RecordType<CShopsDoc, ListFrame<CShopsView>>(K::Shops));
    manager.AddDocumentType(RecordType<CZonesDoc, ListFrame<CZonesView>>(K::Zones));
}

} // namespace Quorvane
