#include "update/ui/closingpages.h"

#include "core/webaddresses.h"
#include "platform/programstarter.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kv {

namespace {

QLabel *bigTitle(const QString &text)
{
    auto *title = new QLabel(text);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    title->setFont(font);
    title->setWordWrap(true);
    return title;
}

QLabel *wrapped(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

EndPage::EndPage(const UpdateSession &session, ProgramStarter &starter, QWidget *parent)
    : QWizardPage(parent), m_session(session)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bigTitle(QStringLiteral("L'assistant est maintenant terminé")));
    m_summary = wrapped(QString());
    layout->addWidget(m_summary);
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

void EndPage::initializePage()
{
    const int found = int(m_session.result.updates.size());
    m_summary->setText(found > 0 && !m_session.programs.isEmpty()
                           ? QStringLiteral("%1 mise(s) à jour détectées.").arg(found)
                           : QStringLiteral("Aucune mise à jour pour le moment n'a été trouvée."));
}

ErrorPage::ErrorPage(const UpdateSession &session, QWidget *parent)
    : QWizardPage(parent), m_session(session)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bigTitle(QStringLiteral("L'assistant n'a pas pu achever la vérification des "
                                              "mises à jour disponibles")));
    m_reason = wrapped(QString());
    m_reason->setTextFormat(Qt::PlainText);
    layout->addWidget(m_reason);
    layout->addWidget(wrapped(QStringLiteral(
        "Vérifiez que votre ordinateur est connecté à Internet (et, s'il passe par un serveur "
        "mandataire, que celui-ci est configuré), puis relancez l'assistant. Si le problème "
        "persiste, réessayez plus tard : le serveur est peut-être momentanément indisponible.")));
    layout->addStretch(1);
}

void ErrorPage::initializePage()
{
    const UpdateCheckResult &result = m_session.result;
    m_reason->setText(result.outcome == UpdateCheckResult::Outcome::WrongHeader
                          ? QStringLiteral("La liste reçue du serveur n'est pas une liste de mises "
                                           "à jour.")
                          : QStringLiteral("Raison : %1.").arg(result.reason));
}

} // namespace kv
