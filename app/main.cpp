/*
 * Starts the editor: answers --version and --help on the console, otherwise sets up the
 * application's names and icon, hands the other arguments to CQuorvane as files to open, and runs
 * the event loop only when that setup succeeds.
 */
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

#include "CQuorvane.h"

int main(int argc, char* argv[])
{
    // Answered before any window system is needed, so that it works from a bare terminal.
    for (int i = 1; i < argc; ++i) {
        // The first of these options found in any position wins, and no file is opened.
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quorvane %s\n", QUORVANE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: quorvane [--version] [file...]\n"
                        "Opens each file (.are .wld .mob .obj .shp .zon) in the world file editor.\n"
                        "Press F1 in the editor for the user guide; see also quorvane(1).\n");
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowind"));
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorvane.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));

    QStringList files = QApplication::arguments();
    // The first argument is the program itself, not a file.
    files.removeFirst();

    Quorvane::CQuorvane theApp;
    if (!theApp.InitInstance(files))
        return 1;
    return QApplication::exec();
}
