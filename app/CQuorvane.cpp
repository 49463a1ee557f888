#include "CQuorvane.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QSettings>

#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "Diku/Diagnostics.h"
#include "DocumentTypes.h"
#include "editors/Editors.h"

#include "Diku/AreFile.h"
#include "Diku/MercImporter.h"

bool g_superUser = false;

// The resources live in a static library; nothing would pull them in without this.
static void InitResources()
{
    Q_INIT_RESOURCE(quorvane);
}

namespace Quorvane {

CQuorvane* CQuorvane::s_instance = nullptr;

CQuorvane::CQuorvane()
    : m_manager(std::make_unique<DocumentManager>()), m_fileWatch(std::make_unique<FileWatch>(*m_manager))
{
    s_instance = this;
    InitResources();
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane.png")));
    chooseNewType = [this]() -> DocumentType* {
        QStringList names;
        for (const auto& t : m_manager->Types())
            names << t->NewName();
        bool ok = false;
        const QString choice = QInputDialog::getItem(m_mainFrame.get(), tr("New"), tr("New"), names, 0, false, &ok);
        if (!ok)
            return nullptr;
        const auto index = names.indexOf(choice);
        return index >= 0 ? m_manager->Types()[static_cast<std::size_t>(index)].get() : nullptr;
    };
    chooseOpenFiles = [this] {
        return QFileDialog::getOpenFileNames(m_mainFrame.get(), tr("Open"), QString(), m_manager->OpenFilter());
    };
    chooseImportPath = [this] {
        return QFileDialog::getOpenFileName(m_mainFrame.get(), tr("Import"), QString(), tr("Merc Files (*.are)"));
    };
}

CQuorvane::~CQuorvane()
{
    // Windows first: their views hold documents that the manager owns.
    m_manager->CloseAllDocumentsWithoutAsking();
    m_mainFrame.reset();
    m_fileWatch.reset();
    m_manager.reset();
    if (s_instance == this)
        s_instance = nullptr;
}

bool CQuorvane::ReadSuperUser()
{
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    return settings.value(QStringLiteral("Settings/SuperUser"), 0).toInt() != 0;
}

bool CQuorvane::InitInstance(const QStringList& files, bool askNewType)
{
    g_superUser = ReadSuperUser();
    RegisterDocumentTypes(*m_manager);
    m_pAreaTemplate = m_manager->TypeById(137);
    InstallEditors();

    m_mainFrame = std::make_unique<CMainFrame>(this);
    m_manager->SetMdiArea(m_mainFrame->MdiArea());
    m_mainFrame->show();

    if (files.isEmpty()) {
        if (askNewType)
            OnFileNew();
        return true;
    }
    return OpenFiles(files);
}

bool CQuorvane::OpenFiles(const QStringList& files)
{
    bool any = false;
    for (const QString& f : files)
        if (m_manager->OpenDocumentFile(f))
            any = true;
    return any;
}

void CQuorvane::OnFileNew()
{
    if (DocumentType* type = chooseNewType ? chooseNewType() : nullptr)
        m_manager->NewDocument(type);
}

void CQuorvane::OnFileOpen()
{
    OpenFiles(chooseOpenFiles ? chooseOpenFiles() : QStringList());
}

void CQuorvane::OnImport()
{
    if (!g_superUser)
        return;
    const QString path = chooseImportPath ? chooseImportPath() : QString();
    if (path.isEmpty())
        return;
    if (!m_pAreaTemplate) {
        m_manager->Hooks().showError(QStringLiteral("Quorvane"), tr("Areas cannot be opened in this build."));
        return;
    }
    Document* doc = m_manager->CreateUntitledDocument(m_pAreaTemplate);
    if (!doc)
        return;
    QString problems;
    if (Diku::AreFile* area = doc->AreaFile()) {
        Diku::DiagnosticCapture capture;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        Diku::MercImporter::Instance().Import(path.toStdString(), *area);
        QGuiApplication::restoreOverrideCursor();
        problems = QString::fromLatin1(capture.Text().c_str());
    }
    if (!doc->Frames().isEmpty())
        m_manager->InitialUpdateFrame(static_cast<DocumentWindow*>(doc->Frames().front()));
    // The imported records exist nowhere else yet: closing the window must ask to save them.
    doc->SetModifiedFlag(true);
    if (!problems.isEmpty() && m_manager->Hooks().showProblems)
        m_manager->Hooks().showProblems(QFileInfo(path).fileName(), problems);
}

void CQuorvane::OnAppAbout()
{
    CAboutDlg dlg(m_mainFrame.get());
    dlg.exec();
}

} // namespace Quorvane
