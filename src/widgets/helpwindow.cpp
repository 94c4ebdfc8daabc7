/*
 * Checks that a help page can be read, then shows it in one browser window shared by the calls.
 * showPage() tests the folder first and the page next, and each failure ends in a message through
 * the prompter and false. Only when both pass is the window created or reused, given the page,
 * fitted to the screen if it is not yet visible, and brought to the front.
 */
#include "widgets/helpwindow.h"

#include "core/product.h"
#include "core/webaddresses.h"
#include "platform/prompter.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace kv {

HelpWindow::HelpWindow(QWidget *parent) : QMainWindow(parent), m_browser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Aide de Kavelio"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Web links go to the system's browser, as QTextBrowser does not fetch them itself.
    m_browser->setOpenExternalLinks(true);
    setCentralWidget(m_browser);
    QToolBar *bar = addToolBar(QStringLiteral("Navigation"));
    bar->addAction(QStringLiteral("< &Précédent"), m_browser, &QTextBrowser::backward);
    bar->addAction(QStringLiteral("&Suivant >"), m_browser, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("S&ommaire"), m_browser, &QTextBrowser::home);
    // Escape and Ctrl+W close the help, as in the browsers teachers know.
    auto *close = new QAction(QStringLiteral("&Fermer"), this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    connect(close, &QAction::triggered, this, &QWidget::close);
    // Added to the window as well as to the bar, so that the keys still work when the user hides
    // the toolbar.
    addAction(close);
    bar->addAction(close);
    resize(760, 560);
}

QString HelpWindow::helpFolder(const QString &programFolder)
{
    // The closing slash is needed: showPage() appends the page name to it directly.
    return programFolder + QStringLiteral("/aide/");
}

bool HelpWindow::showPage(const QString &programFolder, const QString &page, Prompter &prompter,
                          QWidget *parent)
{
    const QString folder = helpFolder(programFolder);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isReadable()) {
        prompter.beep();
        prompter.message(MessageIcon::Warning,
                         QStringLiteral("Aide - ") + QString::fromLocal8Bit(std::strerror(ENOENT)),
                         QStringLiteral("L'aide du programme n'est pas installée.\r\n\r\nPour "
                                        "l'installer, relancez le programme d'installation de "
                                        "Kavelio et dans les composants à installer, cochez 'Aide "
                                        "et assistance'"));
        return false;
    }
    const QString file = folder + page;
    if (!QFileInfo(file).isReadable()) {
        prompter.beep();
        prompter.message(
            MessageIcon::Warning, productName(),
            productName() +
                QStringLiteral(" ne peut afficher le sommaire de l'aide.\r\nVérifiez que :\r\r   "
                               "o Le système d'aide HTML de Microsoft est installé. Pour "
                               "l'installer, vous devez le télécharger depuis") +
                QStringLiteral(" le site de Microsoft ") +
                QStringLiteral("https://www.debian.org/distrib/packages") +
                QStringLiteral(" ou depuis le site officiel de ") + productName() + u' ' +
                makerServer() + QStringLiteral("redirprog.php?url=kv_index&") +
                QStringLiteral(".\r\r   o Votre mémoire est peut-être insuffisante. Fermer des "
                               "applications et réessayer."));
        return false;
    }
    // Closing deletes the window, and the QPointer then reads as null, so the next call builds
    // another; a plain pointer would dangle. A window still open keeps the parent of the call that
    // created it.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(parent);
    // The help of the suite is one; it wears the icon of the program that shows it.
    if (parent)
        window->setWindowIcon(parent->window()->windowIcon());
    // The same browser takes each page, so the back button also reaches pages shown by earlier
    // calls.
    window->m_browser->setSource(QUrl::fromLocalFile(file));
    // Whole on the screen, however small it is (a window the user placed stays where it is).
    const QScreen *screen = parent ? parent->screen() : window->screen();
    if (screen && !window->isVisible()) {
        const QRect room = screen->availableGeometry();
        // With 1024 x 600 pixels available, the limit is 922 x 540, and a window of 760 x 560
        // becomes 760 x 540.
        window->resize(window->size().boundedTo(room.size() * 0.9));
        QRect frame = window->frameGeometry();
        frame.moveCenter(parent ? parent->frameGeometry().center() : room.center());
        // Pushes the centred frame back into the free area. With a room of 600 pixels from 0 and a
        // frame 540 high, the top is kept from 0 to 59. The shrinking comes first because qBound()
        // needs an upper bound that is not below the lower one.
        frame.moveTop(qBound(room.top(), frame.top(), room.bottom() - frame.height()));
        frame.moveLeft(qBound(room.left(), frame.left(), room.right() - frame.width()));
        window->move(frame.topLeft());
    }
    window->show();
    // show() alone would leave a window already open behind the others.
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace kv
