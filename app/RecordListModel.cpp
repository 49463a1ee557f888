#include "RecordListModel.h"

#include "ModelText.h"

namespace Quorvane {

RecordListModel::RecordListModel(Diku::DikuFileBase* file, QObject* parent) : QAbstractListModel(parent), m_file(file)
{
}

RecordListModel::~RecordListModel() = default;

QString RecordListModel::TitleOf(int index) const
{
    return FromModel(m_file->At(index)->Describe(Diku::Title)).left(MaxRowText);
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
        if (hint < 0 || hint > m_rows.size() || hint >= m_file->Count())
            return;
        beginInsertRows(QModelIndex(), hint, hint);
        m_rows.insert(hint, TitleOf(hint));
        endInsertRows();
        break;
    case Diku::ItemRemoving:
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
