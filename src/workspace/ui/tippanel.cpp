/*
 * Shows one tip at a time in a tinted frame, beginning with a random one and then going through
 * the list in order. The constructor and the next button both go through showTip(), which keeps
 * m_index and the label in step, while the close button only emits a signal and leaves the hiding
 * to the listener.
 */
#include "workspace/ui/tippanel.h"

#include "workspace/ui/builtinpictures.h"
#include "workspace/ui/tips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>

namespace kv {

TipPanel::TipPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    // A child widget doesn't paint its Window colour by default, so the tint set below needs this.
    setAutoFillBackground(true);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, QColor(255, 252, 226));
    setPalette(tinted);

    auto *icon = new QLabel(this);
    icon->setPixmap(pictures::tip(32));
    auto *title = new QLabel(QStringLiteral("<b>Astuce du jour</b>"), this);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *next = new QPushButton(QStringLiteral("&Suivante >>"), this);
    auto *close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Masquer l'astuce du jour"));

    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(title);
    textColumn->addWidget(m_text, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 6, 6);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(textColumn, 1);
    layout->addWidget(next, 0, Qt::AlignVCenter);
    layout->addWidget(close, 0, Qt::AlignTop);

    connect(next, &QPushButton::clicked, this, [this] { showTip(m_index + 1); });
    connect(close, &QToolButton::clicked, this, &TipPanel::closeRequested);
    showTip(int(QRandomGenerator::global()->bounded(int(tipsOfTheDay().size()))));
}

void TipPanel::showTip(int index)
{
    const QStringList &tips = tipsOfTheDay();
    // Wraps past the end: with 24 tips, index 24 shows tip 0 again. The index must not be
    // negative, since the remainder would be negative too.
    m_index = index % int(tips.size());
    m_text->setText(tips[m_index]);
}

} // namespace kv
