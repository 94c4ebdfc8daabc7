#pragma once

#include "platform/prompter.h"

#include <QObject>

class QWidget;

namespace kv {

// Messages and questions as message boxes over the active window; status texts and captions go
// to whoever listens (the main window, once it exists). Tests route the messages elsewhere.
class QtPrompter : public QObject, public Prompter
{
    Q_OBJECT

public:
    QWidget *parent = nullptr;
    Prompter *messages = nullptr; // when set, messages, questions and beeps go there
    // How long a question ignores keys after it appears, so that keys typed for the window below
    // (an exam ended by its countdown) answer nothing.
    int keyGuardMilliseconds = 500;

    void message(MessageIcon icon, const QString &title, const QString &text) override;
    bool askYesNo(MessageIcon icon, const QString &title, const QString &text) override;
    void beep() override;
    void showStatus(const QString &text) override;
    void setCaption(const QString &text) override;
    void openUrl(const QString &url) override;

signals:
    void statusShown(const QString &text);
    void captionChanged(const QString &text);
};

// Message-box text: the suite's CR LF and lone CR line breaks as Qt's line breaks.
QString messageBoxText(const QString &text);

} // namespace kv
