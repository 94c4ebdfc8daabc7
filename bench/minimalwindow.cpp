// The start-up benchmark's baseline: a minimal Qt Widgets program of our own, a main window
// with a menu bar, a tool bar, a table and a status bar, that says when it is first painted.
#include "widgets/firstpaintreport.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Fichier"))->addAction(QStringLiteral("&Quitter"));
    window.addToolBar(QStringLiteral("Outils"))->addAction(QStringLiteral("Nouveau"));
    window.setCentralWidget(new QTableWidget(499, 2, &window));
    window.statusBar()->showMessage(QStringLiteral("Prêt"));
    window.resize(1000, 700);
    kv::reportFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
