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

class CMainFrame;

class CQuorvane : public QObject {
    Q_OBJECT
public:
    CQuorvane();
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

    // Replaceable questions, so tests need no person: the type for New (nullptr: cancelled), the
    // files for Open, the Merc file for Import (empty: cancelled).
    std::function<DocumentType*()> chooseNewType;
    std::function<QStringList()> chooseOpenFiles;
    std::function<QString()> chooseImportPath;
    // Whether to import a Merc area the builder tried to open (super-user mode only).
    std::function<bool(const QString& path)> askImportMerc;
    // A message that needs no answer (the import summary, why a Merc area cannot be opened).
    std::function<void(const QString& title, const QString& text)> showInformation;

private:
    static CQuorvane* s_instance;
    std::unique_ptr<DocumentManager> m_manager;
    std::unique_ptr<FileWatch> m_fileWatch;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QPointer<QWidget> m_help;
};

} // namespace Quorvane
