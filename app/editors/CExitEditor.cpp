/*
 * A dialog that edits a working copy of one exit and writes it back to the referenced exit only
 * when OK succeeds. The flags button is bound to the copy's flags, so they change in place and are
 * dropped on Cancel. accept reads the text fields through FieldExchange and keeps the dialog open
 * when any of them fails.
 */
#include "editors/CExitEditor.h"

#include "editors/EditorSupport.h"
#include "editors/RecordLabels.h"
#include "ui_CExitEditor.h"

using namespace Quorvane;

CExitEditor::CExitEditor(Diku::Exit& exit, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CExitEditor>()), m_exit(exit), m_copy(exit)
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CExitEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CExitEditor::reject);
    FillEnumCombo(m_ui->dirCombo, DirectionLabels(), m_copy.direction, &Diku::DirectionNames);
    m_ui->keywordsEdit->setText(ToQ(m_copy.keywords));
    m_ui->destEdit->setText(QString::number(m_copy.toRoom));
    m_ui->keyEdit->setText(QString::number(m_copy.key));
    // The flag editor writes straight into m_copy.flags; they reach the exit through the copy
    // assignment in accept.
    m_ui->flagsButton->Bind(&m_copy.flags);
    m_ui->descEdit->setPlainText(DescriptionForEdit(m_copy.description));
    SizeDescriptionBox(m_ui->descEdit, this);
    SetFieldLabel(m_ui->descEdit, QStringLiteral("Description:"));
    // The destination and key boxes are sized for 7 characters.
    FitChars(m_ui->destEdit, 7);
    FitChars(m_ui->keyEdit, 7);
}

CExitEditor::~CExitEditor() = default;

bool CExitEditor::EditExit(Diku::Exit& exit, QWidget* parent)
{
    CExitEditor editor(exit, parent);
    // The dialog lives on the stack, and only an Accepted result counts as OK.
    return RunDialog(editor) == QDialog::Accepted;
}

void CExitEditor::accept()
{
    FieldExchange dx(this);
    // The locals start from the copy; FieldExchange parses the widgets into them, so nothing
    // reaches m_exit if one field fails.
    int toRoom = m_copy.toRoom, key = m_copy.key;
    std::string keywords = m_copy.keywords;
    const QString opened = DescriptionForEdit(m_copy.description);
    dx.Text(m_ui->keywordsEdit, keywords);
    dx.Unsigned(m_ui->destEdit, toRoom);
    dx.Int(m_ui->keyEdit, key);
    dx.Lines(m_ui->descEdit, opened);
    if (!dx.Ok())
        return;
    // Assigning the whole copy first carries the edited flags; the fields read above then replace
    // their copies' values.
    m_exit = m_copy;
    // A description the builder left alone keeps its stored folding.
    if (m_ui->descEdit->toPlainText() != opened)
        m_exit.description = DescriptionFromEdit(m_ui->descEdit->toPlainText(), opened);
    m_exit.toRoom = toRoom;
    m_exit.direction = EnumComboValue(m_ui->dirCombo, m_copy.direction);
    m_exit.key = key;
    m_exit.keywords = keywords;
    QDialog::accept();
}
