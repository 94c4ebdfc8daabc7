#pragma once

#include "model/questionnaire.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QString>

// A questionnaire as the program starts it: its own work folder, the blank "Examen" theme and a
// prompter that records every message.
struct QuestionnaireFixture
{
    kv::RecordingPrompter prompter;
    kv::Questionnaire q;

    QuestionnaireFixture()
    {
        q.context.prompter = &prompter;
        if (!q.createWorkFolder())
            qFatal("cannot create a work folder");
        q.makeBlank();
    }
    ~QuestionnaireFixture() { q.removeWorkFolder(); }
};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString fixturePath(const QString &relative)
{
    return QStringLiteral(KV_FIXTURES_DIR "/") + relative;
}
