#include "Document.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>

namespace Quorvane {

Document::Document() = default;

Document::~Document()
{
    // Views outlive their document only while their window is being torn down; they must not
    // reach back into it afterwards.
    for (DocumentView* v : m_views)
        v->m_document = nullptr;
}

void Document::SetPathName(const QString& path)
{
    m_path = path;
    SetTitle(QFileInfo(path).fileName());
}

void Document::SetTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void Document::SetModifiedFlag(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

QList<QMdiSubWindow*> Document::Frames() const
{
    QList<QMdiSubWindow*> list;
    for (const auto& f : m_frames)
        if (f)
            list.append(f);
    return list;
}

DocumentView::DocumentView(Document* doc) : m_document(doc)
{
    if (doc)
        doc->m_views.push_back(this);
}

DocumentView::~DocumentView()
{
    if (m_document) {
        auto& v = m_document->m_views;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

bool DocumentView::CommandEnabled(int) const
{
    return false;
}

bool DocumentView::RunCommand(int)
{
    return false;
}

DocumentView* DocumentView::Of(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* v = dynamic_cast<DocumentView*>(w))
            return v;
    return nullptr;
}

DocumentType::DocumentType(int resourceId, const QString& docString, DocumentFactory makeDocument,
                           FrameFactory makeFrame, QList<int> editMenu)
    : m_resourceId(resourceId), m_fields(docString.split('\n')), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)), m_editMenu(std::move(editMenu))
{
    while (m_fields.size() < 7)
        m_fields.append(QString());
}

bool DocumentType::MatchesPath(const QString& path) const
{
    const QString ext = FilterExt();
    return !ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive);
}

std::unique_ptr<Document> DocumentType::CreateDocument() const
{
    auto doc = m_makeDocument();
    if (doc)
        doc->m_type = const_cast<DocumentType*>(this);
    return doc;
}

} // namespace Quorvane
