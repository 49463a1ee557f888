#pragma once
// The document layer that stands in for the multi-document framework: a document holds the data of
// one file, its views show it, a DocumentType knows how to make both for one file extension, and the
// DocumentManager (DocumentManager.h) opens, saves and closes documents inside the main window.
//
// How to add a document type (the area document does it this way):
//   1. Derive the document from Quorvane::Document and implement OnOpenDocument / OnSaveDocument
//      (return false and call SetError(...) to tell the builder why; hand over reading problems with
//      SetReadingProblems(...), the main window shows them in the Problems pane).
//   2. Derive every view from a QWidget and from Quorvane::DocumentView; fill the view in
//      OnInitialUpdate() (the manager calls it after the document was read, or after an import);
//      answer CommandEnabled()/RunCommand() for the command numbers of Commands.h it carries.
//   3. Describe the type with a DocumentType: its resource number, its seven-field document string
//      ("\nArea\nArea\nQuorvane Area Files (*.are)\n.are\nQuorvaneAreaFile\nQuorvane Area File"),
//      a factory for the document, a factory for the frame widget that holds the views, and the
//      command numbers of its Edit menu.
//   4. DocumentTypes.cpp registers the six types in their fixed order, area first; a path whose
//      extension matches none of them opens with the first.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Diku/Finding.h"
#include "Diku/RecordPlace.h"

class QWidget;
class QMdiSubWindow;
class QUndoStack;

namespace Diku {
class AreFile;
class DikuItem;
class DikuFileBase;
class EditCommand;
}

namespace Quorvane {

class DocumentType;
class DocumentView;

class Document : public QObject {
    Q_OBJECT
public:
    Document();
    ~Document() override;

    // Return false on failure, after SetError() with a sentence the builder can act on.
    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const QString& path) = 0;
    virtual bool OnSaveDocument(const QString& path) = 0;
    // The area the document holds, for the commands that work on a whole area (Import); none here.
    virtual Diku::AreFile* AreaFile() { return nullptr; }
    // The record files the document holds (the area's five, or the one of a record-kind document).
    virtual std::vector<Diku::DikuFileBase*> Files();

    // Every change of the document's records: applied now and kept for Undo.
    void Perform(std::unique_ptr<Diku::EditCommand> command);
    QUndoStack* UndoStack() const { return m_undo; }
    // Runs work that only shows, such as the map's automatic placement of rooms without a
    // position: what it changes in the records is no edit and leaves the modified mark alone.
    void NotAnEdit(const std::function<void()>& work);
    // The open document whose files hold this file or record, or none.
    static Document* Holding(const Diku::DikuFileBase* file);
    static Document* Holding(const Diku::DikuItem* record);
    // Reads the document's file again in place of what it holds (the file changed on disk);
    // false, after SetError(), when it cannot. The undo history goes with the records it names:
    // Undo after a reload would reach records that no longer exist.
    bool Reload(const QString& path);
    // The reading itself, for each kind of document.
    virtual bool ReloadDocument(const QString& path) { (void)path; return false; }
    // The file it was read from held text but nothing of the document's kind: saving over it
    // would replace that text.
    virtual bool HoldsForeignContent() const { return false; }

    DocumentType* Type() const { return m_type; }
    QString PathName() const { return m_path; }
    void SetPathName(const QString& path);
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);

    // Changed since the last save: the undo stack is away from its saved state, or the document
    // was filled by other means (an import).
    bool IsModified() const;
    // false: saved (the undo stack's state becomes the clean one); true: changed by other means.
    void SetModifiedFlag(bool modified = true);

    QString LastError() const { return m_error; }
    void SetError(const QString& text) { m_error = text; }
    // SetError for a save to path that failed with the model's reason.
    void SetSaveError(const QString& path, const std::string& reason);
    // Messages the readers wrote while the document was last read, opened, reloaded or imported
    // (empty when it read cleanly).
    QString ReadingProblems() const { return m_problems; }
    // The same problems as the readers reported them: file, line, record.
    const std::vector<Diku::Finding>& ReadingFindings() const { return m_readingFindings; }
    // Every reading (open, reload, import) hands its problems over here; readingProblemsChanged
    // tells the Problems pane.
    void SetReadingProblems(const QString& text, std::vector<Diku::Finding> findings);
    // The finding that says a file held nothing of the document's kind.
    static Diku::Finding ForeignFinding(const QString& path, const QString& message);

    const std::vector<DocumentView*>& Views() const { return m_views; }
    // The windows (MDI child frames) that show this document.
    QList<QMdiSubWindow*> Frames() const;

signals:
    void modifiedChanged(bool modified);
    void titleChanged(const QString& title);
    // A view's selection or contents changed what its commands can do (CommandsChanged in
    // CommandTable.h); the main window re-reads the enabled state of its actions.
    void commandsChanged();
    // The document was read again (or filled by an import): ReadingFindings() are new.
    void readingProblemsChanged();

private:
    friend class DocumentManager;
    friend class DocumentView;
    friend class DocumentType;
    DocumentType* m_type = nullptr;
    QString m_path;
    QString m_title;
    QString m_error;
    QString m_problems;
    std::vector<Diku::Finding> m_readingFindings;
    friend class ModelUndoCommand;
    class FileWatcher;
    // Starts hearing of changes of the document's files (once its views exist).
    void WatchFiles();
    void UpdateModified();
    bool m_modified = false;
    // A change reached the files outside any edit command (a tool not yet routed through one).
    bool m_changedOutsideCommands = false;
    bool m_performing = false;
    std::unique_ptr<FileWatcher> m_watcher;
    bool m_changedOutsideStack = false;
    QUndoStack* m_undo;
    std::vector<DocumentView*> m_views;
    QList<QPointer<QMdiSubWindow>> m_frames;
};

// The view side. A view is a QWidget that also derives from this; it registers with its document
// for as long as it lives.
class DocumentView {
public:
    explicit DocumentView(Document* doc);
    virtual ~DocumentView();
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    Document* GetDocument() const { return m_document; }

    // Called once, when the document holds its data and the frame is about to be shown.
    virtual void OnInitialUpdate() {}
    // The commands of Commands.h that reach this view while it is the active one; a command the
    // view does not carry stays disabled (the defaults).
    virtual bool CommandEnabled(int id) const;
    virtual bool RunCommand(int id);
    // The view became the active view of its frame (gets the focus in a host of pages).
    virtual void OnActivateView() {}
    // Selects the record if this view shows it, scrolls it into view; false when it does not show it.
    virtual bool ShowRecord(const Diku::DikuItem* item) { (void)item; return false; }
    // The record selected in this view, or none; a reloaded file selects the same number again.
    virtual const Diku::DikuItem* SelectedRecord() const { return nullptr; }
    // Opens the editor on the selected record with the place shown (a jump from a problem);
    // false when this view has no editor of its own for it.
    virtual bool EditSelectedAt(const Diku::RecordPlace& place) { (void)place; return false; }

    // The view a widget belongs to, walking up its parents.
    static DocumentView* Of(QWidget* w);

private:
    friend class Document;
    Document* m_document;
};

// Carries out an edit of a record or file: in the undo stack of the document holding it, or,
// when no open document holds it, applied and forgotten.
void PerformEdit(const Diku::DikuFileBase* file, std::unique_ptr<Diku::EditCommand> command);
void PerformEdit(const Diku::DikuItem* record, std::unique_ptr<Diku::EditCommand> command);

class DocumentType {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // Builds the frame's contents (the views) for a document; the manager wraps it in an MDI window.
    using FrameFactory = std::function<QWidget*(Document*)>;

    // docString: window title, document name, New list name, filter name, filter extension,
    // shell type id, shell type name, separated by line feeds.
    DocumentType(int resourceId, const QString& docString, DocumentFactory makeDocument, FrameFactory makeFrame,
                 QList<int> editMenu);

    int ResourceId() const { return m_resourceId; }
    QString WindowTitle() const { return m_fields.value(0); }
    QString DocName() const { return m_fields.value(1); }
    QString NewName() const { return m_fields.value(2); }
    QString FilterName() const { return m_fields.value(3); }
    QString FilterExt() const { return m_fields.value(4); }
    QString ShellTypeId() const { return m_fields.value(5); }
    QString ShellTypeName() const { return m_fields.value(6); }
    // "Quorvane Room Files (*.wld)" as the file dialogs want it.
    QString DialogFilter() const { return FilterName(); }
    bool MatchesPath(const QString& path) const;

    // The Edit menu of a window of this type; ID_SEPARATOR between groups.
    const QList<int>& EditMenu() const { return m_editMenu; }

    std::unique_ptr<Document> CreateDocument() const;
    QWidget* CreateFrame(Document* doc) const { return m_makeFrame(doc); }

    // Untitled documents are called by the document name and a running number (Rooms1, Rooms2).
    QString NextUntitledTitle() { return DocName() + QString::number(++m_untitledCount); }

private:
    int m_resourceId;
    QStringList m_fields;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    QList<int> m_editMenu;
    int m_untitledCount = 0;
};

} // namespace Quorvane
