#pragma once
// Links two rooms with a pair of exits, one each way, sharing their flags and key.

#include <memory>

#include <QDialog>

#include "Diku/Room.h"

namespace Ui {
class CNewExitDialog;
}

class CNewExitDialog : public QDialog {
    Q_OBJECT
public:
    CNewExitDialog(Diku::Room& source, Diku::Room& destination, QWidget* parent);
    ~CNewExitDialog() override;

    // The direction from room a toward room b, guessed from their places on the map.
    static int GuessDirection(const Diku::Room& a, const Diku::Room& b);
    void accept() override;

private:
    static void PutExit(Diku::Room& room, const Diku::Exit& exit);

    std::unique_ptr<Ui::CNewExitDialog> m_ui;
    Diku::Room& m_source;
    Diku::Room& m_destination;
    Diku::FlagSet m_flags{Diku::ExitFlagNames};
};
