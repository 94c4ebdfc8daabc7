/*
 * Shows messages and yes/no questions as modal message boxes, and passes status texts and captions
 * on as signals. While the messages pointer is set, messages, questions, beeps and links go to
 * that prompter instead; status texts and captions are emitted either way. Box texts first go
 * through messageBoxText, and a question also runs under a KeyGuard that lasts as long as its box
 * is open.
 */
#include "widgets/qtprompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace kv {
namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

QString messageBoxText(const QString &text)
{
    QString shown = text;
    // The pairs go first: "a\r\nb\rc" becomes "a\nb\nc", whereas replacing lone CRs first would
    // turn a CR LF into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return shown;
}

void QtPrompter::message(MessageIcon icon, const QString &title, const QString &text)
{
    if (messages)
        return messages->message(icon, title, text);
    QMessageBox box(boxIcon(icon), title, messageBoxText(text), QMessageBox::Ok,
                    parent ? parent : QApplication::activeWindow());
    box.exec();
}

namespace {

// Swallows the keys that reach a window in its first moments.
class KeyGuard : public QObject
{
public:
    // The clock starts here, not when the window appears, so the guard is built right before
    // exec().
    KeyGuard(QWidget &window, int milliseconds) : m_window(window)
    {
        m_shown.start();
        m_milliseconds = milliseconds;
        QApplication::instance()->installEventFilter(this);
    }
    ~KeyGuard() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                         event->type() == QEvent::ShortcutOverride;
        const auto *widget = qobject_cast<QWidget *>(watched);
        // With 500, a key at 200 ms is swallowed and one at 600 ms passes. A value of 0 switches
        // the guard off, and the test also keeps out -1, which hasExpired() takes as no expiry at
        // all.
        return key && widget && widget->window() == &m_window && m_milliseconds > 0 &&
               !m_shown.hasExpired(m_milliseconds);
    }

private:
    QWidget &m_window;
    QElapsedTimer m_shown;
    int m_milliseconds = 0;
};

} // namespace

bool QtPrompter::askYesNo(MessageIcon icon, const QString &title, const QString &text)
{
    if (messages)
        return messages->askYesNo(icon, title, text);
    QMessageBox box(boxIcon(icon), title, messageBoxText(text), QMessageBox::Yes | QMessageBox::No,
                    parent ? parent : QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
    box.setDefaultButton(QMessageBox::No); // the careful answer is the one Enter gives
    // A question may come up while the user is typing (an exam ended by its countdown): the keys
    // already on their way are not taken for an answer.
    KeyGuard guard(box, keyGuardMilliseconds);
    // Escape gives No, the one button with the No role, so only a Yes returns true.
    return box.exec() == QMessageBox::Yes;
}

void QtPrompter::beep()
{
    if (messages)
        return messages->beep();
    QApplication::beep();
}

void QtPrompter::showStatus(const QString &text)
{
    emit statusShown(text);
}

void QtPrompter::setCaption(const QString &text)
{
    emit captionChanged(text);
}

void QtPrompter::openUrl(const QString &url)
{
    if (messages)
        return messages->openUrl(url);
    QDesktopServices::openUrl(QUrl(url));
}

} // namespace kv
