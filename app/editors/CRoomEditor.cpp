/*
 * Edits a copy of one room and writes it back to the room only when every check passes. Vnum and
 * name are held as separate members, and the description is remembered as first shown. The flag
 * sets, exits, extra descriptions and procedures are edited in the copy through bound buttons and
 * list boxes. TakeControls checks the controls, and UpdateEnabling switches the teleport, tunnel
 * and river controls from the current values. Finish applies the held values, runs the acceptance
 * and confirmation steps, and has WriteBack assign the copy under an update scope.
 */
#include "editors/CRoomEditor.h"

#include "Diku/TextFormat.h"
#include "editors/CExitEditor.h"
#include "editors/CExtraDescEditor.h"
#include "editors/CProcEditor.h"
#include "editors/EditorSupport.h"
#include "editors/RecordLabels.h"
#include "ui_CRoomEditor.h"

using namespace Quorvane;

CRoomEditor::CRoomEditor(Diku::Room& room, QWidget* parent, const Quorvane::RecordHome& home)
    : QDialog(parent), m_ui(std::make_unique<Ui::CRoomEditor>()), m_room(room), m_copy(room), m_home(home),
      m_vnum(room.GetVnum()), m_name(room.GetName())
{
    m_ui->setupUi(this);
    m_ui->flagsButton->Bind(&m_copy.flags);
    m_ui->teleFlagsButton->Bind(&m_copy.teleFlags);
    // Exits in columns: direction, destination number, keywords.
    m_exits = std::make_unique<CSTLListBox<std::vector<Diku::Exit>>>(m_ui->exitsList, m_copy.exits, [](const Diku::Exit& e) {
        // An exit to room 0 shows its own list text. Other exits show the direction name,
        // destination and keywords separated by tabs, for example the name, a tab, 3001, a tab,
        // "door".
        if (e.toRoom == 0)
            return e.ListText();
        return Diku::EnumName(Diku::DirectionNames, e.direction) + "\t" + std::to_string(e.toRoom) + "\t" + e.keywords;
    });
    m_descs = std::make_unique<CSTLListBox<std::vector<Diku::ExtraDesc>>>(
        m_ui->descsList, m_copy.extraDescs, [](const Diku::ExtraDesc& d) { return d.ListText(); });
    m_procs = std::make_unique<CSTLListBox<std::vector<Diku::String>>>(
        m_ui->procsList, m_copy.procs, [](const Diku::String& s) { return s; });
    // Tab stops for the two tab-separated columns that follow the direction.
    m_exits->SetTabStops({40, 80});
    FitChars(m_ui->vnumEdit, 7);
    FitChars(m_ui->teleRoomEdit, 7);
    for (QLineEdit* e : {m_ui->mobLimitEdit, m_ui->riverSpeedEdit, m_ui->teleTimeEdit, m_ui->teleDelayEdit})
        FitChars(e, 5);
    FitChars(m_ui->terrainCombo, 12);
    // The speed sits right of the river direction without a label of its own.
    SetFieldLabel(m_ui->riverSpeedEdit, QStringLiteral("River speed:"));
    // Leaves room for about 46 average characters across the three exit columns.
    m_ui->exitsList->setMinimumWidth(m_ui->exitsList->fontMetrics().averageCharWidth() * 46);

    // Its label is short on the form; messages spell it out.
    SetFieldLabel(m_ui->descEdit, QStringLiteral("Description:"));
    m_openedDescription = DescriptionForEdit(m_copy.description);
    m_ui->descEdit->setPlainText(m_openedDescription);
    ShowFields();
    SizeDescriptionBox(m_ui->descEdit, this);
    // Runs the checks once on the values just shown, which also sets the enabling from them.
    TakeControls();
    ShowDamageNote(this, DamageNote(m_copy, ReadOrder()));

    connect(m_ui->okButton, &QPushButton::clicked, this, &CRoomEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CRoomEditor::reject);
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { Finish(ResultNext); });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] { Finish(ResultPrev); });
    // Typing and choosing only re-evaluate the enabling; a message per keystroke would be noise.
    connect(m_ui->teleRoomEdit, &QLineEdit::textChanged, this, &CRoomEditor::UpdateEnabling);
    connect(m_ui->terrainCombo, &QComboBox::currentIndexChanged, this, &CRoomEditor::UpdateEnabling);
    for (CFlagButton* button : {m_ui->flagsButton, m_ui->teleFlagsButton})
        connect(button, &CFlagButton::flagsEdited, this, [this] { TakeControls(); });
    connect(m_exits.get(), &PartList::editRequested, this, &CRoomEditor::EditExit);
    connect(m_descs.get(), &PartList::editRequested, this, &CRoomEditor::EditExtraDesc);
    connect(m_procs.get(), &PartList::editRequested, this, &CRoomEditor::EditProc);
}

CRoomEditor::~CRoomEditor() = default;

void CRoomEditor::ShowFields()
{
    m_ui->vnumEdit->setText(QString::number(m_vnum));
    m_ui->nameEdit->setText(ToQ(m_name));
    m_ui->teleRoomEdit->setText(QString::number(m_copy.teleRoom));
    FillEnumCombo(m_ui->terrainCombo, SectorLabels(), m_copy.sector, &Diku::SectorNames);
    m_ui->mobLimitEdit->setText(QString::number(m_copy.mobLimit));
    FillEnumCombo(m_ui->riverCombo, DirectionLabels(), m_copy.riverDir, &Diku::DirectionNames);
    m_ui->riverSpeedEdit->setText(QString::number(m_copy.riverSpeed));
    m_ui->teleDelayEdit->setText(QString::number(m_copy.teleDelay));
    m_ui->teleTimeEdit->setText(QString::number(m_copy.teleTime));
    UpdateEnabling();
    m_descs->Fill();
    m_exits->Fill();
    m_procs->Fill();
}

// Each field label is paired with whether the copy still equals a default-constructed room.
// Teleport and river count as default only when both of their parts do, and the part lists count
// as default when empty.
std::vector<ReadOrderField> CRoomEditor::ReadOrder() const
{
    const Diku::Room fresh;
    const Diku::Room& r = m_copy;
    return {
        {QStringLiteral("Name"), r.GetName() == fresh.GetName()},
        {QStringLiteral("Desc"), r.description == fresh.description},
        {QStringLiteral("Flags"), r.flags == fresh.flags},
        {QStringLiteral("Terrain"), r.sector == fresh.sector},
        {QStringLiteral("Teleport"), r.teleRoom == fresh.teleRoom && r.teleFlags == fresh.teleFlags},
        {QStringLiteral("River"), r.riverDir == fresh.riverDir && r.riverSpeed == fresh.riverSpeed},
        {QStringLiteral("Exits"), r.exits.empty()},
        {QStringLiteral("Descs"), r.extraDescs.empty()},
        {QStringLiteral("Procs"), r.procs.empty()},
    };
}

// Vnum and name go to the held members and the other fields to the copy, and the enabling is
// refreshed at the end. The combo values and the teleport room are taken only while every earlier
// check has passed.
bool CRoomEditor::TakeControls()
{
    FieldExchange dx(this);
    dx.Unsigned(m_ui->vnumEdit, m_vnum);
    dx.Text(m_ui->nameEdit, m_name);
    dx.Lines(m_ui->descEdit, m_openedDescription);
    if (dx.Ok())
        m_copy.sector = EnumComboValue(m_ui->terrainCombo, m_copy.sector);
    dx.Int(m_ui->mobLimitEdit, m_copy.mobLimit);
    if (dx.Ok())
        m_copy.riverDir = EnumComboValue(m_ui->riverCombo, m_copy.riverDir);
    dx.Int(m_ui->riverSpeedEdit, m_copy.riverSpeed);
    dx.Int(m_ui->teleDelayEdit, m_copy.teleDelay);
    if (dx.Ok())
        m_copy.teleRoom = Diku::LeadingInt(FromQ(m_ui->teleRoomEdit->text()));
    dx.Int(m_ui->teleTimeEdit, m_copy.teleTime);
    UpdateEnabling();
    return dx.Ok();
}

// The teleport room is read from its box and the terrain from its combo, so the enabling follows
// what is shown even before TakeControls runs. The flags come from the copy, which the flag
// buttons edit.
void CRoomEditor::UpdateEnabling()
{
    const bool teleports = Diku::LeadingInt(FromQ(m_ui->teleRoomEdit->text())) > 0;
    m_ui->teleFlagsButton->setEnabled(teleports);
    m_ui->teleTimeEdit->setEnabled(teleports);
    // The delay needs both a teleport and the count bit among the teleport flags.
    m_ui->teleDelayEdit->setEnabled(teleports && (m_copy.teleFlags.Value() & Diku::TeleFlagCount));
    m_ui->mobLimitEdit->setEnabled(m_copy.flags.Value() & Diku::RoomFlagTunnel);
    const int sector = EnumComboValue(m_ui->terrainCombo, m_copy.sector);
    // River direction and speed are enabled only for sector values 7 and 9.
    const bool river = sector == 7 || sector == 9;
    m_ui->riverCombo->setEnabled(river);
    m_ui->riverSpeedEdit->setEnabled(river);
}

// If the user declines the dropped-lines question, the room is left untouched. The update scope
// lasts until return and covers the assignment.
bool CRoomEditor::WriteBack()
{
    if (!ConfirmUnreadLinesDropped(this, m_room, m_copy))
        return false;
    Diku::UpdateScope update(m_room);
    m_room = m_copy;
    return true;
}

// Shared by OK, Next and Previous. Each failed step returns with the dialog open and the room
// unchanged.
void CRoomEditor::Finish(int result)
{
    if (!TakeControls())
        return;
    m_copy.SetVnum(m_vnum);
    m_copy.SetName(m_name);
    // A description the builder left alone keeps its stored folding and line ends.
    if (m_ui->descEdit->toPlainText() != m_openedDescription)
        m_copy.description = DescriptionFromEdit(m_ui->descEdit->toPlainText(), m_openedDescription);
    if (!AcceptFields(this, m_copy, m_room))
        return;
    if (!ConfirmNewVnum(this, m_home, m_room, m_vnum, "Room"))
        return;
    if (!WriteBack())
        return;
    done(result);
}

void CRoomEditor::accept()
{
    Finish(QDialog::Accepted);
}

// A failed field stops the part edit before the exit dialog opens. The last function tests the
// edited exit and fails when it leads to room 0.
void CRoomEditor::EditExit(int element)
{
    if (!TakeControls())
        return;
    m_exits->EditElement(
        element, [this](Diku::Exit& e) { return CExitEditor::EditExit(e, this); },
        [](const Diku::Exit& e) { return e.toRoom != 0; });
}

// An extra description with no keywords fails the test.
void CRoomEditor::EditExtraDesc(int element)
{
    if (!TakeControls())
        return;
    m_descs->EditElement(
        element, [this](Diku::ExtraDesc& d) { return CExtraDescEditor::EditExtraDesc(d, this); },
        [](const Diku::ExtraDesc& d) { return !d.KeywordsRef().empty(); });
}

// The chooser is given the room procedure list, and an empty name fails the test.
void CRoomEditor::EditProc(int element)
{
    if (!TakeControls())
        return;
    m_procs->EditElement(
        element, [this](Diku::String& s) { return CProcEditor::EditProc(CProcEditor::RoomProcs, s, this); },
        [](const Diku::String& s) { return !s.empty(); });
}
