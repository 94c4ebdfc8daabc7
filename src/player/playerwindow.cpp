#include "player/playerwindow.h"

#include "player/playertexts.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kv {

namespace {

// Package colours are red + 256 × green + 65536 × blue.
QColor packageColour(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

PlayerWindow::PlayerWindow(const package::Contents &contents, QWidget *parent)
    : QWidget(parent), m_contents(contents)
{
    setWindowTitle(QStringLiteral("Examen"));
    QPalette screen = palette();
    screen.setColor(QPalette::Window, packageColour(contents.header.numbers[52]));
    setPalette(screen);
    setAutoFillBackground(true);

    auto *next = new QPushButton(QStringLiteral("&Suivant >"), this);
    next->setDefault(true);
    auto *help = new QPushButton(QStringLiteral("&Aide"), this);
    auto *about = new QPushButton(QStringLiteral("À &propos..."), this);
    auto *quit = new QPushButton(QStringLiteral("&Quitter"), this);
    // The exam, the help box and the about box come with the player's exam pages.
    for (QPushButton *notYet : {next, help, about})
        notYet->setEnabled(false);
    help->setVisible(contents.header.numbers[23] == 0);
    quit->setVisible(contents.header.numbers[17] == 0);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {next, help, about, quit})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleArea());
    layout->addWidget(welcomePage(), 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

QWidget *PlayerWindow::titleArea()
{
    auto *title = new QLabel(m_contents.header.texts[package::Title], this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumHeight(62);
    title->setAutoFillBackground(true);
    QPalette colours = title->palette();
    colours.setColor(QPalette::Window, packageColour(m_contents.header.numbers[51]));
    colours.setColor(QPalette::WindowText, packageColour(m_contents.header.numbers[54]));
    title->setPalette(colours);
    return title;
}

QWidget *PlayerWindow::welcomePage()
{
    auto *page = new QTextBrowser(this);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Base, packageColour(m_contents.header.numbers[53]));
    page->setPalette(colours);
    const bool custom = m_contents.header.numbers[42] != 0;
    player::MacroValues values;
    values.questionnaireName = m_contents.header.texts[package::Title];
    values.pupilName = QStringLiteral("Anonyme");
    const QString text = player::expandMacros(
        custom ? m_contents.header.texts[43] : player::builtInWelcomeText(), values);
    if (rtf::isRichText(text)) {
        rtf::loadRtf(*page->document(), text);
    } else {
        page->setFont(QFont(QStringLiteral("Arial"), 11));
        page->setPlainText(text);
    }
    return page;
}

} // namespace kv
