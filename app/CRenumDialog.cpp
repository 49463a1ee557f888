/*
 * Asks for a new base number and for the kinds of records to renumber, then renumbers the area.
 * accept runs the steps in a fixed order: Exchange validates and copies the controls into
 * m_choice, ConfirmCaptures warns about numbers that other areas' references would collide with,
 * and only then does the dialog close and Renumber apply one RenumberCommand. A failed step keeps
 * the dialog open and changes nothing in the area.
 */
#include "CRenumDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "Diku/AreFile.h"
#include "Diku/AreFile.h"
#include "Diku/EditCommand.h"
#include "Diku/Renumber.h"
#include "Asker.h"
#include "Document.h"
#include "editors/EditorSupport.h"

namespace Quorvane {

namespace {

constexpr int MinBase = Diku::RenumberBaseMin;
constexpr int MaxBase = Diku::RenumberBaseMax;

// Only the five flags are copied; the base number is passed to the renumbering code separately.
Diku::RenumberSwitches SwitchesOf(const RenumberChoice& choice)
{
    Diku::RenumberSwitches switches;
    switches.doMobiles = choice.doMobiles;
    switches.doRooms = choice.doRooms;
    switches.doShops = choice.doShops;
    switches.doThings = choice.doThings;
    switches.doZone = choice.doZone;
    return switches;
}

void RenumberArea(Diku::AreFile& area, const RenumberChoice& choice)
{
    // One command for the whole area, so that one Undo gives back every number.
    PerformEdit(&area.rooms, std::make_unique<Diku::RenumberCommand>(area, choice.baseId, SwitchesOf(choice)));
}

} // namespace

CRenumDialog::CRenumDialog(Diku::AreFile& area, QWidget* parent) : QDialog(parent), m_area(area)
{
    setWindowTitle(QStringLiteral("Renumber Area"));
    m_baseEdit = new QLineEdit(QString::number(m_choice.baseId), this);
    // Controls are named by number so that Box and tests can find them with findChild.
    m_baseEdit->setObjectName(QStringLiteral("1073"));
    auto box = [this](const char* text, int id, bool checked) {
        auto* b = new QCheckBox(QString::fromLatin1(text), this);
        b->setObjectName(QString::number(id));
        b->setChecked(checked);
        return b;
    };
    m_doMobiles = box("Renumber Mobiles", 1075, m_choice.doMobiles);
    m_doRooms = box("Renumber Rooms", 1076, m_choice.doRooms);
    m_doShops = box("Update Shops", 1077, m_choice.doShops);
    m_doThings = box("Renumber Things", 1074, m_choice.doThings);
    m_doZone = box("Update Zone", 1078, m_choice.doZone);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("New Base ID:"), m_baseEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRenumDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRenumDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* b : {m_doMobiles, m_doRooms, m_doShops, m_doThings, m_doZone})
        layout->addWidget(b);
    layout->addWidget(buttons);
}

// Only check boxes match: Box(1076) is the rooms box, while Box(1073) is null because that name
// belongs to the base edit.
QCheckBox* CRenumDialog::Box(int controlId) const
{
    return findChild<QCheckBox*>(QString::number(controlId));
}

bool CRenumDialog::Exchange()
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 2000 " reads as 2000; "12a" or an empty field fails.
    const int base = m_baseEdit->text().trimmed().toInt(&ok);
    QString message;
    if (!ok)
        message = QStringLiteral("Enter an integer.");
    else if (base < MinBase || base > MaxBase)
        message = QStringLiteral("Enter an integer between %1 and %2.").arg(MinBase).arg(MaxBase);
    // On failure m_choice keeps its previous values, since the flags and base are only copied
    // after validation.
    if (!message.isEmpty()) {
        TellWarning(AskerOf(this), this, QStringLiteral("Quorvane"), message);
        m_baseEdit->setFocus();
        m_baseEdit->selectAll();
        return false;
    }
    m_choice.baseId = base;
    m_choice.doMobiles = m_doMobiles->isChecked();
    m_choice.doRooms = m_doRooms->isChecked();
    m_choice.doShops = m_doShops->isChecked();
    m_choice.doThings = m_doThings->isChecked();
    m_choice.doZone = m_doZone->isChecked();
    return true;
}

bool CRenumDialog::ConfirmCaptures()
{
    // Uses the base and switches just stored by Exchange, so it must run after it.
    const std::vector<Diku::CapturedReference> captured =
        Diku::FindCapturedReferences(m_area, m_choice.baseId, SwitchesOf(m_choice));
    if (captured.empty())
        return true;
    QStringList lines;
    for (const Diku::CapturedReference& c : captured)
        lines << QString::fromLatin1(c.Text().c_str());
    return AskYesNo(this, tr("Renumbering from %1 would take over numbers that the area refers to outside "
                             "itself:\n\n%2\n\nRenumber all the same?")
                              .arg(m_choice.baseId)
                              .arg(lines.join(QLatin1Char('\n'))));
}

void CRenumDialog::accept()
{
    if (!Exchange())
        return;
    if (!ConfirmCaptures())
        return;
    // The dialog closes before the renumbering runs, so the edit happens with the dialog already
    // hidden.
    QDialog::accept();
    Renumber();
}

void CRenumDialog::Renumber()
{
    RenumberArea(m_area, m_choice);
}

} // namespace Quorvane
