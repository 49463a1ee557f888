#pragma once
// The application object: start-up, the super-user setting, the document types and the commands
// that belong to no document (New, Open, Import, About).

#include <QObject>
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
    // With no file the New command runs (when askNewType is set). False when the window could not be
    // made or no named file could be opened.
    bool InitInstance(const QStringList& files, bool askNewType = true);

    static bool ReadSuperUser();

    DocumentManager& Manager() { return *m_manager; }
    FileWatch& Watch() { return *m_fileWatch; }
    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    DocumentType* m_pAreaTemplate = nullptr;

    void OnFileNew();
    void OnFileOpen();
    void OnImport();
    void OnAppAbout();
    bool OpenFiles(const QStringList& files);

    // Replaceable questions, so tests need no person: the type for New (nullptr: cancelled), the
    // files for Open, the Merc file for Import (empty: cancelled).
    std::function<DocumentType*()> chooseNewType;
    std::function<QStringList()> chooseOpenFiles;
    std::function<QString()> chooseImportPath;

private:
    static CQuorvane* s_instance;
    std::unique_ptr<DocumentManager> m_manager;
    std::unique_ptr<FileWatch> m_fileWatch;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

} // namespace Quorvane
