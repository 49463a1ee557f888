#include "editors/EditorPlace.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdlib>

#include "Diku/DikuItem.h"
#include "Diku/RecordKinds.h"

namespace Quorvane {

namespace {

// The zone editor keeps each command's position in the zone on its tree entry.
constexpr int ZoneCommandRole = Qt::UserRole;

// Runs once the dialog is shown and laid out: selecting already brings the place into view at an
// edge, and only then does the view know its height to centre it, with its neighbours around it.
template <class W, class F>
void WhenShown(W* widget, F scroll)
{
    QPointer<W> guard(widget);
    QTimer::singleShot(0, widget, [guard, scroll] {
        if (guard)
            scroll(guard.data());
    });
}

bool SelectRow(QDialog& editor, const char* listName, int row)
{
    auto* list = editor.findChild<QListWidget*>(QString::fromLatin1(listName));
    if (!list || row < 0 || row >= list->count())
        return false;
    list->setCurrentRow(row);
    list->setFocus(Qt::OtherFocusReason);
    WhenShown(list, [row](QListWidget* l) {
        if (row < l->count())
            l->scrollToItem(l->item(row), QAbstractItemView::PositionAtCenter);
    });
    return true;
}

bool SelectCommand(QDialog& editor, int index)
{
    auto* tree = editor.findChild<QTreeWidget*>(QStringLiteral("itemTree"));
    if (!tree)
        return false;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, ZoneCommandRole).toInt() != index)
            continue;
        QTreeWidgetItem* entry = *it;
        tree->setCurrentItem(entry);
        tree->setFocus(Qt::OtherFocusReason);
        WhenShown(tree, [index](QTreeWidget* t) {
            for (QTreeWidgetItemIterator i(t); *i; ++i)
                if ((*i)->data(0, ZoneCommandRole).toInt() == index)
                    t->scrollToItem(*i, QAbstractItemView::PositionAtCenter);
        });
        return true;
    }
    return false;
}

// The occurrence of the match nearest to where the model saw it: an editor may show a text
// unwrapped or trimmed, so the model's position is a hint, not an index.
int NearestMatch(const QString& shown, const QString& match, int hint)
{
    if (match.isEmpty())
        return -1;
    int best = -1;
    for (int at = shown.indexOf(match); at >= 0; at = shown.indexOf(match, at + 1))
        if (best < 0 || std::abs(at - hint) < std::abs(best - hint))
            best = at;
    return best;
}

bool SelectText(QDialog& editor, const char* fieldName, const Diku::RecordPlace& place)
{
    const QString name = QString::fromLatin1(fieldName);
    const QString match = QString::fromLatin1(place.match.data(), static_cast<int>(place.match.size()));
    const int hint = static_cast<int>(place.offset);
    if (auto* line = editor.findChild<QLineEdit*>(name)) {
        const int at = NearestMatch(line->text(), match, hint);
        line->setFocus(Qt::OtherFocusReason);
        if (at >= 0)
            line->setSelection(at, static_cast<int>(match.size()));
        else
            line->setCursorPosition(std::min(hint, static_cast<int>(line->text().size())));
        return true;
    }
    if (auto* box = editor.findChild<QPlainTextEdit*>(name)) {
        const QString shown = box->toPlainText();
        const int at = NearestMatch(shown, match, hint);
        QTextCursor cursor(box->document());
        cursor.setPosition(at >= 0 ? at : std::min(hint, static_cast<int>(shown.size())));
        if (at >= 0)
            cursor.setPosition(at + static_cast<int>(match.size()), QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        box->setFocus(Qt::OtherFocusReason);
        WhenShown(box, [](QPlainTextEdit* b) { b->ensureCursorVisible(); });
        return true;
    }
    return false;
}

// The editor field that shows a searched text, by the name searching gives it.
const char* FieldWidget(const std::string& field)
{
    static const std::pair<const char*, const char*> fields[] = {
        {"Number", "vnumEdit"},
        {"Name", "nameEdit"},
        {"Description", "descEdit"},
        {"Act", "actionEdit"},
        {"View", "viewEdit"},
        {"Sound", "soundEdit"},
        {"Distant sound", "distantSoundEdit"},
        {"Keeper No Item", "keeperNoItemEdit"},
        {"Seller No Item", "sellerNoItemEdit"},
        {"Wrong Type", "wrongTypeEdit"},
        {"Keeper Broke", "keeperBrokeEdit"},
        {"Seller Broke", "sellerBrokeEdit"},
        {"Tell Buy", "tellBuyEdit"},
        {"Tell Sell", "tellSellEdit"},
        {"Author", "authorEdit"},
    };
    for (const auto& [searched, widget] : fields)
        if (field == searched)
            return widget;
    return nullptr;
}

} // namespace

Diku::RecordPlace PlaceFor(const Diku::DikuItem& record, const Diku::RecordPlace& place)
{
    const Diku::KindInfo* kind = Diku::KindOf(record);
    if (!kind || place.kind != kind->singular || place.vnum != record.GetVnum())
        return Diku::RecordPlace();
    return place;
}

void SelectEditorPlace(QDialog& editor, const Diku::RecordPlace& place)
{
    using Part = Diku::RecordPlace::Part;
    switch (place.part) {
    case Part::Record:
        return;
    case Part::Exit:
        SelectRow(editor, "exitsList", place.index);
        return;
    case Part::ZoneCommand:
        SelectCommand(editor, place.index);
        return;
    case Part::Text:
        break;
    }
    // Parts shown as list rows are selected as rows; their texts have dialogs of their own.
    if (place.field == "Exit keywords" || place.field == "Exit description")
        SelectRow(editor, "exitsList", place.index);
    else if (place.field == "Extra keywords" || place.field == "Extra description")
        SelectRow(editor, "descsList", place.index);
    else if (place.field == "Comment")
        SelectCommand(editor, place.index);
    else if (const char* widget = FieldWidget(place.field))
        SelectText(editor, widget, place);
}

} // namespace Quorvane
