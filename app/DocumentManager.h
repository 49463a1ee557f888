#pragma once
// Opens, creates, saves and closes documents and their MDI windows; keeps the recent-file list.
// Everything it would ask the builder goes to the asker it was made with, so tests can answer.

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "Asker.h"
#include "Document.h"

class QMdiArea;

namespace Quorvane {

class DocumentManager;

// The MDI window of one document; asks to save before the document's last window closes.
class DocumentWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    DocumentWindow(DocumentManager* manager, Document* doc, QWidget* contents);
    ~DocumentWindow() override;
    Document* GetDocument() const { return m_document; }
    // The view of this window that commands reach (the one that last had the focus).
    DocumentView* ActiveView() const;
    void SetActiveView(DocumentView* view) { m_activeView = view; }
    void UpdateTitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<DocumentManager> m_manager;
    Document* m_document;
    DocumentView* m_activeView = nullptr;
};

// Looks at a save before it happens; the file watch asks there whether to write over a file that
// changed on disk since it was read.
class SaveCheck {
public:
    virtual ~SaveCheck() = default;
    // false leaves the file alone (the save fails quietly).
    virtual bool MaySave(Document* doc, const QString& path) = 0;
};

class DocumentManager : public QObject {
    Q_OBJECT
public:
    explicit DocumentManager(Asker& asker, QObject* parent = nullptr);
    ~DocumentManager() override;

    void SetMdiArea(QMdiArea* area) { m_mdi = area; }
    QMdiArea* MdiArea() const { return m_mdi; }
    Asker& GetAsker() const { return m_asker; }
    // The window the manager's questions belong to.
    QWidget* QuestionParent() const;
    // A file that its type's reader would misread (a Merc area opened as an area): the opener
    // deals with it and sets *handled; it returns the document it made of the file, if any.
    using ForeignOpener = std::function<Document*(const QString& path, DocumentType* type, bool* handled)>;
    void SetForeignOpener(ForeignOpener opener) { m_openForeign = std::move(opener); }
    void SetSaveCheck(SaveCheck* check) { m_saveCheck = check; }

    DocumentType* AddDocumentType(std::unique_ptr<DocumentType> type);
    const std::vector<std::unique_ptr<DocumentType>>& Types() const { return m_types; }
    // By extension among the registered types; the first registered type when none matches.
    DocumentType* TypeForPath(const QString& path) const;
    DocumentType* TypeById(int resourceId) const;
    // "Quorvane Area Files (*.are);;..." in registration order.
    QString OpenFilter() const;

    // Opens a file, or activates its window when it is already open. Failure: a message, nullptr.
    Document* OpenDocumentFile(const QString& path);
    // A new untitled document of a type with its window shown.
    Document* NewDocument(DocumentType* type);
    // A new untitled document and its window, without the views' initial update (Import fills it first).
    Document* CreateUntitledDocument(DocumentType* type);
    DocumentWindow* CreateFrame(Document* doc);
    void InitialUpdateFrame(DocumentWindow* frame);

    bool SaveDocument(Document* doc);  // asks for a path when the document has none
    bool SaveDocumentAs(Document* doc);
    // The name Save As offers: the document's path, the file it was imported from, or its title.
    QString SuggestedSavePath(Document* doc) const;
    bool DoSave(Document* doc, const QString& path);
    // Asks to save a modified document; false when the builder cancels or the save fails.
    bool SaveModified(Document* doc);
    // Closes all windows of a document after SaveModified; false when cancelled.
    bool CloseDocument(Document* doc);
    bool CloseAllDocuments();
    // Ends every document at once, modified or not (the program is going away).
    void CloseAllDocumentsWithoutAsking();

    const std::vector<Document*>& Documents() const { return m_documents; }
    Document* FindOpen(const QString& path) const;
    Document* ActiveDocument() const;
    DocumentWindow* ActiveFrame() const;

    QStringList RecentFiles() const { return m_recent; }
    void AddToRecentFiles(const QString& path);
    static constexpr int MaxRecentFiles = 10;

signals:
    void documentOpened(Document* doc);
    void documentClosed(Document* doc);
    // After a document was written to its file.
    void documentSaved(Document* doc);
    void recentFilesChanged();

private:
    friend class DocumentWindow;
    // The window to activate when these go: the next tab, else the one before.
    QMdiSubWindow* NeighbourOf(const QList<QMdiSubWindow*>& going) const;
    void ActivateAfterClose(QMdiSubWindow* next);
    void FrameDestroyed(DocumentWindow* frame);
    void Forget(Document* doc);
    void LoadRecentFiles();
    void SaveRecentFiles() const;
    void Error(const QString& title, const QString& text);

    QMdiArea* m_mdi = nullptr;
    Asker& m_asker;
    ForeignOpener m_openForeign;
    SaveCheck* m_saveCheck = nullptr;
    std::vector<std::unique_ptr<DocumentType>> m_types;
    std::vector<Document*> m_documents;
    QStringList m_recent;
    Document* m_closing = nullptr;
};

} // namespace Quorvane
