#pragma once
// The small dialog that edits a flag word bit by bit, laid out over the button that opened it.

#include <array>
#include <memory>

#include <QDialog>

#include "Diku/NameTable.h"

class QCheckBox;
namespace Ui {
class CFlagEditor;
}

class CFlagEditor : public QDialog {
    Q_OBJECT
public:
    CFlagEditor(Diku::FlagSet& flags, bool showUnnamed, QWidget* openingButton);
    ~CFlagEditor() override;

    // The box of bit i, or nullptr when the bit has none.
    QCheckBox* Box(int bit) const { return bit >= 0 && bit < 32 ? m_boxes[bit] : nullptr; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    void accept() override;

private:
    bool IsVisibleBit(int bit) const;
    void LayOut();

    std::unique_ptr<Ui::CFlagEditor> m_ui;
    Diku::FlagSet& m_flags;
    bool m_showUnnamed;
    QWidget* m_openingButton;
    std::array<QCheckBox*, 32> m_boxes{};
    int m_columns = 0;
    int m_rows = 0;
};
