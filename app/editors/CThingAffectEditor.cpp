/*
 * A dialog that edits one affect in place. The constructor shows its location in a combo and its
 * modifier as a number. accept writes both back only after the modifier parses, and EditAffect
 * runs the dialog modally and reports whether it was accepted.
 */
#include "editors/CThingAffectEditor.h"

#include "editors/EditorSupport.h"
#include "editors/RecordLabels.h"
#include "ui_CThingAffectEditor.h"

using namespace Quorvane;

CThingAffectEditor::CThingAffectEditor(Diku::ThingAffect& affect, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CThingAffectEditor>()), m_affect(affect)
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CThingAffectEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CThingAffectEditor::reject);
    FillEnumCombo(m_ui->locationCombo, ApplyLabels(), m_affect.location, &Diku::ApplyNames);
    m_ui->modifierEdit->setText(QString::number(m_affect.modifier));
}

CThingAffectEditor::~CThingAffectEditor() = default;

bool CThingAffectEditor::EditAffect(Diku::ThingAffect& affect, QWidget* parent)
{
    CThingAffectEditor editor(affect, parent);
    return RunDialog(editor) == QDialog::Accepted;
}

void CThingAffectEditor::accept()
{
    FieldExchange dx(this);
    // Parsed into a local first, so a bad number leaves the affect unchanged.
    int modifier = m_affect.modifier;
    dx.Int(m_ui->modifierEdit, modifier);
    if (!dx.Ok())
        return;
    // The location is written only after the modifier has passed, so neither field changes on a
    // failed parse or on Cancel.
    m_affect.location = EnumComboValue(m_ui->locationCombo, m_affect.location);
    m_affect.modifier = modifier;
    QDialog::accept();
}
