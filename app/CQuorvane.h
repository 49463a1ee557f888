#pragma once
// The application object: start-up, the super-user setting, the document types and the commands
// that belong to no document (New, Open, Import, About).

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

#include "DocumentManager.h"
#include "FileWatch.h"

// Super-user mode, read once from "Settings"/"SuperUser" at start and never written back.
extern bool g_superUser;

namespace Quorvane {

class Asker;
class CMainFrame;

class CQuorvane : public QObject {
    Q_OBJECT
public:
    // asker: who answers the editor's questions; none: the builder, through dialogs.
    explicit CQuorvane(Asker* asker = nullptr);
    ~CQuorvane() override;

    static CQuorvane* Instance() { return s_instance; }

    // Start-up: the setting, the document types, the main frame, then the files of the command line.
    // With no file the main window shows its start page. False when no named file could be opened.
    bool InitInstance(const QStringList& files);

    static bool ReadSuperUser();

    DocumentManager& Manager() { return *m_manager; }
    FileWatch& Watch() { return *m_fileWatch; }
    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    DocumentType* m_pAreaTemplate = nullptr;

    void OnFileNew();
    void OnFileOpen();
    void OnImport();
    void OnAppAbout();
    // Help > Contents (F1): the user guide in a window of its own.
    void OnHelpContents();
    QWidget* HelpWindow() const { return m_help; }
    bool OpenFiles(const QStringList& files);

    // Imports a Merc area file into a new untitled area and says what was read and what was left
    // out. Returns the new document (none when areas cannot be made).
    Document* ImportMercFile(const QString& path);
    // Whether a file is a Merc area: it starts with "#AREA" or holds sections only Merc files have.
    static bool IsMercArea(const QString& path);
    // The user guide's text (Markdown).
    static QString GuideText();

    // Every question of the editor goes to this asker.
    Asker& GetAsker() { return *m_asker; }

private:
    // Whether to import a Merc area the builder tried to open; handled: it was a Merc area.
    Document* OpenForeign(const QString& path, DocumentType* type, bool* handled);

    static CQuorvane* s_instance;
    std::unique_ptr<Asker> m_ownAsker;
    Asker* m_asker;
    std::unique_ptr<DocumentManager> m_manager;
    std::unique_ptr<FileWatch> m_fileWatch;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QPointer<QWidget> m_help;
};

} // namespace Quorvane
