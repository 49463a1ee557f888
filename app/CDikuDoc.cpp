/*
 * Loads, reloads and saves the one record file of a record-kind document, turning a failed read
 * into an error text and a read's diagnostics into the document's reading problems. Reloading
 * empties the file before loading again, because a load adds to whatever the file already holds.
 */
#include "CDikuDoc.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "Diku/Diagnostics.h"

namespace Quorvane {

namespace {

QString SystemReason(int err)
{
    return err ? QString::fromLocal8Bit(std::strerror(err)) : QStringLiteral("unknown error");
}

} // namespace

bool CDikuDocBase::LoadFile(Diku::DikuFileBase& file, const QString& path)
{
    Diku::DiagnosticCapture capture;
    // errno is cleared so that a value present after a failed Load comes from this read; zero is
    // reported as "unknown error".
    errno = 0;
    if (file.Load(path.toStdString()) != 0) {
        const int err = errno;
        QFileInfo info(path);
        if (!info.exists())
            SetError(tr("The file does not exist."));
        else if (info.isDir())
            SetError(tr("It is a folder, not a file."));
        else
            SetError(tr("The file could not be read: %1.").arg(SystemReason(err)));
        return false;
    }
    QString problems = QString::fromLatin1(capture.Text().c_str());
    std::vector<Diku::Finding> findings = capture.Findings();
    // A file that reads without error but holds nothing of its kind gets a leading line and
    // finding, so that problem is listed before any other.
    if (file.ForeignContent()) {
        const QString foreign = tr("%1 holds no %2 records").arg(QFileInfo(path).fileName(), file.KindName());
        problems.prepend(foreign + QLatin1Char('\n'));
        findings.insert(findings.begin(), ForeignFinding(path, foreign));
    }
    SetReadingProblems(problems, std::move(findings));
    return true;
}

bool CDikuDocBase::ReloadDocument(const QString& path)
{
    File().RemoveAll();
    return LoadFile(File(), path);
}

bool CDikuDocBase::HoldsForeignContent() const
{
    return const_cast<CDikuDocBase*>(this)->File().ForeignContent();
}

bool CDikuDocBase::SaveFile(Diku::DikuFileBase& file, const QString& path)
{
    const Diku::SaveResult saved = file.Save(path.toStdString());
    if (!saved.ok) {
        SetSaveError(path, saved.message);
        return false;
    }
    // Only a successful save clears the modified flag; after a failure it stays set and the error
    // names the path.
    SetModifiedFlag(false);
    return true;
}

} // namespace Quorvane
