#pragma once
// The list of the records of one record-kind document, with the editing commands of its kind.

#include <QTreeView>

#include <memory>
#include <string>

#include "CDikuDoc.h"
#include "Diku/EditCommand.h"
#include "Document.h"
#include "RecordListModel.h"

namespace Quorvane {

class FilterBox;

class CDikuViewBase : public QTreeView, public DocumentView {
    Q_OBJECT
public:
    explicit CDikuViewBase(CDikuDocBase* doc, QWidget* parent = nullptr);
    ~CDikuViewBase() override;

    // place: shown in the first editor opened (a jump's target).
    virtual void EditSelected(const Diku::RecordPlace& place = {});
    bool EditSelectedAt(const Diku::RecordPlace& place) override
    {
        EditSelected(place);
        return true;
    }
    virtual void DeleteSelected(const char* verb = "Delete");
    virtual void CopySelected();
    virtual void PasteRecord();
    virtual void DuplicateSelected();
    virtual void AddRecord();
    virtual bool HasSelection() const;
    virtual bool CanPaste() const;

    void OnInitialUpdate() override;
    bool CommandEnabled(int id) const override;
    bool RunCommand(int id) override;
    bool ShowRecord(const Diku::DikuItem* item) override;
    const Diku::DikuItem* SelectedRecord() const override;

    FilterBox* Filter() const { return m_filter; }

    RecordListModel* Model() const { return m_model; }
    // The row of lowest index among the selected ones, or -1 (also when it lies outside the file).
    int SelectedIndex() const;
    // The kind's clipboard tag: the section name of its records ("#ROOMS").
    const std::string& Tag() const { return m_tag; }

    // The record's clipboard text: tag, a carriage return, then the record as written to a file.
    static std::string ClipboardText(const Diku::DikuItem& item);

    // The context menu of the list (menu 174).
    static const QList<int>& ContextMenuCommands();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void updateGeometries() override;

    Diku::DikuFileBase* File() const { return m_model->File(); }
    // Every change of the list's records goes to the document's undo stack.
    void Perform(std::unique_ptr<Diku::EditCommand> command);

private:
    RecordListModel* m_model;
    std::string m_tag;
    FilterBox* m_filter;
};

template <class T>
class CDikuView : public CDikuViewBase {
public:
    explicit CDikuView(CDikuDoc<T>* doc, QWidget* parent = nullptr) : CDikuViewBase(doc, parent) {}
};

class CRoomsView : public CDikuView<Diku::Room> {
public:
    using CDikuView::CDikuView;
};
class CMobilesView : public CDikuView<Diku::Mobile> {
public:
    using CDikuView::CDikuView;
};
class CThingsView : public CDikuView<Diku::Thing> {
public:
    using CDikuView::CDikuView;
};
class CShopsView : public CDikuView<Diku::Shop> {
public:
    using CDikuView::CDikuView;
};
class CZonesView : public CDikuView<Diku::Zone> {
public:
    using CDikuView::CDikuView;
};

} // namespace Quorvane
