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
    // The directions offered first; -1 guesses them from the rooms' stored positions.
    CNewExitDialog(Diku::Room& source, Diku::Room& destination, QWidget* parent, int sourceDirection = -1,
                   int destDirection = -1);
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
