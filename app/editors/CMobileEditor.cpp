#include "editors/CMobileEditor.h"

#include "Diku/TextFormat.h"
#include "editors/CProcEditor.h"
#include "editors/EditorSupport.h"
#include "editors/RecordLabels.h"
#include "ui_CMobileEditor.h"

using namespace Quorvane;

namespace {
constexpr int LineLimit = 77;
}

CMobileEditor::CMobileEditor(Diku::Mobile& mobile, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CMobileEditor>()), m_mobile(mobile), m_copy(mobile),
      m_vnum(mobile.GetVnum()), m_name(mobile.GetName()), m_action(mobile.action), m_damage(mobile.damage),
      m_hitPoints(mobile.hitPoints)
{
    m_ui->setupUi(this);
    // Mana and move are kept in memory only; the form carries them hidden.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->manaEdit), static_cast<QWidget*>(m_ui->manaEditLabel),
                       static_cast<QWidget*>(m_ui->moveEdit), static_cast<QWidget*>(m_ui->moveEditLabel)})
        w->hide();
    m_ui->actsButton->Bind(&m_copy.actFlags);
    m_ui->affectsButton->Bind(&m_copy.affectFlags);
    m_ui->immunitiesButton->Bind(&m_copy.immunities);
    m_ui->resistancesButton->Bind(&m_copy.resistances);
    m_ui->susceptibilitiesButton->Bind(&m_copy.susceptibilities);
    m_procs = std::make_unique<CSTLListBox<std::vector<Diku::String>>>(
        m_ui->procsList, m_copy.procs, [](const Diku::String& s) { return s; });
    for (QLineEdit* e : {m_ui->actionEdit, m_ui->soundEdit, m_ui->distantSoundEdit, m_ui->viewEdit})
        LimitInput(e, LineLimit);

    m_ui->descEdit->setPlainText(DescriptionForEdit(m_copy.description));
    m_ui->soundEdit->setText(DescriptionForEdit(m_copy.sound));
    m_ui->distantSoundEdit->setText(DescriptionForEdit(m_copy.distantSound));
    m_ui->viewEdit->setText(DescriptionForEdit(m_copy.view));
    SizeDescriptionBox(m_ui->descEdit, this);
    ShowFields();

    connect(m_ui->okButton, &QPushButton::clicked, this, &CMobileEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CMobileEditor::reject);
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { Finish(ResultNext); });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] { Finish(ResultPrev); });
    connect(m_ui->standardizeButton, &QPushButton::clicked, this, &CMobileEditor::Standardize);
    for (CFlagButton* b : {m_ui->actsButton, m_ui->affectsButton, m_ui->immunitiesButton, m_ui->resistancesButton,
                           m_ui->susceptibilitiesButton})
        connect(b, &CFlagButton::flagsEdited, this, [this] { TakeControls(); });
    connect(m_procs.get(), &PartList::editRequested, this, &CMobileEditor::EditProc);
}

CMobileEditor::~CMobileEditor() = default;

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

bool CMobileEditor::TakeControls()
{
    FieldExchange dx(this);
    std::string description, sound, distant, view;
    dx.Text(m_ui->actionEdit, m_action, LineLimit);
    dx.Text(m_ui->nameEdit, m_name);
    dx.Text(m_ui->damageEdit, m_damage);
    dx.Text(m_ui->hitPointsEdit, m_hitPoints);
    dx.Int(m_ui->vnumEdit, m_vnum);
    dx.Text(m_ui->soundEdit, sound, LineLimit);
    dx.Text(m_ui->distantSoundEdit, distant, LineLimit);
    dx.Text(m_ui->viewEdit, view, LineLimit);
    if (dx.Ok()) {
        m_copy.defaultPosition = EnumComboValue(m_ui->defaultPositionCombo, m_copy.defaultPosition);
        m_copy.position = EnumComboValue(m_ui->positionCombo, m_copy.position);
        m_copy.race = EnumComboValue(m_ui->raceCombo, m_copy.race);
        m_copy.sex = EnumComboValue(m_ui->sexCombo, m_copy.sex);
    }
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

void CMobileEditor::Standardize()
{
    TakeControls();
    m_copy.Standardize();
    m_damage = m_copy.damage;
    m_hitPoints = m_copy.hitPoints;
    ShowFields();
}

void CMobileEditor::Finish(int result)
{
    if (!TakeControls())
        return;
    m_copy.action = m_action;
    m_copy.description = DescriptionFromEdit(m_ui->descEdit->toPlainText());
    m_copy.SetName(m_name);
    m_copy.damage = m_damage;
    m_copy.hitPoints = m_hitPoints;
    m_copy.sound = DescriptionFromEdit(m_ui->soundEdit->text());
    m_copy.distantSound = DescriptionFromEdit(m_ui->distantSoundEdit->text());
    m_copy.view = LineFromEdit(m_ui->viewEdit->text());
    m_copy.SetVnum(m_vnum);
    {
        Diku::UpdateScope update(m_mobile);
        m_mobile = m_copy;
    }
    done(result);
}

void CMobileEditor::accept()
{
    Finish(QDialog::Accepted);
}

void CMobileEditor::EditProc(int element)
{
    if (!TakeControls())
        return;
    m_procs->EditElement(
        element, [this](Diku::String& s) { return CProcEditor::EditProc(CProcEditor::MobileProcs, s, this); },
        [](const Diku::String& s) { return !s.empty(); });
}
