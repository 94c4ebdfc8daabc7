#pragma once

#include <QFrame>

class QLabel;

namespace kv {

// The tip-of-the-day panel under the grid: a random tip at start-up, "Suivante >>" for the next.
class TipPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TipPanel(QWidget *parent = nullptr);

    int currentTip() const { return m_index; }
    void showTip(int index);

signals:
    void closeRequested();

private:
    QLabel *m_text;
    int m_index = 0;
};

} // namespace kv
