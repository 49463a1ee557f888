#pragma once
// "Renumber Area": collects the new base number and which kinds to renumber, then renumbers the area.
// Its messages and question go to the asker of the window it belongs to.

#include <QDialog>

namespace Diku {
class AreFile;
}

class QCheckBox;
class QLineEdit;

namespace Quorvane {

struct RenumberChoice {
    int baseId = 1000;
    bool doMobiles = true;
    bool doRooms = true;
    bool doShops = true;
    bool doThings = true;
    bool doZone = true;
};

class CRenumDialog : public QDialog {
    Q_OBJECT
public:
    CRenumDialog(Diku::AreFile& area, QWidget* parent = nullptr);

    // Takes the controls' values over; false (with the message shown) when the base is not valid.
    bool Exchange();
    void Renumber();
    // Lists the references to other areas that the chosen base would take over and asks whether
    // to go on (default No); true when there are none.
    bool ConfirmCaptures();
    RenumberChoice Choice() const { return m_choice; }

    QLineEdit* BaseEdit() const { return m_baseEdit; }
    QCheckBox* Box(int controlId) const;

public slots:
    void accept() override;

private:
    Diku::AreFile& m_area;
    RenumberChoice m_choice;
    QLineEdit* m_baseEdit;
    QCheckBox* m_doMobiles;
    QCheckBox* m_doRooms;
    QCheckBox* m_doShops;
    QCheckBox* m_doThings;
    QCheckBox* m_doZone;
};

} // namespace Quorvane
