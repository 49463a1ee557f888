#pragma once
// "Renumber Area": collects the new base number and which kinds to renumber, then renumbers the area.

#include <QDialog>

#include <functional>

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

    // How a refused value is told to the builder; tests replace it. Returns the previous one.
    using MessageHook = std::function<void(QWidget* parent, const QString& text)>;
    static MessageHook SetMessageHook(MessageHook hook);

    // What renumbering does with the choice; replaceable so the dialog does not depend on how.
    using RenumberFunction = std::function<void(Diku::AreFile&, const RenumberChoice&)>;
    static RenumberFunction SetRenumberFunction(RenumberFunction fn);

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
