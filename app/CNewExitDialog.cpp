/*
 * Asks the builder for a two-way exit between two rooms and writes it into both. The constructor
 * guesses each side's direction from where the rooms stand, then lays out direction boxes, keyword
 * fields, a flags menu and a key field. The menu's ticks and the button's text follow m_flags
 * through SetFlags and ShowFlags. On OK, accept checks the key, builds the exit one way and its
 * mirror the other way, closes the dialog, and then links each room one way.
 */
#include "CNewExitDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>

#include "Diku/Room.h"
#include "ModelText.h"

namespace Quorvane {

namespace {

// The order matches direction numbers 0 to 5, so a box's current index is the exit's direction.
const char* const DirectionLabels[] = {"North", "East", "South", "West", "Up", "Down"};

QComboBox* DirectionBox(QWidget* parent, int controlId, int direction)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(controlId));
    for (const char* label : DirectionLabels)
        box->addItem(QString::fromLatin1(label));
    box->setCurrentIndex(direction);
    return box;
}

// Puts the new exit in place of the room's first exit in that direction, or after the others.
void LinkOneWay(Diku::Room& room, const Diku::Exit& exit)
{
    if (Diku::Exit* existing = room.FindExit(exit.direction))
        *existing = exit;
    else
        room.exits.push_back(exit);
    // Raised only after the exit is written, so anything the notice reaches sees the new exit.
    room.Changed(Diku::RoomHintExits);
}

} // namespace

// Compares the centres of the two room rectangles, and the larger offset picks the axis; a tie
// goes east-west. With a centred at (0,0) and b at (10,-30), |10| < |-30| gives the vertical axis,
// and -30 < 0 gives 0, north. With b at (20,20), the tie gives the horizontal axis, and 20 > 0
// gives 1, east.
int CNewExitDialog::GuessDirection(const Diku::Room& a, const Diku::Room& b)
{
    const int ax = (a.left + a.right) / 2, ay = (a.top + a.bottom) / 2;
    const int bx = (b.left + b.right) / 2, by = (b.top + b.bottom) / 2;
    if (std::abs(bx - ax) < std::abs(by - ay))
        return by < ay ? 0 : 2;
    return bx < ax ? 3 : 1;
}

CNewExitDialog::CNewExitDialog(Diku::Room& source, Diku::Room& destination, QWidget* parent)
    : QDialog(parent), m_source(source), m_destination(destination)
{
    setWindowTitle(QStringLiteral("New Exit"));
    m_sourceTitle = new QLabel(FromModel(source.Describe(Diku::Title)), this);
    m_sourceTitle->setObjectName(QStringLiteral("1082"));
    m_sourceTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_destTitle = new QLabel(FromModel(destination.Describe(Diku::Title)), this);
    m_destTitle->setObjectName(QStringLiteral("1083"));
    m_destTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sourceDir = DirectionBox(this, 1084, GuessDirection(source, destination));
    // The reverse guess, so two rooms side by side get opposite directions.
    m_destDir = DirectionBox(this, 1092, GuessDirection(destination, source));
    m_sourceKeywords = new QLineEdit(this);
    m_sourceKeywords->setObjectName(QStringLiteral("1085"));
    m_destKeywords = new QLineEdit(this);
    m_destKeywords->setObjectName(QStringLiteral("1086"));
    // Starts at "0", which accept takes as a valid key.
    m_keyEdit = new QLineEdit(QStringLiteral("0"), this);
    m_keyEdit->setObjectName(QStringLiteral("1093"));
    m_flagsButton = new QPushButton(QStringLiteral("Flags"), this);
    m_flagsButton->setObjectName(QStringLiteral("1040"));
    m_flagsButton->setAutoDefault(false);

    auto* menu = new QMenu(m_flagsButton);
    // Each action's position in the menu equals its flag bit, and ShowFlags relies on this when it
    // ticks actions by index.
    for (int bit = 0; bit < Diku::ExitFlagNames.count; ++bit) {
        QAction* action = menu->addAction(QString::fromLatin1(Diku::ExitFlagNames.At(bit)));
        action->setCheckable(true);
        // Sets or clears only that bit, and goes through SetFlags so the button text follows.
        connect(action, &QAction::toggled, this, [this, bit](bool on) {
            SetFlags(on ? (m_flags | (1u << bit)) : (m_flags & ~(1u << bit)));
        });
    }
    m_flagsButton->setMenu(menu);
    ShowFlags();

    auto* grid = new QGridLayout;
    grid->addWidget(m_sourceTitle, 0, 0);
    grid->addWidget(m_sourceDir, 0, 1);
    grid->addWidget(m_sourceKeywords, 0, 2);
    grid->addWidget(m_destTitle, 1, 0);
    grid->addWidget(m_destDir, 1, 1);
    grid->addWidget(m_destKeywords, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Flags:"), this), 2, 0, Qt::AlignRight);
    grid->addWidget(m_flagsButton, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Key:"), this), 3, 0, Qt::AlignRight);
    grid->addWidget(m_keyEdit, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewExitDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewExitDialog::reject);
    grid->addWidget(buttons, 4, 0, 1, 3);
    setLayout(grid);
}

void CNewExitDialog::SetFlags(std::uint32_t flags)
{
    m_flags = flags;
    ShowFlags();
}

void CNewExitDialog::ShowFlags()
{
    const Diku::FlagSet set(Diku::ExitFlagNames, m_flags);
    const QString names = FromModel(set.NameList(true));
    m_flagsButton->setText(names.isEmpty() ? QStringLiteral("Flags") : names);
    if (QMenu* menu = m_flagsButton->menu()) {
        const QList<QAction*> actions = menu->actions();
        for (int bit = 0; bit < actions.size(); ++bit) {
            // Blocks toggled while ticking; without this, setChecked would call SetFlags again for
            // each action.
            const QSignalBlocker block(actions[bit]);
            actions[bit]->setChecked(m_flags & (1u << bit));
        }
    }
}

void CNewExitDialog::accept()
{
    bool ok = false;
    // toUInt fails on empty, negative or non-numeric text, and on text too large for uint. The
    // dialog then stays open with the field selected.
    const uint key = m_keyEdit->text().trimmed().toUInt(&ok);
    if (!ok) {
        QMessageBox::warning(this, QStringLiteral("Quorvane"), QStringLiteral("Enter a positive integer."));
        m_keyEdit->setFocus();
        m_keyEdit->selectAll();
        return;
    }
    Diku::Exit there;
    there.direction = m_sourceDir->currentIndex();
    there.keywords = m_sourceKeywords->text().toStdString();
    there.flags = m_flags;
    there.key = static_cast<int>(key);
    there.toRoom = m_destination.GetVnum();
    // The way back copies the flags and the key; only its direction, keywords and destination
    // differ.
    Diku::Exit back = there;
    back.direction = m_destDir->currentIndex();
    back.keywords = m_destKeywords->text().toStdString();
    back.toRoom = m_source.GetVnum();

    // The dialog closes before the rooms are written, and then each room gets its own side of the
    // exit.
    QDialog::accept();
    LinkOneWay(m_source, there);
    LinkOneWay(m_destination, back);
}

} // namespace Quorvane
