/*
 * Builds the page shown while no document is open: a title, the New, Open and example buttons, a
 * list of recent files and a line telling where the guide is, all in one centred column. The page
 * opens nothing itself; each button and each activated row only emits a signal (newRequested,
 * openRequested or openFileRequested) for the owner to handle. The recent list comes from the
 * manager's RecentFiles, is filled once at construction and is rebuilt by Refresh whenever the
 * manager reports a change. ExampleWorld and GuideLine look for installed files on disk each time
 * they are called.
 */
#include "StartPage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DocumentManager.h"

namespace Quorvane {

namespace {

// The file name that ExampleWorld looks for in each of its candidate folders.
const char* const ExampleName = "midgaard-lane.are";

// The kind a path opens as, by its extension only (the manager's own lookup falls back to the
// first kind, which would misname a file of another extension).
QString KindOf(const DocumentManager& manager, const QString& path)
{
    // The first kind in Types() that accepts the path wins, so their order decides when two kinds
    // match the same path.
    for (const auto& t : manager.Types())
        if (t->MatchesPath(path))
            return t->NewName();
    return StartPage::tr("Other");
}

} // namespace

StartPage::StartPage(DocumentManager& manager, QWidget* parent) : QWidget(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("StartPage"));
    auto* title = new QLabel(tr("<h2>Quorvane</h2>Open a world file to edit its rooms, mobiles, objects, shops "
                                "and zones, or start a new one."),
                             this);
    title->setWordWrap(true);

    m_new = new QPushButton(tr("&New..."), this);
    m_new->setToolTip(tr("A new area or record file (File > New)"));
    m_open = new QPushButton(tr("&Open..."), this);
    m_open->setToolTip(tr("Open world files (File > Open)"));
    m_example = new QPushButton(tr("Open the &Example World"), this);
    // The lookup happens once, at construction, to set the button's state and tool tip; the click
    // handler looks again.
    const QString example = ExampleWorld();
    m_example->setEnabled(!example.isEmpty());
    m_example->setToolTip(example.isEmpty() ? tr("The example world is not installed")
                                            : QDir::toNativeSeparators(example));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_open);
    buttons->addWidget(m_example);
    buttons->addStretch(1);

    auto* recentLabel = new QLabel(tr("&Recent files:"), this);
    m_recent = new QTreeWidget(this);
    m_recent->setObjectName(QStringLiteral("RecentFiles"));
    // Refresh fills all four columns and keeps the full path in column 0 under Qt::UserRole.
    m_recent->setHeaderLabels({tr("Name"), tr("Kind"), tr("Size"), tr("Folder")});
    m_recent->setRootIsDecorated(false);
    m_recent->setUniformRowHeights(true);
    m_recent->setAllColumnsShowFocus(true);
    // The Folder column takes the leftover width, which is why Refresh sizes only the first three
    // columns.
    m_recent->header()->setStretchLastSection(true);
    // The buddy makes the label's Alt+R mnemonic move focus to the list.
    recentLabel->setBuddy(m_recent);
    // Shown in place of the list when it is empty; Refresh switches between the two.
    m_noRecent = new QLabel(tr("No recent files yet."), this);

    auto* guide = new QLabel(GuideLine(), this);
    guide->setWordWrap(true);
    // Selectable, so the guide's path can be copied.
    guide->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* column = new QVBoxLayout;
    column->addWidget(title);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addSpacing(12);
    column->addWidget(recentLabel);
    column->addWidget(m_recent, 1);
    column->addWidget(m_noRecent);
    column->addSpacing(8);
    column->addWidget(guide);

    // A readable column in the middle of a wide window rather than text stretched edge to edge.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    // Stretches of 1, 6 and 1 give the column about six eighths of the spare width; for example
    // 752 px of room splits roughly 94, 564 and 94.
    outer->addLayout(column, 6);
    outer->addStretch(1);

    connect(m_new, &QPushButton::clicked, this, &StartPage::newRequested);
    connect(m_open, &QPushButton::clicked, this, &StartPage::openRequested);
    // Looking again at click time means a file removed since start-up is not requested; an empty
    // result emits nothing.
    connect(m_example, &QPushButton::clicked, this, [this] {
        const QString path = ExampleWorld();
        if (!path.isEmpty())
            emit openFileRequested(path);
    });
    connect(m_recent, &QTreeWidget::itemActivated, this, &StartPage::OpenItem);
    // The page is the context object, so this connection ends when the page is destroyed.
    connect(&m_manager, &DocumentManager::recentFilesChanged, this, &StartPage::Refresh);
    Refresh();
}

void StartPage::Refresh()
{
    // The list is rebuilt from scratch, and clear() deletes the old items.
    m_recent->clear();
    // The default locale formats the sizes and dates shown below.
    const QLocale locale;
    for (const QString& path : m_manager.RecentFiles()) {
        const QFileInfo info(path);
        // A file that no longer exists still gets a row, but with "missing" as its size and the
        // row disabled.
        const bool present = info.exists();
        auto* item = new QTreeWidgetItem(m_recent);
        item->setText(0, info.fileName());
        item->setText(1, KindOf(m_manager, path));
        // With QLocale's defaults, 1536 bytes is shown as "1.50 KiB".
        item->setText(2, present ? locale.formattedDataSize(info.size()) : tr("missing"));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(3, QDir::toNativeSeparators(info.absolutePath()));
        // OpenItem emits this full path; the visible text is only the file name.
        item->setData(0, Qt::UserRole, path);
        item->setToolTip(0, QDir::toNativeSeparators(path));
        if (present)
            item->setToolTip(2, tr("changed %1").arg(locale.toString(info.lastModified(), QLocale::ShortFormat)));
        else
            item->setDisabled(true);
    }
    // Columns 0 to 2 fit their contents; column 3 stretches.
    for (int c = 0; c < 3; ++c)
        m_recent->resizeColumnToContents(c);
    const bool any = m_recent->topLevelItemCount() > 0;
    m_recent->setVisible(any);
    m_noRecent->setVisible(!any);
    // Starts the keyboard on the first row.
    if (any)
        m_recent->setCurrentItem(m_recent->topLevelItem(0));
}

void StartPage::OpenItem(QTreeWidgetItem* item)
{
    // Nothing is emitted for a null item or for a disabled row, which is a missing file.
    if (item && !item->isDisabled())
        emit openFileRequested(item->data(0, Qt::UserRole).toString());
}

QString StartPage::ExampleWorld()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // Order matters, because the first folder holding the file wins: beside the executable, then
    // ../share relative to it, then each generic data location, then the build-time folder.
    QStringList candidates{appDir + QStringLiteral("/examples/"), appDir + QStringLiteral("/../share/quorvane/examples/")};
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << dir + QStringLiteral("/quorvane/examples/");
#ifdef QUORVANE_EXAMPLES
    // Present only when the build defines QUORVANE_EXAMPLES as a string literal, which is joined
    // with "/" at compile time.
    candidates << QStringLiteral(QUORVANE_EXAMPLES "/");
#endif
    for (const QString& dir : candidates) {
        const QFileInfo info(dir + QLatin1String(ExampleName));
        if (info.isFile())
            return info.canonicalFilePath();
    }
    // Empty when no candidate holds the file.
    return {};
}

QString StartPage::GuideLine()
{
    QString line = tr("The user guide: Help > Contents (F1)");
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("doc/quorvane/guide.md"));
    if (!installed.isEmpty())
        line += tr(", or the file %1").arg(QDir::toNativeSeparators(installed));
    // The full stop ends the line whether or not the file clause was added.
    return line + QLatin1Char('.');
}

} // namespace Quorvane
