#pragma once
// The seam for questions answered by the builder: message boxes, file dialogs and the record
// editors. The application object makes one and hands it to the parts that ask.

#include "Asker.h"

class QMessageBox;

namespace Quorvane {

class DialogAsker : public Asker {
public:
    Answer Ask(Parent parent, const Question& question) override;
    void Tell(Parent parent, const std::string& title, const std::string& text, Severity severity) override;
    std::vector<std::string> ChooseFiles(Parent parent, FileMode mode, const std::string& title,
                                         const std::string& suggested, const std::string& filter,
                                         std::string* chosenFilter) override;
    int ChooseItem(Parent parent, const std::string& title, const std::string& label,
                   const std::vector<std::string>& items) override;
    int EditRecord(Diku::DikuItem& record, Parent parent, const Diku::RecordPlace& place) override;
    int RunDialog(QDialog& dialog) override;
};

// Save, Discard and Cancel labelled with their Alt keys.
void LabelSaveButtons(QMessageBox& box);

} // namespace Quorvane
