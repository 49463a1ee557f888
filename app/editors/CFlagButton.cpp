/*
 * A button bound by pointer to a flag set; its caption lists the names of the set bits. A click
 * opens CFlagEditor on that set, and after OK the caption is refreshed and flagsEdited is emitted.
 */
#include "editors/CFlagButton.h"

#include "editors/CFlagEditor.h"
#include "editors/EditorSupport.h"

CFlagButton::CFlagButton(QWidget* parent) : QPushButton(parent)
{
    // Not auto-default, so Enter in the surrounding dialog does not press it.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CFlagButton::OnClicked);
}

void CFlagButton::Bind(Diku::FlagSet* flags, bool showUnnamed)
{
    m_flags = flags;
    m_showUnnamed = showUnnamed;
    RefreshCaption();
}

void CFlagButton::RefreshCaption()
{
    // An unbound button shows an empty caption and tool tip.
    setText(m_flags ? Quorvane::ToQ(m_flags->NameList(m_showUnnamed)) : QString());
    setToolTip(text());
}

QSize CFlagButton::sizeHint() const
{
    // A fixed preferred width of 120 px, with the height taken from the style.
    return QSize(120, QPushButton::sizeHint().height());
}

QSize CFlagButton::minimumSizeHint() const
{
    return QSize(60, QPushButton::minimumSizeHint().height());
}

void CFlagButton::OnClicked()
{
    if (!m_flags)
        return;
    CFlagEditor editor(*m_flags, false, this);
    if (Quorvane::RunDialog(editor) != QDialog::Accepted)
        return;
    RefreshCaption();
    emit flagsEdited();
}
