/*
 * Edits a copy of one mobile and writes it back to the mobile only when every check passes. Name,
 * action, damage, hit points and vnum are held as separate members, and the four free texts are
 * remembered as they were first shown. TakeControls checks the controls into those members and the
 * copy, and ShowFields pushes the values back out. Finish moves the held values into the copy,
 * runs the acceptance and confirmation steps, and assigns the copy to the mobile inside an update
 * scope. Flag edits, standardizing and procedure edits all run TakeControls first.
 */
#include "editors/CMobileEditor.h"

#include "Diku/TextFormat.h"
#include "editors/CProcEditor.h"
#include "editors/EditorSupport.h"
#include "editors/RecordLabels.h"
#include "ui_CMobileEditor.h"

using namespace Quorvane;

namespace {
// The longest line accepted in the action and view boxes and in each line of the two sound boxes.
constexpr int LineLimit = 77;
}

CMobileEditor::CMobileEditor(Diku::Mobile& mobile, QWidget* parent, const Quorvane::RecordHome& home)
    : QDialog(parent), m_ui(std::make_unique<Ui::CMobileEditor>()), m_mobile(mobile), m_copy(mobile), m_home(home),
      m_vnum(mobile.GetVnum()), m_name(mobile.GetName()), m_action(mobile.action), m_damage(mobile.damage),
      m_hitPoints(mobile.hitPoints)
{
    m_ui->setupUi(this);
    // Mana and move are kept in memory only; the form carries them hidden.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->manaEdit), static_cast<QWidget*>(m_ui->manaEditLabel),
                       static_cast<QWidget*>(m_ui->moveEdit), static_cast<QWidget*>(m_ui->moveEditLabel)})
        w->hide();
    // The flag buttons are bound to the copy's flag sets, so flag edits change only the copy until
    // Finish assigns it to the mobile.
    m_ui->actsButton->Bind(&m_copy.actFlags);
    m_ui->affectsButton->Bind(&m_copy.affectFlags);
    m_ui->immunitiesButton->Bind(&m_copy.immunities);
    m_ui->resistancesButton->Bind(&m_copy.resistances);
    m_ui->susceptibilitiesButton->Bind(&m_copy.susceptibilities);
    m_procs = std::make_unique<CSTLListBox<std::vector<Diku::String>>>(
        m_ui->procsList, m_copy.procs, [](const Diku::String& s) { return s; });
    for (QLineEdit* e : {m_ui->actionEdit, m_ui->viewEdit})
        LimitInput(e, LineLimit);
    for (QPlainTextEdit* e : {m_ui->soundEdit, m_ui->distantSoundEdit})
        LimitLineInput(e, LineLimit);
    // Room for the longest values of real mobiles ("10d10+100", "-1000", "2000000").
    FitChars(m_ui->vnumEdit, 7);
    FitChars(m_ui->damageEdit, 10);
    FitChars(m_ui->hitPointsEdit, 11);
    for (QLineEdit* e : {m_ui->levelEdit, m_ui->speedEdit, m_ui->thac0Edit, m_ui->armorClassEdit})
        FitChars(e, 4);
    FitChars(m_ui->alignmentEdit, 6);
    FitChars(m_ui->goldEdit, 8);
    FitChars(m_ui->positionCombo, 16);
    FitChars(m_ui->defaultPositionCombo, 16);
    FitChars(m_ui->raceCombo, 12);

    // What each text box showed at opening: a box left as it was keeps the stored text byte for byte.
    // Its label is short on the form; messages spell it out.
    SetFieldLabel(m_ui->descEdit, QStringLiteral("Description:"));
    // The opened texts are the baseline that Finish compares against: only a box whose text
    // differs from it is converted back and stored.
    m_openedDescription = DescriptionForEdit(m_copy.description);
    m_openedSound = DescriptionForEdit(m_copy.sound);
    m_openedDistantSound = DescriptionForEdit(m_copy.distantSound);
    m_openedView = DescriptionForEdit(m_copy.view);
    m_ui->descEdit->setPlainText(m_openedDescription);
    m_ui->soundEdit->setPlainText(m_openedSound);
    m_ui->distantSoundEdit->setPlainText(m_openedDistantSound);
    m_ui->viewEdit->setText(m_openedView);
    SizeDescriptionBox(m_ui->descEdit, this);
    ShowFields();
    // The damage note is built from the copy and the read order, after the fields are shown.
    ShowDamageNote(this, DamageNote(m_copy, ReadOrder()));

    connect(m_ui->okButton, &QPushButton::clicked, this, &CMobileEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CMobileEditor::reject);
    // Next and Previous close through the same checks as OK and differ only in the result code
    // passed to done.
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { Finish(ResultNext); });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] { Finish(ResultPrev); });
    connect(m_ui->standardizeButton, &QPushButton::clicked, this, &CMobileEditor::Standardize);
    // Each flag edit reads the controls again, so typed values are checked and taken at once; the
    // check result is discarded here.
    for (CFlagButton* b : {m_ui->actsButton, m_ui->affectsButton, m_ui->immunitiesButton, m_ui->resistancesButton,
                           m_ui->susceptibilitiesButton})
        connect(b, &CFlagButton::flagsEdited, this, [this] { TakeControls(); });
    connect(m_procs.get(), &PartList::editRequested, this, &CMobileEditor::EditProc);
}

CMobileEditor::~CMobileEditor() = default;

// Each entry pairs a field label with whether the copy still equals a default-constructed mobile
// in that field, and the procedures count as default when the list is empty. For a mobile with
// only a name set, Name is false and every other entry is true.
std::vector<ReadOrderField> CMobileEditor::ReadOrder() const
{
    const Diku::Mobile fresh;
    const Diku::Mobile& m = m_copy;
    return {
        {QStringLiteral("Name"), m.GetName() == fresh.GetName()},
        {QStringLiteral("Act"), m.action == fresh.action},
        {QStringLiteral("View"), m.view == fresh.view},
        {QStringLiteral("Desc"), m.description == fresh.description},
        {QStringLiteral("Acts"), m.actFlags == fresh.actFlags},
        {QStringLiteral("Affects"), m.affectFlags == fresh.affectFlags},
        {QStringLiteral("Align"), m.alignment == fresh.alignment},
        {QStringLiteral("Speed"), m.speed == fresh.speed},
        {QStringLiteral("Level"), m.level == fresh.level},
        {QStringLiteral("THAC0"), m.thac0 == fresh.thac0},
        {QStringLiteral("AC"), m.armorClass == fresh.armorClass},
        {QStringLiteral("HPs"), m.hitPoints == fresh.hitPoints},
        {QStringLiteral("Damage"), m.damage == fresh.damage},
        {QStringLiteral("Gold"), m.gold == fresh.gold},
        {QStringLiteral("Race"), m.race == fresh.race},
        {QStringLiteral("Position"), m.position == fresh.position},
        {QStringLiteral("Default"), m.defaultPosition == fresh.defaultPosition},
        {QStringLiteral("Sex"), m.sex == fresh.sex},
        {QStringLiteral("Resist"), m.resistances == fresh.resistances},
        {QStringLiteral("Immune"), m.immunities == fresh.immunities},
        {QStringLiteral("Susc"), m.susceptibilities == fresh.susceptibilities},
        {QStringLiteral("Sound"), m.sound == fresh.sound},
        {QStringLiteral("Distant"), m.distantSound == fresh.distantSound},
        {QStringLiteral("Procs"), m.procs.empty()},
    };
}

// Hidden mana and move are filled as well, so TakeControls has their values to read back.
void CMobileEditor::ShowFields()
{
    m_ui->actionEdit->setText(ToQ(m_action));
    m_ui->nameEdit->setText(ToQ(m_name));
    m_ui->damageEdit->setText(ToQ(m_damage));
    m_ui->hitPointsEdit->setText(ToQ(m_hitPoints));
    m_ui->vnumEdit->setText(QString::number(m_vnum));
    m_procs->Fill();
    FillEnumCombo(m_ui->defaultPositionCombo, PositionLabels(), m_copy.defaultPosition, &Diku::PositionNames);
    FillEnumCombo(m_ui->positionCombo, PositionLabels(), m_copy.position, &Diku::PositionNames);
    FillEnumCombo(m_ui->raceCombo, TableNames(Diku::RaceNames), m_copy.race, &Diku::RaceNames);
    FillEnumCombo(m_ui->sexCombo, SexLabels(), m_copy.sex, &Diku::SexNames);
    m_ui->armorClassEdit->setText(QString::number(m_copy.armorClass));
    m_ui->alignmentEdit->setText(QString::number(m_copy.alignment));
    m_ui->goldEdit->setText(QString::number(m_copy.gold));
    m_ui->levelEdit->setText(QString::number(m_copy.level));
    m_ui->manaEdit->setText(QString::number(m_copy.mana));
    m_ui->moveEdit->setText(QString::number(m_copy.move));
    m_ui->speedEdit->setText(QString::number(m_copy.speed));
    m_ui->thac0Edit->setText(QString::number(m_copy.thac0));
}

// Strings go to the held members rather than the copy, and Finish moves them over. Every check is
// called even after one fails, and the result is whether all of them passed.
bool CMobileEditor::TakeControls()
{
    FieldExchange dx(this);
    // The view line is checked against the limit in this local string; Finish stores the view from
    // the box's own text.
    std::string view = FromQ(m_openedView);
    dx.Text(m_ui->actionEdit, m_action, LineLimit);
    dx.Lines(m_ui->descEdit, m_openedDescription);
    dx.Text(m_ui->nameEdit, m_name);
    dx.Text(m_ui->damageEdit, m_damage);
    dx.Text(m_ui->hitPointsEdit, m_hitPoints);
    dx.Unsigned(m_ui->vnumEdit, m_vnum);
    dx.Lines(m_ui->soundEdit, m_openedSound, LineLimit);
    dx.Lines(m_ui->distantSoundEdit, m_openedDistantSound, LineLimit);
    dx.Text(m_ui->viewEdit, view, LineLimit);
    // The combo values are taken only while every earlier check has passed, so a failed check
    // leaves the copy's enums as they were.
    if (dx.Ok()) {
        m_copy.defaultPosition = EnumComboValue(m_ui->defaultPositionCombo, m_copy.defaultPosition);
        m_copy.position = EnumComboValue(m_ui->positionCombo, m_copy.position);
        m_copy.race = EnumComboValue(m_ui->raceCombo, m_copy.race);
        m_copy.sex = EnumComboValue(m_ui->sexCombo, m_copy.sex);
    }
    // IntRange bounds are armor class and THAC0 -20 to 20, alignment -1000 to 1000, level 0 to 127
    // and speed 1 to 12; gold, mana and move get no range here.
    dx.IntRange(m_ui->armorClassEdit, m_copy.armorClass, -20, 20);
    dx.IntRange(m_ui->alignmentEdit, m_copy.alignment, -1000, 1000);
    dx.Int(m_ui->goldEdit, m_copy.gold);
    dx.IntRange(m_ui->levelEdit, m_copy.level, 0, 127);
    dx.Int(m_ui->manaEdit, m_copy.mana);
    dx.Int(m_ui->moveEdit, m_copy.move);
    dx.IntRange(m_ui->speedEdit, m_copy.speed, 1, 12);
    dx.IntRange(m_ui->thac0Edit, m_copy.thac0, -20, 20);
    m_procs->Fill();
    return dx.Ok();
}

// After the copy standardizes itself, its damage and hit points are copied into the held strings,
// because ShowFields shows those strings rather than the copy's own fields.
void CMobileEditor::Standardize()
{
    TakeControls();
    m_copy.Standardize();
    m_damage = m_copy.damage;
    m_hitPoints = m_copy.hitPoints;
    ShowFields();
}

// Any failing step returns with the dialog still open and the mobile unchanged; the mobile is
// assigned only after every step has passed.
void CMobileEditor::Finish(int result)
{
    if (!TakeControls())
        return;
    m_copy.action = m_action;
    // A text box the builder left alone keeps the stored text: no refolding, no added line end.
    if (m_ui->descEdit->toPlainText() != m_openedDescription)
        m_copy.description = DescriptionFromEdit(m_ui->descEdit->toPlainText(), m_openedDescription);
    m_copy.SetName(m_name);
    m_copy.damage = m_damage;
    m_copy.hitPoints = m_hitPoints;
    if (m_ui->soundEdit->toPlainText() != m_openedSound)
        m_copy.sound = DescriptionFromEdit(m_ui->soundEdit->toPlainText(), m_openedSound);
    if (m_ui->distantSoundEdit->toPlainText() != m_openedDistantSound)
        m_copy.distantSound = DescriptionFromEdit(m_ui->distantSoundEdit->toPlainText(), m_openedDistantSound);
    // The view is a single line, so it is converted with LineFromEdit rather than as a folded
    // description.
    if (m_ui->viewEdit->text() != m_openedView)
        m_copy.view = LineFromEdit(m_ui->viewEdit->text());
    m_copy.SetVnum(m_vnum);
    // AcceptFields, ConfirmNewVnum and ConfirmUnreadLinesDropped each can stop the finish, and
    // each runs only after the ones before it have passed.
    if (!AcceptFields(this, m_copy, m_mobile))
        return;
    if (!ConfirmNewVnum(this, m_home, m_mobile, m_vnum, "Mobile"))
        return;
    if (!ConfirmUnreadLinesDropped(this, m_mobile, m_copy))
        return;
    {
        // The braces end the update scope right after the assignment, before done closes the
        // dialog.
        Diku::UpdateScope update(m_mobile);
        m_mobile = m_copy;
    }
    done(result);
}

void CMobileEditor::accept()
{
    Finish(QDialog::Accepted);
}

// A failed field stops the procedure edit before the chooser opens. The chooser is given the
// mobile procedure list, and an empty name fails the second test.
void CMobileEditor::EditProc(int element)
{
    if (!TakeControls())
        return;
    m_procs->EditElement(
        element, [this](Diku::String& s) { return CProcEditor::EditProc(CProcEditor::MobileProcs, s, this); },
        [](const Diku::String& s) { return !s.empty(); });
}
