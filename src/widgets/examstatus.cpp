#include "widgets/examstatus.h"

#include "exam/examrun.h"
#include "model/questionnaire.h"
#include "widgets/announcer.h"
#include "widgets/hourglass.h"
#include "widgets/questionpanel.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kv {

ExamStatus::ExamStatus(Questionnaire &q, ExamRun &run, QuestionPanel &panel, QWidget *parent)
    : QWidget(parent), m_q(q), m_speaker(new QToolButton(this)),
      m_special(new QPushButton(QStringLiteral("Caractères spéciau&x..."), this)),
      m_hourglass(new QLabel(this)), m_countdown(new QLabel(this)), m_announcer(new Announcer(this))
{
    m_speaker->setCheckable(true);
    m_speaker->setAutoRaise(true);
    m_speaker->setAccessibleName(QStringLiteral("Effets sonores"));
    showSpeaker();
    connect(m_speaker, &QToolButton::clicked, this, [this] {
        m_q.settings.soundEffects = !m_q.settings.soundEffects;
        showSpeaker();
    });
    // The special characters serve the answer fields (in the hangman, a character is a guess):
    // Alt+X opens them, and Tab reaches them after the answer.
    m_special->setFocusPolicy(Qt::TabFocus);
    m_special->hide();
    connect(m_special, &QPushButton::clicked, &panel, &QuestionPanel::showSpecialCharacters);
    connect(&panel, &QuestionPanel::letterGuessed, &run, &ExamRun::guess);
    m_countdown->setToolTip(QStringLiteral("Temps restant pour répondre"));
    m_countdown->setAccessibleName(m_countdown->toolTip());
    // The hourglass beside the countdown, shown while the time is counted.
    m_hourglass->setPixmap(hourglassPicture(fontMetrics().height()));
    m_hourglass->setToolTip(m_countdown->toolTip());
    m_hourglass->hide();
    m_countdown->hide();
    connect(&run, &ExamRun::countdownChanged, this, [this](const QString &text) {
        m_countdown->setText(text);
        // Without a time limit there is nothing to say: a reader would still read the name.
        m_countdown->setVisible(!text.isEmpty());
        m_hourglass->setVisible(!text.isEmpty());
        announceTime(text);
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_speaker);
    row->addWidget(m_special);
    row->addWidget(m_hourglass);
    row->addWidget(m_countdown);
    row->addWidget(m_announcer);
}

void ExamStatus::announceTime(const QString &text)
{
    bool counting = false;
    const int left = text.section(u' ', 0, 0).toInt(&counting);
    QString said;
    if (!counting) {
        if (!text.isEmpty() && m_fullTime > 0)
            said = text; // "Temps écoulé !"
        m_fullTime = 0;
    } else if (m_fullTime == 0 || left > m_lastLeft) {
        m_fullTime = left; // a new question: it is announced itself, with its time
        m_countdown->setAccessibleDescription(QString());
        // "Temps écoulé !" of the question before is left to be heard.
        if (m_announcer->text().startsWith(QStringLiteral("Il reste")))
            m_announcer->clear();
    } else if ((left == 10 && m_fullTime > 10) || (left == 5 && m_fullTime > 5) ||
               (m_fullTime >= 20 && left == m_fullTime / 2)) {
        said = QStringLiteral("Il reste ") + text + u'.';
    }
    m_lastLeft = counting ? left : 0;
    if (said.isEmpty())
        return;
    m_countdown->setAccessibleDescription(said);
    m_announcer->announce(said);
}

void ExamStatus::showSpeaker()
{
    const bool on = m_q.settings.soundEffects;
    m_speaker->setChecked(on);
    m_speaker->setIcon(
        style()->standardIcon(on ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
    m_speaker->setToolTip(on ? QStringLiteral("Cliquez pour désactiver les sons")
                             : QStringLiteral("Cliquez pour activer les sons"));
    m_speaker->setAccessibleDescription(m_speaker->toolTip());
}

} // namespace kv
