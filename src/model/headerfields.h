#pragma once

#include <QString>
#include <QStringList>

#include <variant>

namespace kv {

class Questionnaire;

// A header field of the questionnaire file, found by its name.
struct HeaderField
{
    enum class Form { Number, Text, StrippedText };
    using Ref = std::variant<quint8 *, qint16 *, qint32 *, double *, QString *>;

    QString name;
    Form form;
    Ref (*ref)(Questionnaire &);
};

// Every header field by the names the file layouts use; nullptr for an unknown name.
const HeaderField *headerField(const QString &name);

// All header fields, in the order of the current layout.
const QList<HeaderField> &headerFields();

// Reads one line into the field with the file's rules.
void readHeaderField(const HeaderField &field, Questionnaire &q, QStringView line);
// The field's line as the writer writes it.
QString headerFieldLine(const HeaderField &field, Questionnaire &q);

} // namespace kv
