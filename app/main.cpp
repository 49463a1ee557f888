#include <QApplication>
#include <QIcon>

#include "CQuorvane.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowind"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));

    QStringList files = QApplication::arguments();
    files.removeFirst();

    Quorvane::CQuorvane theApp;
    if (!theApp.InitInstance(files))
        return 1;
    return QApplication::exec();
}
