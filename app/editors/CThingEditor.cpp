/*
 * A dialog for an object record that works on a copy. Name, view, action and vnum are held in
 * working fields and applied in Finish, while the flag buttons and the three part lists edit the
 * copy directly. Each list's editRequested first reads the form, then runs that part's own dialog
 * on a copy of the element. The element is then added, replaced or removed according to whether
 * its key is set. Finish runs the checks in order and writes the copy over the original only if
 * all of them pass.
 */
#include "editors/CThingEditor.h"

#include "Diku/TextFormat.h"
#include "editors/CExtraDescEditor.h"
#include "editors/CProcEditor.h"
#include "editors/CThingAffectEditor.h"
#include "editors/EditorSupport.h"
#include "ui_CThingEditor.h"

using namespace Quorvane;

namespace {
// Limit on the view line, applied to the edit and again in TakeControls.
constexpr int ViewLimit = 77;
}

// The view is held without its trailing "\r\n", so the line edit shows no line end; Finish decides
// whether to restore it.
CThingEditor::CThingEditor(Diku::Thing& thing, QWidget* parent, const Quorvane::RecordHome& home)
    : QDialog(parent), m_ui(std::make_unique<Ui::CThingEditor>()), m_thing(thing), m_copy(thing), m_home(home),
      m_vnum(thing.GetVnum()), m_name(thing.GetName()), m_view(Diku::RemoveSuffix(thing.View(), "\r\n")),
      m_action(thing.Action())
{
    m_ui->setupUi(this);
    // The flag buttons write straight into the copy's flag fields.
    m_ui->wornButton->Bind(&m_copy.wearFlags);
    m_ui->restrictionsButton->Bind(&m_copy.restrictionFlags);
    m_ui->flagsButton->Bind(&m_copy.extraFlags);
    // Each list is bound to a vector inside m_copy, with a function giving each element's row
    // text.
    m_descs = std::make_unique<CSTLListBox<std::vector<Diku::ExtraDesc>>>(
        m_ui->descsList, m_copy.extraDescs, [](const Diku::ExtraDesc& d) { return d.ListText(); });
    m_procs = std::make_unique<CSTLListBox<std::vector<Diku::String>>>(
        m_ui->procsList, m_copy.procs, [](const Diku::String& s) { return s; });
    m_affects = std::make_unique<CSTLListBox<std::vector<Diku::ThingAffect>>>(
        m_ui->affectsList, m_copy.affects, [](const Diku::ThingAffect& a) { return a.Text(); });
    LimitInput(m_ui->viewEdit, ViewLimit);
    FitChars(m_ui->vnumEdit, 7);
    QLineEdit* values[] = {m_ui->value0Edit, m_ui->value1Edit, m_ui->value2Edit, m_ui->value3Edit};
    for (int i = 0; i < 4; ++i) {
        FitChars(values[i], 7);
        // Labels run "Value 1:" to "Value 4:" for the values at indices 0 to 3.
        SetFieldLabel(values[i], QStringLiteral("Value %1:").arg(i + 1));
    }
    for (QLineEdit* e : {m_ui->weightEdit, m_ui->costEdit, m_ui->rentEdit, m_ui->levelEdit})
        FitChars(e, 7);
    FitChars(m_ui->typeCombo, 12);
    ShowFields();
    ShowDamageNote(this, DamageNote(m_copy, ReadOrder()));

    connect(m_ui->okButton, &QPushButton::clicked, this, &CThingEditor::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CThingEditor::reject);
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { Finish(ResultNext); });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] { Finish(ResultPrev); });
    // After each flag edit the form is read back into the copy; the result is not used here.
    for (CFlagButton* b : {m_ui->flagsButton, m_ui->wornButton, m_ui->restrictionsButton})
        connect(b, &CFlagButton::flagsEdited, this, [this] { TakeControls(); });
    // A field that fails to read stops the part edit, so the form must be valid before a part
    // dialog opens.
    connect(m_affects.get(), &PartList::editRequested, this, [this](int element) {
        if (!TakeControls())
            return;
        // An affect is kept while it is not empty. Editing an existing one to empty removes it,
        // and an empty new one is not added.
        m_affects->EditElement(
            element, [this](Diku::ThingAffect& a) { return CThingAffectEditor::EditAffect(a, this); },
            [](const Diku::ThingAffect& a) { return !a.IsEmpty(); });
    });
    connect(m_descs.get(), &PartList::editRequested, this, [this](int element) {
        if (!TakeControls())
            return;
        // An extra description is kept only while its keywords are non-empty.
        m_descs->EditElement(
            element, [this](Diku::ExtraDesc& d) { return CExtraDescEditor::EditExtraDesc(d, this); },
            [](const Diku::ExtraDesc& d) { return !d.KeywordsRef().empty(); });
    });
    connect(m_procs.get(), &PartList::editRequested, this, [this](int element) {
        if (!TakeControls())
            return;
        // A procedure is kept only while its string is non-empty.
        m_procs->EditElement(
            element, [this](Diku::String& s) { return CProcEditor::EditProc(CProcEditor::ObjectProcs, s, this); },
            [](const Diku::String& s) { return !s.empty(); });
    });
}

CThingEditor::~CThingEditor() = default;

void CThingEditor::ShowFields()
{
    m_ui->nameEdit->setText(ToQ(m_name));
    m_ui->viewEdit->setText(ToQ(m_view));
    m_ui->vnumEdit->setText(QString::number(m_vnum));
    m_ui->actionEdit->setText(ToQ(m_action));
    // The first 28 ItemTypeNames entries are offered as object types.
    FillEnumCombo(m_ui->typeCombo, TableNames(Diku::ItemTypeNames, 28), m_copy.type, &Diku::ItemTypeNames);
    m_ui->weightEdit->setText(QString::number(m_copy.weight));
    m_ui->costEdit->setText(QString::number(m_copy.cost));
    m_ui->rentEdit->setText(QString::number(m_copy.rent));
    m_ui->levelEdit->setText(QString::number(m_copy.level));
    QLineEdit* values[] = {m_ui->value0Edit, m_ui->value1Edit, m_ui->value2Edit, m_ui->value3Edit};
    for (int i = 0; i < 4; ++i)
        values[i]->setText(QString::number(m_copy.values[i]));
    m_affects->Fill();
    m_descs->Fill();
    m_procs->Fill();
}

// Flags each field true when it still equals the value in a default Thing. The three part lists
// count as default only when empty.
std::vector<ReadOrderField> CThingEditor::ReadOrder() const
{
    const Diku::Thing fresh;
    const Diku::Thing& t = m_copy;
    return {
        {QStringLiteral("Name"), t.GetName() == fresh.GetName()},
        {QStringLiteral("Act"), t.action == fresh.action},
        {QStringLiteral("View"), t.view == fresh.view},
        {QStringLiteral("Use"), t.use == fresh.use},
        {QStringLiteral("Type"), t.type == fresh.type},
        {QStringLiteral("Flags"), t.extraFlags == fresh.extraFlags},
        {QStringLiteral("Worn"), t.wearFlags == fresh.wearFlags},
        {QStringLiteral("Rest"), t.restrictionFlags == fresh.restrictionFlags},
        {QStringLiteral("Values"), t.values == fresh.values},
        {QStringLiteral("Weight"), t.weight == fresh.weight},
        {QStringLiteral("Cost"), t.cost == fresh.cost},
        {QStringLiteral("Rent"), t.rent == fresh.rent},
        {QStringLiteral("Level"), t.level == fresh.level},
        {QStringLiteral("Affects"), t.affects.empty()},
        {QStringLiteral("Extra Descriptions"), t.extraDescs.empty()},
        {QStringLiteral("Procs"), t.procs.empty()},
    };
}

// Texts go into the working strings, numbers straight into the copy. The type combo is read only
// if every exchange before it passed.
bool CThingEditor::TakeControls()
{
    FieldExchange dx(this);
    dx.Text(m_ui->nameEdit, m_name);
    dx.Text(m_ui->viewEdit, m_view, ViewLimit);
    dx.Unsigned(m_ui->vnumEdit, m_vnum);
    dx.Text(m_ui->actionEdit, m_action);
    if (dx.Ok())
        m_copy.type = EnumComboValue(m_ui->typeCombo, m_copy.type);
    dx.Int(m_ui->weightEdit, m_copy.weight);
    dx.Int(m_ui->costEdit, m_copy.cost);
    dx.Int(m_ui->rentEdit, m_copy.rent);
    dx.Int(m_ui->levelEdit, m_copy.level);
    QLineEdit* values[] = {m_ui->value0Edit, m_ui->value1Edit, m_ui->value2Edit, m_ui->value3Edit};
    for (int i = 0; i < 4; ++i)
        dx.Int(values[i], m_copy.values[i]);
    return dx.Ok();
}

void CThingEditor::Finish(int result)
{
    if (!TakeControls())
        return;
    m_copy.SetName(m_name);
    // A view the builder left alone keeps its stored line end (or its lack of one).
    // A look line stored without a line end has its tilde on the text line; an edit keeps it there.
    if (m_view != Diku::RemoveSuffix(m_thing.View(), "\r\n")) {
        // The line end counts as kept only when the stored view's last two characters are "\r\n".
        const bool endsLine = m_thing.View().size() >= 2 && m_thing.View().compare(m_thing.View().size() - 2, 2, "\r\n") == 0;
        // Stored "Sword.\r\n" shows as "Sword."; an edit to "Blade." has endsLine true, so it
        // passes through LineFromEdit. Stored "Sword" with no line end, edited to "Blade", is
        // stored as typed. An empty view always goes through LineFromEdit.
        m_copy.view = endsLine || m_view.empty() ? LineFromEdit(ToQ(m_view)) : m_view;
    }
    // The action text is stored exactly as typed, with no line-end handling.
    m_copy.action = m_action;
    // The vnum is set before AcceptFields, so the checks see the new number.
    m_copy.SetVnum(m_vnum);
    if (!AcceptFields(this, m_copy, m_thing))
        return;
    if (!ConfirmNewVnum(this, m_home, m_thing, m_vnum, "Object"))
        return;
    if (!ConfirmUnreadLinesDropped(this, m_thing, m_copy))
        return;
    {
        // The original is overwritten inside an UpdateScope on it, closed before the dialog ends.
        Diku::UpdateScope update(m_thing);
        m_thing = m_copy;
    }
    done(result);
}

// OK and Enter go through the same checks as Next and Previous.
void CThingEditor::accept()
{
    Finish(QDialog::Accepted);
}
