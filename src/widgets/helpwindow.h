#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace kv {

class Prompter;

// The help of the suite: its pages in the folder "aide" of the program folder, shown one at a
// time in one window with back and forward buttons. Kavelio and Kavescore show the same help.
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Shows `page`, or tells the user why it cannot: the help is not installed, or the page
    // cannot be shown. Returns whether the page is shown.
    static bool showPage(const QString &programFolder, const QString &page, Prompter &prompter,
                         QWidget *parent);

    static QString helpFolder(const QString &programFolder);

private:
    explicit HelpWindow(QWidget *parent = nullptr);
    QTextBrowser *m_browser;
};

} // namespace kv
