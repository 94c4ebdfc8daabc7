#include "widgets/qtprompter.h"

#include <QApplication>
#include <QDesktopServices>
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

bool QtPrompter::askYesNo(MessageIcon icon, const QString &title, const QString &text)
{
    if (messages)
        return messages->askYesNo(icon, title, text);
    QMessageBox box(boxIcon(icon), title, messageBoxText(text), QMessageBox::Yes | QMessageBox::No,
                    parent ? parent : QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
    box.setDefaultButton(QMessageBox::No); // the careful answer is the one Enter gives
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
