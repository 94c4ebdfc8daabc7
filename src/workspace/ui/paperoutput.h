#pragma once

#include <QString>

class QWidget;

namespace kv {

class Prompter;

// Where a printed questionnaire goes: the system's printer with its own dialog, and the print
// preview. Tests give their own, which keeps the documents.
class PaperOutput
{
public:
    virtual ~PaperOutput() = default;
    // Prints the HTML document `html` named `documentName`; false when the user cancelled or the
    // printing failed (which is told through `prompter`).
    virtual bool print(const QString &html, const QString &documentName, QWidget *parent,
                       Prompter &prompter);
    // Shows the document in the print preview until the user closes it.
    virtual void preview(const QString &html, QWidget *parent);
};

} // namespace kv
