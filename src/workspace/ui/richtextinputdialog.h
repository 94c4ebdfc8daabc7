#pragma once

#include <QDialog>

class QTextEdit;

namespace kv {

class SpecialCharacters;

// The rich-text input dialog: a message, a formatted text with its tool bar, and optionally the
// alignment buttons, "Restaurer" for a default text and the macros of the published texts.
class RichTextInputDialog : public QDialog
{
    Q_OBJECT

public:
    enum Macros { NoMacros = 0, AllMacros = 1, QuizMacros = 2 };

    RichTextInputDialog(const QString &message, const QString &title, const QString &text,
                        bool alignment, Macros macros, const QString &defaultText, QWidget *parent);

    // The edited text as RTF; the empty string when the dialog was cancelled.
    static QString ask(QWidget *parent, const QString &message, const QString &title,
                       const QString &text, bool alignment = false, Macros macros = NoMacros,
                       const QString &defaultText = {});

    QString rtf() const;
    QTextEdit *editor() const { return m_editor; }

private:
    void setText(const QString &text);
    void chooseFont();
    void chooseColour();
    void resize(int points);
    void loadFile();
    void showSpecialCharacters();

    QTextEdit *m_editor;
    SpecialCharacters *m_palette = nullptr;
};

} // namespace kv
