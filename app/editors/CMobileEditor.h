#pragma once
// The mobile editor: texts, combat numbers, race, positions, sex, flags and special procedures.

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "Diku/Mobile.h"
#include "editors/CSTLListBox.h"
#include "editors/EditorSupport.h"

namespace Ui {
class CMobileEditor;
}

class CMobileEditor : public QDialog {
    Q_OBJECT
public:
    CMobileEditor(Diku::Mobile& mobile, QWidget* parent, const Quorvane::RecordHome& home = {});
    ~CMobileEditor() override;

    const Diku::Mobile& Copy() const { return m_copy; }
    void accept() override;

private:
    bool TakeControls();
    void ShowFields();
    void Standardize();
    void Finish(int result);
    void EditProc(int element);
    // The fields in the order the reader takes them, for the note on a damaged record.
    std::vector<Quorvane::ReadOrderField> ReadOrder() const;

    std::unique_ptr<Ui::CMobileEditor> m_ui;
    Diku::Mobile& m_mobile;
    Diku::Mobile m_copy;
    Quorvane::RecordHome m_home;
    int m_vnum = 0;
    std::string m_name, m_action, m_damage, m_hitPoints;
    QString m_openedDescription, m_openedSound, m_openedDistantSound, m_openedView;
    std::unique_ptr<CSTLListBox<std::vector<Diku::String>>> m_procs;
};
