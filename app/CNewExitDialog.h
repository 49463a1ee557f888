#pragma once
// "New Exit": links two rooms both ways with a pair of exits that share their key and flags.

#include <QDialog>

#include <cstdint>

namespace Diku {
class Room;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Quorvane {

class CNewExitDialog : public QDialog {
    Q_OBJECT
public:
    CNewExitDialog(Diku::Room& source, Diku::Room& destination, QWidget* parent = nullptr);

    // The direction in which room b lies seen from room a, by the centres of their map rectangles.
    static int GuessDirection(const Diku::Room& a, const Diku::Room& b);

    QComboBox* SourceDirection() const { return m_sourceDir; }
    QComboBox* DestinationDirection() const { return m_destDir; }
    QLineEdit* SourceKeywords() const { return m_sourceKeywords; }
    QLineEdit* DestinationKeywords() const { return m_destKeywords; }
    QLineEdit* KeyEdit() const { return m_keyEdit; }
    std::uint32_t Flags() const { return m_flags; }
    void SetFlags(std::uint32_t flags);

public slots:
    void accept() override;

private:
    void ShowFlags();

    Diku::Room& m_source;
    Diku::Room& m_destination;
    std::uint32_t m_flags = 0;
    QLabel* m_sourceTitle;
    QLabel* m_destTitle;
    QComboBox* m_sourceDir;
    QComboBox* m_destDir;
    QLineEdit* m_sourceKeywords;
    QLineEdit* m_destKeywords;
    QLineEdit* m_keyEdit;
    QPushButton* m_flagsButton;
};

} // namespace Quorvane
