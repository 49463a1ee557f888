/*
 * Caches one title string per record of a file and keeps that cache in step through the file's
 * notifications, each naming the affected index in hint. FillList subscribes and does a full
 * reset. After that, ItemAdded, ItemRemoving and ItemChanged each touch one row and emit
 * recordsChanged, while Destroyed drops the file and every row without that signal.
 */
#include "RecordListModel.h"

#include "Diku/Mobile.h"
#include "Diku/Room.h"
#include "Diku/Shop.h"
#include "ModelText.h"

namespace Quorvane {

RecordListModel::RecordListModel(Diku::DikuFileBase* file, QObject* parent) : QAbstractListModel(parent), m_file(file)
{
}

RecordListModel::~RecordListModel() = default;

namespace {

// "#28010 the baker" when an open file holds the record, else "#28010".
template <class T>
QString Named(int vnum)
{
    const T* record = Diku::FindAnyVnum<T>(vnum);
    const QString name = record ? FromModel(record->NameRef()) : QString();
    // The lookup spans all open files; no record, or an empty name, gives the number alone.
    return name.isEmpty() ? QStringLiteral("#%1").arg(vnum) : QStringLiteral("#%1 %2").arg(vnum).arg(name);
}

} // namespace

QString RecordListModel::TitleOf(int index) const
{
    const Diku::DikuItem* record = m_file->At(index);
    // A shop has no name of its own: its keeper and room say which it is.
    if (const auto* shop = dynamic_cast<const Diku::Shop*>(record); shop && shop->NameRef().empty())
        return tr("%1 - keeper %2 in room %3")
            .arg(shop->GetVnum())
            .arg(Named<Diku::Mobile>(shop->keeper), Named<Diku::Room>(shop->room))
            .left(MaxRowText);
    return FromModel(record->Describe(Diku::Title)).left(MaxRowText);
}

void RecordListModel::FillList()
{
    if (!m_file)
        return;
    Watch(m_file);
    beginResetModel();
    m_rows.clear();
    for (int i = 0; i < m_file->Count(); ++i)
        m_rows << TitleOf(i);
    endResetModel();
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows[index.row()];
    return {};
}

QVariant RecordListModel::headerData(int, Qt::Orientation, int role) const
{
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

void RecordListModel::OnNotify(Diku::MProvider* source, int code, int hint)
{
    if (source != m_file)
        return;
    switch (code) {
    case Diku::ItemAdded:
        // The hint must be a valid insert position among the rows and an existing index in the
        // file, since the new title is read from the file.
        if (hint < 0 || hint > m_rows.size() || hint >= m_file->Count())
            return;
        beginInsertRows(QModelIndex(), hint, hint);
        m_rows.insert(hint, TitleOf(hint));
        endInsertRows();
        break;
    case Diku::ItemRemoving:
        // This notice comes while the record is still in the file, so only the row range is
        // checked.
        if (hint < 0 || hint >= m_rows.size())
            return;
        beginRemoveRows(QModelIndex(), hint, hint);
        m_rows.removeAt(hint);
        endRemoveRows();
        break;
    case Diku::ItemChanged:
        if (hint < 0 || hint >= m_rows.size() || hint >= m_file->Count())
            return;
        m_rows[hint] = TitleOf(hint);
        emit dataChanged(index(hint), index(hint));
        break;
    case Diku::Destroyed:
        beginResetModel();
        // With m_file null, later notices fail the source check and are ignored; this case returns
        // before recordsChanged.
        m_file = nullptr;
        m_rows.clear();
        endResetModel();
        return;
    default:
        return;
    }
    emit recordsChanged();
}

} // namespace Quorvane
