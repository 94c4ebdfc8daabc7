/*
 * Lays out an assistant's last page from top to bottom: title, summary, then the site's link. The
 * summary label starts empty and holds the only copy of its text, which the setter replaces and
 * the getter reads back.
 */
#include "widgets/assistantendpage.h"

#include "core/webaddresses.h"
#include "platform/programstarter.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv {

// The label has no parent yet: the caller adds it to a layout, which gives it one. A 10-point
// default font gives a 15-point title.
QLabel *AssistantEndPage::bigTitle(const QString &text)
{
    auto *title = new QLabel(text);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    title->setFont(font);
    title->setWordWrap(true);
    return title;
}

AssistantEndPage::AssistantEndPage(const QString &title, ProgramStarter &starter, QWidget *parent)
    : QWizardPage(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bigTitle(title));
    m_summary = new QLabel;
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    // Takes the spare height, which keeps the link at the bottom however short the summary is.
    layout->addStretch(1);
    const QString site = makerServer();
    auto *link = new QLabel(QStringLiteral("Pour plus d'informations, visitez notre site "
                                           "<a href=\"%1\">%1</a>.")
                                .arg(site.toHtmlEscaped()));
    link->setWordWrap(true);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(link, &QLabel::linkActivated, this,
            [&starter, site] { openWithDesktop(starter, site, [](int) {}); });
    layout->addWidget(link);
}

void AssistantEndPage::setSummary(const QString &text)
{
    m_summary->setText(text);
}

QString AssistantEndPage::summary() const
{
    return m_summary->text();
}

} // namespace kv
