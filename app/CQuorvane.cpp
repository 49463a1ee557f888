/*
 * Runs the application. The constructor wires an asker, a document manager and a file watch, and
 * gives the manager OpenForeign as its foreign opener. InitInstance reads the super-user setting,
 * registers the document types, builds the main frame, binds its New, Open, Import, About and Help
 * commands, then opens the files it was given. A file of the area type that looks like a Merc area
 * is claimed by OpenForeign and, in super-user mode and after a Yes, imported by ImportMercFile
 * into a new untitled area. g_superUser is state that the Import command's enabling test, OnImport
 * and OpenForeign all read.
 */
#include "CQuorvane.h"

#include <cctype>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QFileInfo>
#include <QGuiApplication>
#include <QDialog>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "Commands.h"
#include "DialogAsker.h"
#include "Diku/Diagnostics.h"
#include "DocumentTypes.h"
#include "StartPage.h"
#include "editors/EditorSupport.h"

#include "Diku/AreFile.h"
#include "Diku/MercImporter.h"
#include "Diku/RecordKinds.h"

// False until InitInstance reads the setting, so anything that checks it earlier sees normal mode.
bool g_superUser = false;

// The resources live in a static library; nothing would pull them in without this.
static void InitResources()
{
    Q_INIT_RESOURCE(quorvane);
    Q_INIT_RESOURCE(help);
}

namespace Quorvane {

CQuorvane* CQuorvane::s_instance = nullptr;

// The members are built in their declared order (m_ownAsker, m_asker, m_manager, m_fileWatch), and
// each initialiser uses the one before it. With no asker given, a DialogAsker is owned here;
// otherwise the caller keeps ownership and must outlive this object.
CQuorvane::CQuorvane(Asker* asker)
    : m_ownAsker(asker ? nullptr : std::make_unique<DialogAsker>()),
      m_asker(asker ? asker : m_ownAsker.get()),
      m_manager(std::make_unique<DocumentManager>(*m_asker)),
      m_fileWatch(std::make_unique<FileWatch>(*m_manager))
{
    s_instance = this;
    InitResources();
    // An icon that is already set is kept; the resource icon is only a fallback.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane.png")));
    m_manager->SetForeignOpener(
        [this](const QString& path, DocumentType* type, bool* handled) { return OpenForeign(path, type, handled); });
}

// handled is always written. False means the file was not claimed: the type is not the area type,
// or the file does not look like a Merc area.
Document* CQuorvane::OpenForeign(const QString& path, DocumentType* type, bool* handled)
{
    *handled = false;
    if (!type || type != m_pAreaTemplate || !IsMercArea(path))
        return nullptr;
    // Read as a native area it would only yield "Unknown File Section" messages.
    *handled = true;
    // In normal mode the file is still claimed but nothing opens. The builder is only told how to
    // turn on super-user mode or use the command-line tool.
    if (!g_superUser) {
        QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
        TellInformation(*m_asker, m_mainFrame.get(), QStringLiteral("Quorvane"),
                        tr("%1 is a Merc area, not a Gloamweald area, so it cannot be opened as one.\n\n"
                           "Quorvane imports Merc areas in super-user mode: add the line SuperUser=1 "
                           "to the [Settings] group of %2 and start Quorvane again, then open the file "
                           "or use File > Import.\n\n"
                           "Without super-user mode: quorvane-cli import-merc %1 -o new-area.are")
                            .arg(QFileInfo(path).fileName(), settings.fileName()));
        return nullptr;
    }
    Diku::Asker::Question question;
    question.title = "Quorvane";
    question.text = Utf8(tr("%1 is a Merc area, not a Gloamweald area.\n\n"
                            "Import it as a new area?")
                             .arg(QFileInfo(path).fileName()));
    question.byDefault = Diku::Asker::Answer::Yes;
    // Anything but Yes, including a dismissed question, leaves the file unopened but claimed.
    if (m_asker->Ask(m_mainFrame.get(), question) != Diku::Asker::Answer::Yes)
        return nullptr;
    return ImportMercFile(path);
}

CQuorvane::~CQuorvane()
{
    // Windows first: their views hold documents that the manager owns.
    m_manager->CloseAllDocumentsWithoutAsking();
    m_mainFrame.reset();
    // The file watch was built on a reference to the manager, so it must go before the manager
    // does.
    m_fileWatch.reset();
    m_manager.reset();
    // Only the object that is still registered clears the pointer, so a newer instance stays
    // reachable.
    if (s_instance == this)
        s_instance = nullptr;
}

bool CQuorvane::ReadSuperUser()
{
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    // A missing key, or a value that does not read as an integer, gives 0 and so normal mode; any
    // other number, for example 2, turns super-user mode on.
    return settings.value(QStringLiteral("Settings/SuperUser"), 0).toInt() != 0;
}

bool CQuorvane::InitInstance(const QStringList& files)
{
    // Read before the editors and the Import command's enabling test use it, and before the area
    // type is looked up.
    g_superUser = ReadSuperUser();
    RegisterDocumentTypes(*m_manager);
    // Only valid after RegisterDocumentTypes; null here makes ImportMercFile refuse and
    // OpenForeign claim nothing.
    m_pAreaTemplate = m_manager->TypeById(137);
    SetEditorsSuperUser(g_superUser);

    m_mainFrame = std::make_unique<CMainFrame>(*m_manager);
    // The commands that are the application's own; the main window knows only their actions.
    m_mainFrame->SetCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    m_mainFrame->SetCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    m_mainFrame->SetCommand(ID_FILE_IMPORT, [this] { OnImport(); }, [] { return g_superUser; });
    m_mainFrame->SetCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    m_mainFrame->SetCommand(ID_HELP_CONTENTS, [this] { OnHelpContents(); });
    StartPage* start = m_mainFrame->Start();
    connect(start, &StartPage::newRequested, this, &CQuorvane::OnFileNew);
    connect(start, &StartPage::openRequested, this, &CQuorvane::OnFileOpen);
    connect(start, &StartPage::openFileRequested, this, [this](const QString& path) { OpenFiles({path}); });
    m_manager->SetMdiArea(m_mainFrame->MdiArea());
    m_mainFrame->show();

    // With no file the start page shows what can be opened; nothing is asked.
    return files.isEmpty() || OpenFiles(files);
}

// Every file is tried, even after a failure: with three paths of which one opens, the result is
// true.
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
    std::vector<std::string> names;
    for (const auto& t : m_manager->Types())
        names.push_back(Utf8(t->NewName()));
    const int index = m_asker->ChooseItem(m_mainFrame.get(), Utf8(tr("New")), Utf8(tr("New")), names);
    // A negative index or one past the list, such as from a cancelled choice, creates nothing.
    if (index >= 0 && index < static_cast<int>(m_manager->Types().size()))
        m_manager->NewDocument(m_manager->Types()[static_cast<std::size_t>(index)].get());
}

void CQuorvane::OnFileOpen()
{
    OpenFiles(ChooseOpenFiles(*m_asker, m_mainFrame.get(), tr("Open"), m_manager->OpenFilter()));
}

void CQuorvane::OnImport()
{
    // Repeats the command's enabling test, for callers that reach this slot directly.
    if (!g_superUser)
        return;
    const QString path = ChooseOpenFile(*m_asker, m_mainFrame.get(), tr("Import"), tr("Merc Files (*.are)"));
    if (path.isEmpty())
        return;
    ImportMercFile(path);
}

namespace {

// The section names of a Merc file in the order they appear, each once.
QStringList SectionsOf(const QByteArray& text)
{
    QStringList sections;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Only "#" followed by a letter counts, so "#0" and "#$" lines are skipped. Lines shorter
        // than two characters are skipped as well.
        if (line.size() < 2 || line[0] != '#' || !std::isalpha(static_cast<unsigned char>(line[1])))
            continue;
        // Merc headers often put a tab after the section name ("#AREA\t{ 5 20}").
        const QString word = QString::fromLatin1(line.simplified().split(' ').front());
        // The first appearance fixes the position; later repeats of the same header are dropped.
        if (!sections.contains(word))
            sections << word;
    }
    return sections;
}

QString Counted(int n, const char* one, const char* many)
{
    // Only exactly one takes the singular: 1 gives "1 room" while 0 gives "0 rooms", with the
    // words coming from the caller.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

bool CQuorvane::IsMercArea(const QString& path)
{
    QFile file(path);
    // An unreadable file is never treated as a Merc area, so the normal opening path handles its
    // error.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    // The common case, checked before splitting into sections; leading blank lines do not prevent
    // the match.
    if (text.trimmed().startsWith("#AREA"))
        return true;
    // Sections the native area format never has.
    static const QSet<QString> mercOnly{QStringLiteral("#AREA"), QStringLiteral("#HELPS"), QStringLiteral("#RESETS"),
                                        QStringLiteral("#SPECIALS"), QStringLiteral("#MOBPROGS")};
    for (const QString& section : SectionsOf(text))
        if (mercOnly.contains(section))
            return true;
    return false;
}

Document* CQuorvane::ImportMercFile(const QString& path)
{
    if (!m_pAreaTemplate) {
        TellWarning(*m_asker, m_mainFrame.get(), QStringLiteral("Quorvane"), tr("Areas cannot be opened in this build."));
        return nullptr;
    }
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        TellWarning(*m_asker, m_mainFrame.get(), QStringLiteral("Quorvane"),
                    tr("Cannot open %1.\n%2").arg(QDir::toNativeSeparators(path), source.errorString()));
        return nullptr;
    }
    // Sections are read before any document exists, so a file that cannot be opened leaves no
    // empty area behind.
    const QStringList sections = SectionsOf(source.readAll());
    source.close();
    Document* doc = m_manager->CreateUntitledDocument(m_pAreaTemplate);
    if (!doc)
        return nullptr;
    const QFileInfo info(path);
    QString problems;
    std::vector<Diku::Finding> findings;
    if (Diku::AreFile* area = doc->AreaFile()) {
        // Collects the importer's messages for as long as it is in scope; they are read back
        // before it goes away.
        Diku::DiagnosticCapture capture;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        Diku::MercImporter::Instance().Import(info.absoluteFilePath().toStdString(), *area);
        QGuiApplication::restoreOverrideCursor();
        problems = QString::fromLatin1(capture.Text().c_str());
        findings = capture.Findings();
    }
    // The cast assumes the first frame is a DocumentWindow; a document with no frame skips the
    // initial update.
    if (!doc->Frames().isEmpty())
        m_manager->InitialUpdateFrame(static_cast<DocumentWindow*>(doc->Frames().front()));
    // The imported records exist nowhere else yet: closing the window must ask to save them.
    doc->SetModifiedFlag(true);
    doc->setProperty("sourcePath", info.absoluteFilePath());
    // Reported as an opened file's problems are, naming the Merc file they were found in.
    doc->SetReadingProblems(problems, std::move(findings));

    // What was read, what was left out, and where the problems are.
    QString summary;
    if (Diku::AreFile* area = doc->AreaFile()) {
        QStringList counts;
        for (const Diku::KindInfo& k : Diku::RecordKinds())
            counts << Counted(Diku::FileOfKind(*area, k.kind).Count(), k.singular, k.plural);
        summary = tr("Imported from %1: %2.").arg(info.fileName(), counts.join(QStringLiteral(", ")));
    }
    static const QSet<QString> converted{QStringLiteral("#AREA"),  QStringLiteral("#MOBILES"),
                                         QStringLiteral("#OBJECTS"), QStringLiteral("#ROOMS"),
                                         QStringLiteral("#RESETS"), QStringLiteral("#SHOPS"),
                                         QStringLiteral("#SPECIALS"), QStringLiteral("#MOBPROGS")};
    QStringList leftOut;
    for (const QString& section : sections)
        if (!converted.contains(section) && section != QStringLiteral("#$"))
            leftOut << (section == QStringLiteral("#HELPS") ? tr("the help entries (#HELPS)") : section);
    summary += QStringLiteral("\n\n") + (leftOut.isEmpty() ? tr("Nothing was left out.")
                                                           : tr("Left out: %1.").arg(leftOut.join(QStringLiteral(", "))));
    // Counts lines, not findings. For example, "a\nb\n" trims to "a\nb", which has one line break,
    // giving 2.
    const int problemCount = problems.isEmpty() ? 0 : static_cast<int>(problems.trimmed().count(QLatin1Char('\n'))) + 1;
    if (problemCount > 0)
        summary += QStringLiteral("\n\n") +
                   tr("%n record(s) or line(s) could not be read as they stand; see the Problems pane.", nullptr,
                      problemCount);
    summary += QStringLiteral("\n\n") + tr("Save As suggests %1; choose a new name to keep the Merc file.")
                                             .arg(info.fileName());
    TellInformation(*m_asker, m_mainFrame.get(), tr("Import"), summary);
    return doc;
}

void CQuorvane::OnAppAbout()
{
    CAboutDlg dlg(m_mainFrame.get());
    m_asker->RunDialog(dlg);
}

QString CQuorvane::GuideText()
{
    QFile guide(QStringLiteral(":/guide.md"));
    if (!guide.open(QIODevice::ReadOnly))
        return tr("The user guide is missing from this build.");
    return QString::fromUtf8(guide.readAll());
}

void CQuorvane::OnHelpContents()
{
    // m_help is a QPointer, so a help window destroyed elsewhere reads as null and is rebuilt.
    // Otherwise the same window is reused.
    if (!m_help) {
        // Parented to the main frame so it is destroyed with it; Qt::Window makes it a separate
        // top-level window rather than an embedded child.
        auto* window = new QDialog(m_mainFrame.get(), Qt::Window);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(tr("Quorvane Help"));
        auto* browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("HelpBrowser"));
        browser->setOpenExternalLinks(true);
        // Relative image names in the guide resolve against the resources.
        browser->setSearchPaths({QStringLiteral(":/")});
        browser->setMarkdown(GuideText());
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        window->resize(760, 640);
        m_help = window;
    }
    // Raising and activating bring an already open help window to the front again.
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

} // namespace Quorvane
