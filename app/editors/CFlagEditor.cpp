/*
 * A frameless dialog with one checkbox for each visible bit of a 32-bit flag word, placed over the
 * button that opened it. LayOut creates the boxes, arranges them in columns and sizes the dialog
 * around them and the OK and Cancel buttons. accept changes only the bits that have a box, so
 * hidden bits keep their values.
 */
#include "editors/CFlagEditor.h"

#include <QCheckBox>

#include "editors/EditorSupport.h"
#include "ui_CFlagEditor.h"

CFlagEditor::CFlagEditor(Diku::FlagSet& flags, bool showUnnamed, QWidget* openingButton)
    : QDialog(openingButton ? openingButton->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::CFlagEditor>()), m_flags(flags), m_showUnnamed(showUnnamed),
      m_openingButton(openingButton)
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CFlagEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CFlagEditor::reject);
    LayOut();
    // Only bits that have a box get a state.
    for (int bit = 0; bit < 32; ++bit)
        if (m_boxes[bit])
            m_boxes[bit]->setChecked(m_flags.Value() & (1u << bit));
}

CFlagEditor::~CFlagEditor() = default;

bool CFlagEditor::IsVisibleBit(int bit) const
{
    const std::string name = m_flags.BitName(bit, m_showUnnamed);
    // Bits with empty names are never shown; names starting with '-' are shown only when
    // EditorsSuperUser is true.
    return !name.empty() && (name[0] != '-' || Quorvane::EditorsSuperUser());
}

void CFlagEditor::LayOut()
{
    // Cells are measured on the boxes themselves so that no name is cut by its indicator.
    int n = 0, cellW = 75, cellH = 12;
    for (int bit = 0; bit < 32; ++bit) {
        if (!IsVisibleBit(bit))
            continue;
        auto* box = new QCheckBox(Quorvane::ToQ(m_flags.BitName(bit, m_showUnnamed)), this);
        box->setObjectName(QStringLiteral("bit%1").arg(bit));
        box->setProperty("controlId", 200 + bit);
        m_boxes[bit] = box;
        // The cell is the largest box hint, but never smaller than 75 by 12.
        cellW = qMax(cellW, box->sizeHint().width());
        cellH = qMax(cellH, box->sizeHint().height());
        ++n;
    }
    // For 20 boxes: 3 columns and (20 + 2) / 3 = 7 rows, filled 7, 7 and 6. With no boxes, both
    // are 0.
    m_columns = (n + 7) / 8;
    m_rows = m_columns ? (n + m_columns - 1) / m_columns : 0;
    // With nothing to show there is still one empty column, so OK and Cancel have room.
    const int columns = qMax(m_columns, 1);

    int x = 5, y = 5, inColumn = 0;
    QWidget* previous = nullptr;
    for (int bit = 0; bit < 32; ++bit) {
        QCheckBox* box = m_boxes[bit];
        if (!box)
            continue;
        box->setGeometry(x, y, cellW, cellH);
        if (previous)
            setTabOrder(previous, box);
        previous = box;
        // A column ends after m_rows boxes, and the next one starts at the top again.
        if (++inColumn == m_rows) {
            x += cellW + 5;
            y = 5;
            inColumn = 0;
        } else {
            y += cellH + 5;
        }
    }
    if (previous) {
        setTabOrder(previous, m_ui->okButton);
        setTabOrder(m_ui->okButton, m_ui->cancelButton);
    }

    QPushButton* ok = m_ui->okButton;
    QPushButton* cancel = m_ui->cancelButton;
    const int bw = qMax(75, qMax(ok->sizeHint().width(), cancel->sizeHint().width()));
    const int bh = qMax(23, ok->sizeHint().height());
    // With 3 columns of cellW 90, the width is 3 * 95 + 5 = 290, and it is never narrower than the
    // two buttons plus their gaps.
    const int width = qMax(columns * (cellW + 5) + 5, 2 * bw + 15);
    // The buttons sit below the last row; with no rows they are at y 5.
    const int buttonsY = m_rows * (cellH + 5) + 5;
    ok->setGeometry(width - 5 - bw, buttonsY, bw, bh);
    // Cancel sits to the left of OK, 5 px apart.
    cancel->setGeometry(width - 10 - 2 * bw, buttonsY, bw, bh);
    setFixedSize(width, buttonsY + bh + 5);
    if (m_openingButton)
        move(m_openingButton->mapToGlobal(QPoint(0, 0)));
    // Focus goes to the first box only if bit 0 is shown.
    if (QWidget* first = m_boxes[0] ? m_boxes[0] : nullptr)
        first->setFocus();
}

void CFlagEditor::accept()
{
    // Starting from the stored value keeps the bits without a box as they were.
    std::uint32_t value = m_flags.Value();
    for (int bit = 0; bit < 32; ++bit) {
        if (!m_boxes[bit])
            continue;
        if (m_boxes[bit]->isChecked())
            value |= 1u << bit;
        else
            value &= ~(1u << bit);
    }
    m_flags.Set(value);
    QDialog::accept();
}
