/*
 * Connects the document framework to an area file that the document owns. Opening loads the file
 * while a diagnostic capture is active, then hands the collected problem text and findings to the
 * document; an area with no area sections gets an extra finding at the front. Reloading empties
 * the area first, and saving clears the modified flag only when the save succeeds.
 */
#include "CAreaDoc.h"

#include <QFileInfo>

#include "Diku/Diagnostics.h"

namespace Quorvane {

CAreaDoc::CAreaDoc() : m_area(std::make_unique<Diku::AreFile>()) {}

// The area goes before the views' document does: they stop watching it on its Destroyed.
CAreaDoc::~CAreaDoc() = default;

bool CAreaDoc::OnOpenDocument(const QString& path)
{
    // Collects whatever diagnostics Load reports while this object is alive.
    Diku::DiagnosticCapture capture;
    // Any nonzero result from Load counts as failure; no reading problems are recorded in that
    // case.
    if (m_area->Load(path.toStdString()) != 0) {
        SetError(tr("Cannot open %1.").arg(QFileInfo(path).fileName()));
        return false;
    }
    QString problems = QString::fromStdString(capture.Text());
    std::vector<Diku::Finding> findings = capture.Findings();
    // The foreign-content note goes first in both the text and the findings, so they stay in the
    // same order.
    if (m_area->ForeignContent()) {
        const QString foreign = tr("%1 holds no area sections").arg(QFileInfo(path).fileName());
        problems.prepend(foreign + QLatin1Char('\n'));
        findings.insert(findings.begin(), ForeignFinding(path, foreign));
    }
    SetReadingProblems(problems, std::move(findings));
    return true;
}

bool CAreaDoc::ReloadDocument(const QString& path)
{
    // Without emptying the area first, the records read again would pile up on top of the old
    // ones.
    m_area->RemoveAll();
    return OnOpenDocument(path);
}

bool CAreaDoc::OnSaveDocument(const QString& path)
{
    const Diku::SaveResult saved = m_area->Save(path.toStdString());
    if (!saved.ok) {
        SetSaveError(path, saved.message);
        return false;
    }
    // The modified flag is cleared only after a save that reports success.
    SetModifiedFlag(false);
    return true;
}

} // namespace Quorvane
