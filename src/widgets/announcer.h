#pragma once

#include <QLabel>

class QTimer;

namespace kv {

// A short message said to the pupil without moving the focus: the time left, the hangman's
// progress. It shows for a few seconds beside the controls and, being an alert to assistive
// technology, a screen reader speaks it as it appears. Qt 6.4 has no announcement event of its
// own: a notification that appears is what screen readers present (Orca speaks notifications and
// tool tips as they show, not alerts inside a window).
class Announcer : public QLabel
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent = nullptr);

    void announce(const QString &message);
    // Takes back a message that no longer holds (a new question).
    void clear();

private:
    QTimer *m_hide;
};

} // namespace kv
