#pragma once
// A whole editor (application object and main window) on a settings folder of its own, with every
// question it could ask answered by the test.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "CMainFrame.h"
#include "CQuorvane.h"
#include "DocumentManager.h"
#include "ScriptedAsker.h"

namespace TestShell {

// Points QSettings at a private folder so that tests never see or touch the user's settings.
inline QTemporaryDir& SettingsDir()
{
    static QTemporaryDir dir;
    static bool set = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        return true;
    }();
    (void)set;
    return dir;
}

inline void SetSuperUser(const QVariant& value)
{
    SettingsDir();
    QSettings settings(QStringLiteral("Marrowind"), QStringLiteral("Quorvane"));
    if (value.isValid())
        settings.setValue(QStringLiteral("Settings/SuperUser"), value);
    else
        settings.remove(QStringLiteral("Settings/SuperUser"));
    settings.sync();
}

struct Editor {
    std::unique_ptr<Quorvane::CQuorvane> app;
    // The answers below stand for every question of their kind; TestAsker() logs each.
    ScriptedAsker& asker = TestAsker();
    QStringList errors;
    QStringList asked;  // titles of documents the save prompt was shown for
    QStringList informed;  // messages that needed no answer (the import summary)
    Diku::Asker::Answer answer = Diku::Asker::Answer::No;  // Save (Yes), Discard (No) or Cancel
    QString savePath;
    int saveNameAsked = 0;  // times the save-as path chooser was shown

    Editor()
    {
        SettingsDir();
        asker.Reset();
        asker.answerAll = [this](const Diku::Asker::Question& q) {
            if (q.buttons != Diku::Asker::Buttons::SaveDiscardCancel) {
                QTest::qFail(qPrintable("a question the test did not script: " + QString::fromStdString(q.text)),
                             __FILE__, __LINE__);
                return Diku::Asker::Answer::No;
            }
            // "Save changes to <title>?"
            asked << QString::fromStdString(q.text).mid(16).chopped(1);
            return answer;
        };
        asker.filesAll = [this](Diku::Asker::FileMode mode, const QString&) {
            if (mode != Diku::Asker::FileMode::Save)
                return QStringList();
            ++saveNameAsked;
            return savePath.isEmpty() ? QStringList() : QStringList{savePath};
        };
        asker.itemAll = [](const QString&, const QStringList&) { return -1; };
        app = std::make_unique<Quorvane::CQuorvane>(&asker);
        // Messages: the import summary is information, everything else an error.
        asker.tellAll = [this](Diku::Asker::Severity severity, const QString& text) {
            (severity == Diku::Asker::Severity::Information ? informed : errors) << text;
        };
        app->InitInstance({});
    }

    ~Editor()
    {
        app->Manager().CloseAllDocumentsWithoutAsking();
        app.reset();
        asker.Reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Quorvane::DocumentManager& Manager() { return app->Manager(); }
    Quorvane::CMainFrame* Frame() { return app->MainFrame(); }

    Quorvane::Document* Open(const QString& path) { return Manager().OpenDocumentFile(path); }
    Quorvane::Document* New(int typeId) { return Manager().NewDocument(Manager().TypeById(typeId)); }

    // The first view of a given class in the document's first window.
    template <class V>
    V* ViewOf(Quorvane::Document* doc)
    {
        if (!doc || doc->Frames().isEmpty())
            return nullptr;
        return doc->Frames().front()->findChild<V*>();
    }

    void Activate(Quorvane::Document* doc)
    {
        Frame()->MdiArea()->setActiveSubWindow(doc->Frames().front());
        Frame()->UpdateCommandUI();
    }
};

inline QString Examples(const char* name)
{
    return QStringLiteral(QUORVANE_EXAMPLES "/") + QString::fromLatin1(name);
}

} // namespace TestShell
