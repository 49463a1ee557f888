/*
 * A dialog that edits one extra description directly, with no working copy. The widgets are filled
 * from the record, and accept changes the record only after every field has passed FieldExchange.
 * A description whose text was not changed is not written back.
 */
#include "editors/CExtraDescEditor.h"

#include "editors/EditorSupport.h"
#include "ui_CExtraDescEditor.h"

using namespace Quorvane;

CExtraDescEditor::CExtraDescEditor(Diku::ExtraDesc& desc, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CExtraDescEditor>()), m_desc(desc)
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CExtraDescEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CExtraDescEditor::reject);
    m_ui->keywordsEdit->setText(ToQ(m_desc.GetKeywords()));
    m_ui->descEdit->setPlainText(DescriptionForEdit(m_desc.DescriptionRef()));
    SizeDescriptionBox(m_ui->descEdit, this);
    SetFieldLabel(m_ui->descEdit, QStringLiteral("Description:"));
}

CExtraDescEditor::~CExtraDescEditor() = default;

bool CExtraDescEditor::EditExtraDesc(Diku::ExtraDesc& desc, QWidget* parent)
{
    CExtraDescEditor editor(desc, parent);
    return RunDialog(editor) == QDialog::Accepted;
}

void CExtraDescEditor::accept()
{
    FieldExchange dx(this);
    // Starts from the stored keywords, so a failed check leaves them unchanged.
    std::string keywords = m_desc.GetKeywords();
    const QString opened = DescriptionForEdit(m_desc.DescriptionRef());
    dx.Text(m_ui->keywordsEdit, keywords);
    // The description is checked against the text the dialog opened with.
    dx.Lines(m_ui->descEdit, opened);
    // On a failed field the dialog stays open and the record is untouched.
    if (!dx.Ok())
        return;
    m_desc.SetKeywords(keywords);
    // A description the builder left alone keeps its stored folding.
    if (m_ui->descEdit->toPlainText() != opened)
        m_desc.SetDescription(DescriptionFromEdit(m_ui->descEdit->toPlainText(), opened));
    QDialog::accept();
}
