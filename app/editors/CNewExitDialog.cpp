/*
 * Creates a pair of exits between two rooms, one in each direction, with one shared flag set and
 * key. The constructor offers the directions, guessing them from the rooms' map rectangles when
 * none is given. accept parses the key, builds both exits and puts each into a clone of its room.
 * It then records the changed clones as one composite step of the document's history.
 */
#include "editors/CNewExitDialog.h"

#include "Diku/EditCommand.h"
#include "Diku/RoomLayout.h"
#include "Document.h"
#include "editors/EditorSupport.h"
#include "editors/RecordLabels.h"
#include "ui_CNewExitDialog.h"

using namespace Quorvane;

CNewExitDialog::CNewExitDialog(Diku::Room& source, Diku::Room& destination, QWidget* parent, int sourceDirection,
                               int destDirection)
    : QDialog(parent), m_ui(std::make_unique<Ui::CNewExitDialog>()), m_source(source), m_destination(destination)
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CNewExitDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CNewExitDialog::reject);
    m_ui->sourceTitle->setText(ToQ(source.Describe(Diku::Title)));
    m_ui->destTitle->setText(ToQ(destination.Describe(Diku::Title)));
    // A negative direction argument means guess, and the guess for the way back swaps the two
    // rooms.
    FillEnumCombo(m_ui->sourceDirCombo, DirectionLabels(),
                  sourceDirection >= 0 ? sourceDirection : GuessDirection(source, destination));
    FillEnumCombo(m_ui->destDirCombo, DirectionLabels(),
                  destDirection >= 0 ? destDirection : GuessDirection(destination, source));
    m_ui->flagsButton->Bind(&m_flags);
    m_ui->keyEdit->setText(QStringLiteral("0"));
}

CNewExitDialog::~CNewExitDialog() = default;

int CNewExitDialog::GuessDirection(const Diku::Room& a, const Diku::Room& b)
{
    return Diku::GuessDirection(Diku::RoomRect(a), Diku::RoomRect(b));
}

// An exit that FindExit finds in the same direction is overwritten in place; otherwise the new
// exit is appended.
void CNewExitDialog::PutExit(Diku::Room& room, const Diku::Exit& exit)
{
    if (Diku::Exit* old = room.FindExit(exit.direction))
        *old = exit;
    else
        room.exits.push_back(exit);
    room.Changed(Diku::RoomHintExits);
}

void CNewExitDialog::accept()
{
    FieldExchange dx(this);
    // Key text that parses to exactly -1 is taken as is. Any other text, including another
    // negative number such as "-5", must pass the unsigned check.
    int key = 0;
    // -1 is "no key", as the exit editor and the world files have it.
    if (int typed = 0; ParseInt(m_ui->keyEdit->text(), typed) && typed == -1)
        key = -1;
    else
        dx.Unsigned(m_ui->keyEdit, key);
    if (!dx.Ok())
        return;
    Diku::Exit there;
    there.direction = EnumComboValue(m_ui->sourceDirCombo, 0);
    there.keywords = FromQ(m_ui->sourceKeywordsEdit->text());
    there.flags = m_flags;
    there.key = key;
    there.toRoom = m_destination.GetVnum();

    Diku::Exit back;
    back.direction = EnumComboValue(m_ui->destDirCombo, 0);
    back.keywords = FromQ(m_ui->destKeywordsEdit->text());
    back.flags = m_flags;
    back.key = key;
    back.toRoom = m_source.GetVnum();

    // Both exits are one step of the document's history; each room takes an edited copy of itself.
    auto link = std::make_unique<Diku::CompositeCommand>("Link " + Diku::RecordLabel(m_source) + " and " +
                                                         Diku::RecordLabel(m_destination));
    auto edited = [](Diku::Room& room) {
        return std::unique_ptr<Diku::Room>(static_cast<Diku::Room*>(room.Clone().release()));
    };
    std::unique_ptr<Diku::Room> source = edited(m_source);
    PutExit(*source, there);
    // When a room is linked to itself, both exits go into the one clone, and if both directions
    // match the second PutExit overwrites the first.
    if (&m_source == &m_destination) {
        PutExit(*source, back);
    } else {
        std::unique_ptr<Diku::Room> destination = edited(m_destination);
        PutExit(*destination, back);
        // The destination is checked before the source, and a failed check returns with nothing
        // added to the history and the dialog still open.
        if (!AcceptFields(this, *destination, m_destination))
            return;
        if (auto step = Diku::ReplaceRecordCommand::IfChanged(m_destination, std::move(destination), "Link"))
            link->Add(std::move(step));
    }
    if (!AcceptFields(this, *source, m_source))
        return;
    // IfChanged gives no step when the clone equals its room. If neither room changed, the empty
    // composite is not performed, but the dialog still closes.
    if (auto step = Diku::ReplaceRecordCommand::IfChanged(m_source, std::move(source), "Link"))
        link->Add(std::move(step));
    if (!link->Empty())
        PerformEdit(&m_source, std::move(link));
    QDialog::accept();
}
