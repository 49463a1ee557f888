/*
 * Runs find and replace over every record of every open document's files and lists the hits in a
 * dock pane. Typing restarts a short timer and the search runs when it ends, with a plain-text
 * matcher or a regular expression as the checkbox chooses. Hits are copied into rows of the hit
 * model, capped at MaxResults, and the pane watches the searched files so that any change to them
 * leads to a fresh search of the whole world. A plain search whose text only narrows the last one
 * searches again within the last hits. Opening a row shows its record in the document's first
 * window and can open the record's editor at the match.
 */
#include "FindPane.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <set>

#include "CDikuDoc.h"
#include "Diku/AreFile.h"
#include "Diku/DikuFile.h"
#include "Diku/RecordPlace.h"
#include "DocumentManager.h"
#include "ModelText.h"
#include "RecordReplace.h"
#include "Asker.h"

namespace Quorvane {

namespace {

// Perl-style expressions through the toolkit's engine, which keeps searching as you type quick on
// large worlds; the replacement may name groups as \1 or $1.
class QtRegexMatcher : public Diku::TextMatcher {
public:
    // Case is the only option; optimize compiles the pattern now instead of at its first match.
    QtRegexMatcher(const QString& pattern, bool matchCase)
        : m_re(pattern, matchCase ? QRegularExpression::NoPatternOption
                                  : QRegularExpression::CaseInsensitiveOption)
    {
        m_re.optimize();
    }
    bool Find(std::string_view text, std::size_t from, std::size_t& pos, std::size_t& len) const override
    {
        // An invalid pattern, the empty one included, finds nothing.
        if (!IsValid() || from > text.size())
            return false;
        // Each Latin-1 byte becomes one character, so the match's offsets in the string are byte
        // offsets in the text.
        const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        const QRegularExpressionMatch m = m_re.match(s, static_cast<qsizetype>(from));
        if (!m.hasMatch())
            return false;
        pos = static_cast<std::size_t>(m.capturedStart());
        len = static_cast<std::size_t>(m.capturedLength());
        return true;
    }
    int ReplaceAll(const std::string& text, const std::string& with, std::string& out) const override
    {
        QString s = FromModel(text);
        int count = 0;
        // Matches are counted in a pass of their own, since replace does not report how many it
        // made.
        auto it = m_re.globalMatch(s);
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        // $1 is the common spelling elsewhere; the engine's own is \1.
        QString replacement = FromModel(with);
        // Only a "$" right before a digit is changed: "$1x" becomes "\1x", while "$a" stays.
        for (qsizetype i = 0; i + 1 < replacement.size(); ++i)
            if (replacement[i] == QLatin1Char('$') && replacement[i + 1].isDigit())
                replacement[i] = QLatin1Char('\\');
        s.replace(m_re, replacement);
        out = ToModel(s);
        return count;
    }
    // An empty pattern counts as invalid, so regex mode with an empty box finds nothing and
    // reports no error.
    bool IsValid() const override { return !m_re.pattern().isEmpty() && m_re.isValid(); }
    QString Error() const { return m_re.errorString(); }

private:
    QRegularExpression m_re;
};

// One result row: its display texts, the file and record it came from, and the match's field
// index, position and length for opening the editor there.
struct HitRow {
    QString file;
    QString kind;
    int number = 0;
    QString field;
    QString text;
    const Diku::DikuFileBase* source = nullptr;
    Diku::DikuItem* record = nullptr;
    // Where in the record the match is, for the editor to show it.
    int fieldIndex = 0;
    std::size_t position = 0;
    std::size_t length = 0;
};

} // namespace

// The result rows keep their texts: a record may change or go before the next search, and a row
// never reaches into it to paint itself.
class FindHitsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    enum Column { FileColumn, KindColumn, NumberColumn, FieldColumn, TextColumn, ColumnCount };

    // A full reset each time: rows are never updated in place.
    void SetRows(std::vector<HitRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const HitRow* Row(int row) const
    {
        return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const HitRow* r = Row(index.row());
        // Tooltips repeat the cell text, so a long excerpt can be read whole.
        if (!r || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        switch (index.column()) {
        case FileColumn: return r->file;
        case KindColumn: return r->kind;
        case NumberColumn: return r->number;
        case FieldColumn: return r->field;
        default: return r->text;
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const titles[ColumnCount] = {"File", "Kind", "Number", "Field", "Text"};
        return QString::fromLatin1(titles[section]);
    }

private:
    std::vector<HitRow> m_rows;
};

FindPane::FindPane(DocumentManager& manager, QWidget* parent)
    : QDockWidget(tr("Find"), parent), m_manager(manager), m_find(new QLineEdit), m_replace(new QLineEdit),
      m_regex(new QCheckBox(tr("Regular e&xpression"))), m_case(new QCheckBox(tr("Match &case"))),
      m_replaceAll(new QPushButton(tr("Replace &All"))), m_status(new QLabel), m_results(new QTreeView),
      m_model(new FindHitsModel(this))
{
    setObjectName(QStringLiteral("FindPane"));
    m_find->setObjectName(QStringLiteral("FindText"));
    m_replace->setObjectName(QStringLiteral("ReplaceText"));
    m_find->setPlaceholderText(tr("A number or a word of a name, description, keyword or message"));
    m_replace->setPlaceholderText(tr("Replace with"));
    m_find->setClearButtonEnabled(true);

    m_results->setModel(m_model);
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setAllColumnsShowFocus(true);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->header()->setStretchLastSection(true);
    // The last column, the match text, stretches; the others start at fixed widths.
    for (const auto& [column, width] : {std::pair{0, 160}, {1, 60}, {2, 70}, {3, 130}})
        m_results->header()->resizeSection(column, width);

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 4, 4, 4);
    auto* findLabel = new QLabel(tr("F&ind:"));
    findLabel->setBuddy(m_find);
    auto* replaceLabel = new QLabel(tr("Re&place:"));
    replaceLabel->setBuddy(m_replace);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(m_regex, 0, 2);
    grid->addWidget(m_case, 0, 3);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    grid->addWidget(m_replaceAll, 1, 2);
    grid->addWidget(m_status, 1, 3);
    grid->addWidget(m_results, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    setWidget(body);

    // Typing waits for 120 ms of quiet before searching; the checkboxes and Enter search at once.
    m_timer.setSingleShot(true);
    m_timer.setInterval(120);
    connect(&m_timer, &QTimer::timeout, this, &FindPane::RunSearch);
    connect(m_find, &QLineEdit::textChanged, this, &FindPane::ScheduleSearch);
    // Enter searches without waiting and opens the first hit, without its editor.
    connect(m_find, &QLineEdit::returnPressed, this, [this] {
        RunSearch();
        if (ResultCount() > 0)
            OpenResult(0, false);
    });
    connect(m_regex, &QCheckBox::toggled, this, &FindPane::RunSearch);
    connect(m_case, &QCheckBox::toggled, this, &FindPane::RunSearch);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindPane::ReplaceAll);
    // Activating a row only shows the record; double-clicking also opens its editor.
    connect(m_results, &QTreeView::activated, this, [this](const QModelIndex& i) { OpenResult(i.row(), false); });
    connect(m_results, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { OpenResult(i.row(), true); });
    // A new document brings records the last hits cannot hold, so the next search starts from the
    // whole world.
    connect(&m_manager, &DocumentManager::documentOpened, this, [this](Document*) {
        m_narrowable = false;
        ScheduleSearch();
    });
    connect(&m_manager, &DocumentManager::documentClosed, this, [this](Document*) {
        // The rows of a closed document must not lead anywhere, even before the next search.
        m_narrowable = false;
        RunSearch();
    });
}

FindPane::~FindPane() = default;

void FindPane::ShowFind()
{
    show();
    raise();
    m_find->setFocus(Qt::ShortcutFocusReason);
    m_find->selectAll();
}

void FindPane::ShowReplace()
{
    show();
    raise();
    m_replace->setFocus(Qt::ShortcutFocusReason);
    m_replace->selectAll();
}

int FindPane::ResultCount() const
{
    return m_model->rowCount();
}

QString FindPane::StatusText() const
{
    return m_status->text();
}

void FindPane::ScheduleSearch()
{
    m_timer.start();
}

// One source per file of each document, in the manager's order; a hit's file is looked up here to
// find its document again.
std::vector<FindPane::Source> FindPane::Sources() const
{
    std::vector<Source> sources;
    for (Document* doc : m_manager.Documents())
        for (Diku::DikuFileBase* f : doc->Files())
            sources.push_back({doc, f});
    return sources;
}

Document* FindPane::DocumentOf(const Diku::DikuFileBase* file) const
{
    for (const Source& s : Sources())
        if (s.file == file)
            return s.document;
    return nullptr;
}

// In regex mode an invalid matcher is still returned; callers check IsValid, and the error text is
// set only for a non-empty pattern.
std::unique_ptr<Diku::TextMatcher> FindPane::MakeMatcher(QString* error) const
{
    const QString text = m_find->text();
    if (m_regex->isChecked()) {
        auto m = std::make_unique<QtRegexMatcher>(text, m_case->isChecked());
        if (!text.isEmpty() && !m->IsValid() && error)
            *error = tr("Bad expression: %1").arg(m->Error());
        return m;
    }
    return std::make_unique<Diku::PlainTextMatcher>(ToModel(text), m_case->isChecked());
}

// Every earlier subscription is dropped first, so the watched set matches the files last searched.
void FindPane::WatchSources(const std::vector<Source>& sources)
{
    for (Diku::MProvider* p : m_watched)
        Unwatch(p);
    m_watched.clear();
    for (const Source& s : sources) {
        Watch(s.file);
        m_watched.push_back(s.file);
    }
}

void FindPane::OnNotify(Diku::MProvider* source, int code, int)
{
    // A destroyed provider leaves the list, so the next WatchSources does not unwatch it.
    if (code == Diku::Destroyed) {
        m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), source), m_watched.end());
        return;
    }
    // Records were added, removed or edited: the list catches up once the change is over, from the
    // whole world again.
    m_narrowable = false;
    if (!m_find->text().isEmpty())
        ScheduleSearch();
}

void FindPane::RunSearch()
{
    m_timer.stop();
    const std::vector<Source> sources = Sources();
    WatchSources(sources);
    QString error;
    std::unique_ptr<Diku::TextMatcher> matcher = MakeMatcher(&error);
    // The needle is kept in the model's text so the next search can compare it through Narrows.
    const std::string needle = ToModel(m_find->text());
    const bool matchCase = m_case->isChecked();
    const bool plain = !m_regex->isChecked();
    std::vector<Diku::SearchHit> hits;
    bool cut = false;
    if (matcher->IsValid()) {
        // Typing on at the end of a word only narrows what was found: the texts found before are
        // searched again instead of the whole world.
        if (plain && m_narrowable && m_lastCase == matchCase && Diku::Narrows(m_lastNeedle, needle, matchCase)) {
            // Example: if "temp" found 40 hits and Narrows accepts "templ", only those 40 hits are
            // searched.
            Diku::SearchWithinHits(m_lastHits, *matcher, hits, MaxResults + 1);
        } else {
            for (const Source& s : sources) {
                // Each search asks for one hit more than MaxResults so an overflow shows, and the
                // loop stops once it does.
                Diku::SearchRecords(*s.file, *matcher, hits, MaxResults + 1);
                if (hits.size() > MaxResults)
                    break;
            }
        }
        cut = hits.size() > MaxResults;
    }
    // Titles are read once per file rather than once per hit.
    std::map<const Diku::DikuFileBase*, QString> titles;
    for (const Source& s : sources)
        titles[s.file] = s.document->Title();
    std::vector<HitRow> rows;
    rows.reserve(std::min(hits.size(), MaxResults));
    for (std::size_t i = 0; i < hits.size() && i < MaxResults; ++i) {
        const Diku::SearchHit& h = hits[i];
        rows.push_back({titles[h.file], QString::fromLatin1(h.file->KindName()), h.record->GetVnum(),
                        QString::fromLatin1(h.fieldName.c_str()), FromModel(h.excerpt), h.file, h.record,
                        h.field, h.position, h.length});
    }
    // A capped result lacks some matches, so no narrower search may start from it; regex searches
    // are never narrowed, and hits are kept only when they may be.
    m_narrowable = plain && matcher->IsValid() && !cut;
    m_lastNeedle = needle;
    m_lastCase = matchCase;
    m_lastHits = m_narrowable ? std::move(hits) : std::vector<Diku::SearchHit>();

    m_model->SetRows(std::move(rows));
    if (!error.isEmpty())
        m_status->setText(error);
    else if (m_find->text().isEmpty())
        m_status->clear();
    else if (cut)
        m_status->setText(tr("First %1 matches").arg(MaxResults));
    else
        m_status->setText(tr("%n match(es)", nullptr, ResultCount()));
    // Replace All is offered only when something was found, though it then replaces every match,
    // not just the rows shown.
    m_replaceAll->setEnabled(ResultCount() > 0);
}

int FindPane::ReplaceAll()
{
    QString error;
    std::unique_ptr<Diku::TextMatcher> matcher = MakeMatcher(&error);
    // An invalid or empty expression replaces nothing and leaves the status line alone.
    if (!matcher->IsValid())
        return 0;
    const std::string with = ToModel(m_replace->text());
    // Every match counts, not only the rows the list could show.
    std::vector<RecordReplacement> replacements;
    int total = 0;
    for (const Source& s : Sources()) {
        for (int i = 0; i < s.file->Count(); ++i) {
            Diku::DikuItem* record = s.file->At(i);
            int count = 0;
            // Only records for which ReplacedCopy returns a copy are collected, with the match
            // count it reports.
            if (auto copy = Diku::ReplacedCopy(*record, *matcher, with, &count)) {
                replacements.push_back({s.document, record, std::move(copy), count});
                total += count;
            }
        }
    }
    std::vector<SkippedReplacement> skipped;
    // Records the replacement would make invalid come back in skipped, and their matches are taken
    // off the total; changed counts the records actually replaced.
    const int changed = ApplyRecordReplacements(replacements, &skipped);
    for (const SkippedReplacement& s : skipped)
        total -= s.matches;
    // Searching again lists the matches that remain, such as those in skipped records.
    RunSearch();
    QString summary = tr("Replaced %n match(es)", nullptr, total) + tr(" in %n record(s)", nullptr, changed);
    if (!skipped.empty()) {
        // The first few reasons; the records left out still show in the results.
        QStringList why;
        // Example: five skipped records give the first three reasons followed by "...".
        for (std::size_t i = 0; i < skipped.size() && i < 3; ++i)
            why << FromModel(skipped[i].record + ": " + skipped[i].problem);
        if (skipped.size() > 3)
            why << QStringLiteral("...");
        summary += tr("; skipped %n record(s) the replacement would make invalid (%1)", nullptr,
                      static_cast<int>(skipped.size()))
                       .arg(why.join(QStringLiteral("; ")));
    }
    m_status->setText(summary);
    return changed;
}

bool FindPane::OpenResult(int row, bool edit)
{
    const HitRow* hit = m_model->Row(row);
    if (!hit)
        return false;
    // The row only names the record; it leads there only while the record is still in its file.
    Document* doc = DocumentOf(hit->source);
    // A record that was deleted, or whose document closed, leaves its row inert: nothing opens and
    // false is returned.
    if (!doc || hit->source->IndexOf(hit->record) < 0)
        return false;
    Diku::DikuItem* record = hit->record;
    const auto frames = doc->Frames();
    // The document's first window is activated; only views inside it show the record, and the
    // editor's parent is that window, or the pane when the document has none.
    QMdiSubWindow* frame = frames.isEmpty() ? nullptr : frames.front();
    if (m_manager.MdiArea() && frame)
        m_manager.MdiArea()->setActiveSubWindow(frame);
    for (DocumentView* v : std::vector<DocumentView*>(doc->Views())) {
        auto* w = dynamic_cast<QWidget*>(v);
        if (w && frame && frame->isAncestorOf(w))
            v->ShowRecord(record);
    }
    if (edit) {
        QWidget* parent = frame ? static_cast<QWidget*>(frame) : static_cast<QWidget*>(this);
        // PlaceOfMatch turns the field index, position and length kept in the row into the place
        // where the editor opens.
        record->Edit(AskerOf(parent), parent, Diku::PlaceOfMatch(*record, hit->fieldIndex, hit->position, hit->length));
    }
    return true;
}

} // namespace Quorvane
