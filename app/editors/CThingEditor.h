/*
 * Declares the object dialog. It holds a reference to the object, a copy that collects changes,
 * and name, view, action and vnum as working values that Finish applies.
 */
#pragma once
// The object editor: texts, type, flags, numbers, affects, extra descriptions and procedures.

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "Diku/Thing.h"
#include "editors/CSTLListBox.h"
#include "editors/EditorSupport.h"

namespace Ui {
class CThingEditor;
}

class CThingEditor : public QDialog {
    Q_OBJECT
public:
    CThingEditor(Diku::Thing& thing, QWidget* parent, const Quorvane::RecordHome& home = {});
    ~CThingEditor() override;

    const Diku::Thing& Copy() const { return m_copy; }
    void accept() override;

private:
    bool TakeControls();
    void ShowFields();
    void Finish(int result);
    std::vector<Quorvane::ReadOrderField> ReadOrder() const;

    std::unique_ptr<Ui::CThingEditor> m_ui;
    Diku::Thing& m_thing;
    Diku::Thing m_copy;
    Quorvane::RecordHome m_home;
    int m_vnum = 0;
    std::string m_name, m_view, m_action;
    // Created in the constructor body over vectors inside m_copy. They are declared after m_copy,
    // so they are destroyed before it.
    std::unique_ptr<CSTLListBox<std::vector<Diku::ThingAffect>>> m_affects;
    std::unique_ptr<CSTLListBox<std::vector<Diku::ExtraDesc>>> m_descs;
    std::unique_ptr<CSTLListBox<std::vector<Diku::String>>> m_procs;
};
