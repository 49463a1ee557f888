#pragma once
// Chooses a special procedure by name from the known ones of a record kind, or takes a typed name.

#include <memory>
#include <string>

#include <QDialog>

namespace Ui {
class CProcEditor;
}

class CProcEditor : public QDialog {
    Q_OBJECT
public:
    // The record kinds, by the list each offers.
    enum Kind { RoomProcs = 148, ObjectProcs = 142, MobileProcs = 158 };

    CProcEditor(Kind kind, std::string& name, QWidget* parent);
    ~CProcEditor() override;

    static bool EditProc(Kind kind, std::string& name, QWidget* parent);
    static QStringList KnownNames(Kind kind);
    void accept() override;

private:
    std::unique_ptr<Ui::CProcEditor> m_ui;
    std::string& m_name;
};
