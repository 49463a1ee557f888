#pragma once
// The Find pane: searches every open document as the builder types (plain text or a regular
// expression, with or without case), lists file, kind, number, field and the matching text, leads
// to a record on a double click, and replaces across the matches.

#include <QDockWidget>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "Diku/MProvider.h"
#include "Diku/RecordSearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace Diku {
class DikuFileBase;
}

namespace Quorvane {

class Document;
class DocumentManager;
class FindHitsModel;

class FindPane : public QDockWidget, public Diku::MClient {
    Q_OBJECT
public:
    FindPane(DocumentManager& manager, QWidget* parent = nullptr);
    ~FindPane() override;

    // Find (Ctrl+F) and Replace (Ctrl+H): show the pane and put the caret in the right box.
    void ShowFind();
    void ShowReplace();

    // Searches now (typing searches after a short pause).
    void RunSearch();
    // Replaces every match in every open document; returns the number of records changed.
    int ReplaceAll();
    // Leads to the record of a result row: activates its window, selects it in the views that show
    // it and, when asked, opens its editor. False when the record is gone.
    bool OpenResult(int row, bool edit);

    int ResultCount() const;
    QLineEdit* FindEdit() const { return m_find; }
    QLineEdit* ReplaceEdit() const { return m_replace; }
    QCheckBox* RegexBox() const { return m_regex; }
    QCheckBox* CaseBox() const { return m_case; }
    QTreeView* Results() const { return m_results; }
    QString StatusText() const;

    // More rows than this would not help anyone; the status line says when the list was cut.
    static constexpr std::size_t MaxResults = 5000;

    void OnNotify(Diku::MProvider* source, int code, int hint) override;

private:
    struct Source {
        Document* document;
        Diku::DikuFileBase* file;
    };
    std::vector<Source> Sources() const;
    std::unique_ptr<Diku::TextMatcher> MakeMatcher(QString* error) const;
    Document* DocumentOf(const Diku::DikuFileBase* file) const;
    void ScheduleSearch();
    void WatchSources(const std::vector<Source>& sources);

    DocumentManager& m_manager;
    QLineEdit* m_find;
    QLineEdit* m_replace;
    QCheckBox* m_regex;
    QCheckBox* m_case;
    QPushButton* m_replaceAll;
    QLabel* m_status;
    QTreeView* m_results;
    FindHitsModel* m_model;
    QTimer m_timer;
    std::vector<Diku::MProvider*> m_watched;
    // The last complete plain-text search, which the next keystroke may narrow; any change of the
    // records or of the open documents ends that.
    bool m_narrowable = false;
    bool m_lastCase = false;
    std::string m_lastNeedle;
    std::vector<Diku::SearchHit> m_lastHits;
};

} // namespace Quorvane
