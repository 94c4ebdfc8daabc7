#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kv {

enum class MessageIcon { Information, Warning, Error, Question };

// What the logic of the suite tells or asks the user. Logic never opens a dialog itself: the
// programs implement this with message boxes and the status bar, kavelio-cli with standard error,
// and tests with RecordingPrompter.
class Prompter
{
public:
    virtual ~Prompter() = default;

    virtual void message(MessageIcon icon, const QString &title, const QString &text) = 0;
    // A Yes/No question; true for Yes.
    [[nodiscard]] virtual bool askYesNo(MessageIcon icon, const QString &title,
                                        const QString &text) = 0;
    virtual void beep() = 0;
    // The text of the first status-bar panel.
    virtual void showStatus(const QString &text) = 0;
    // The main window's caption.
    virtual void setCaption(const QString &text) = 0;
    // The shell's "open" action on a web address.
    virtual void openUrl(const QString &url) = 0;
};

// Shows nothing and answers No.
class SilentPrompter : public Prompter
{
public:
    void message(MessageIcon, const QString &, const QString &) override {}
    [[nodiscard]] bool askYesNo(MessageIcon, const QString &, const QString &) override
    {
        return false;
    }
    void beep() override {}
    void showStatus(const QString &) override {}
    void setCaption(const QString &) override {}
    void openUrl(const QString &) override {}
};

// Forwards to another prompter, running `before` first whenever it shows a message or asks: a
// progress window closes, so that it never stands above the message and takes its keys.
class PrompterWithPrelude : public Prompter
{
public:
    PrompterWithPrelude(Prompter &next, std::function<void()> before)
        : m_next(next), m_before(std::move(before))
    {
    }

    void message(MessageIcon icon, const QString &title, const QString &text) override
    {
        m_before();
        m_next.message(icon, title, text);
    }
    bool askYesNo(MessageIcon icon, const QString &title, const QString &text) override
    {
        m_before();
        return m_next.askYesNo(icon, title, text);
    }
    void beep() override { m_next.beep(); }
    void showStatus(const QString &text) override { m_next.showStatus(text); }
    void setCaption(const QString &text) override { m_next.setCaption(text); }
    void openUrl(const QString &url) override { m_next.openUrl(url); }

private:
    Prompter &m_next;
    std::function<void()> m_before;
};

// Records everything and answers questions from a script (No once the script is used up).
class RecordingPrompter : public Prompter
{
public:
    struct Message
    {
        MessageIcon icon;
        QString title;
        QString text;
        bool question = false;
    };

    QList<Message> messages;
    QStringList statusTexts;
    QStringList captions;
    QStringList openedUrls;
    int beeps = 0;
    QList<bool> answers; // taken from the front

    void message(MessageIcon icon, const QString &title, const QString &text) override;
    [[nodiscard]] bool askYesNo(MessageIcon icon, const QString &title,
                                const QString &text) override;
    void beep() override { ++beeps; }
    void showStatus(const QString &text) override { statusTexts.append(text); }
    void setCaption(const QString &text) override { captions.append(text); }
    void openUrl(const QString &url) override { openedUrls.append(url); }

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
};

// Writes messages and questions to standard error and answers No: the command-line tool's way.
class ConsolePrompter : public Prompter
{
public:
    void message(MessageIcon icon, const QString &title, const QString &text) override;
    [[nodiscard]] bool askYesNo(MessageIcon icon, const QString &title,
                                const QString &text) override;
    void beep() override {}
    void showStatus(const QString &) override {}
    void setCaption(const QString &) override {}
    void openUrl(const QString &) override {}
};

} // namespace kv
