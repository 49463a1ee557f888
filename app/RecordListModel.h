#pragma once
// The rows of a record list: one Title text per record of a file, kept in step with the file
// through its notifications alone.

#include <QAbstractListModel>
#include <QStringList>

#include "Diku/DikuFile.h"

namespace Quorvane {

class RecordListModel : public QAbstractListModel, public Diku::MClient {
    Q_OBJECT
public:
    explicit RecordListModel(Diku::DikuFileBase* file, QObject* parent = nullptr);
    ~RecordListModel() override;

    // Watches the file and takes its rows from it (a view's initial update).
    void FillList();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void OnNotify(Diku::MProvider* source, int code, int hint) override;

    Diku::DikuFileBase* File() const { return m_file; }
    // A row shows at most this many characters of its record's title.
    static constexpr int MaxRowText = 259;

signals:
    // An insertion, removal or change reached the list (the document is then modified).
    void recordsChanged();

private:
    QString TitleOf(int index) const;

    Diku::DikuFileBase* m_file;
    QStringList m_rows;
};

} // namespace Quorvane
