/*
 * Dresses a QWizard with French captions, an about button and two pictures painted in code. One
 * routine paints the mark for both pictures, scaled to the rectangle it is given. The about button
 * only emits aboutRequested, so what it shows is left to whoever listens.
 */
#include "widgets/wizardframe.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

namespace kv {

namespace {

constexpr QColor kDeepBlue{0x1d, 0x3f, 0x8f};
constexpr QColor kLightBlue{0x8f, 0xb8, 0xe8};

// The suite's mark: a questionnaire sheet with a tick.
void drawMark(QPainter &painter, const QRectF &area)
{
    // Lines, corners and tick are fractions of the rectangle, so the mark keeps its look at both
    // sizes: the outline is 80 / 16 = 5 pixels thick in the watermark and about 2.3 in the header.
    // The pen straddles the edge, so half of that falls outside `area` and the caller must leave a
    // margin.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kDeepBlue, area.width() / 16));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(area, area.width() / 10, area.width() / 10);
    QPen tick(QColor(0x2e, 0x9d, 0x4a), area.width() / 8, Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
    painter.setPen(tick);
    const QPointF points[] = {area.topLeft() + QPointF(area.width() * 0.25, area.height() * 0.55),
                              area.topLeft() + QPointF(area.width() * 0.45, area.height() * 0.75),
                              area.topLeft() + QPointF(area.width() * 0.78, area.height() * 0.3)};
    painter.drawPolyline(points, 3);
}

} // namespace

WizardFrame::WizardFrame(const QString &title, const QString &aboutText, QWidget *parent)
    : QWizard(parent)
{
    setWizardStyle(QWizard::ClassicStyle);
    setWindowTitle(title);
    setPixmap(QWizard::LogoPixmap, headerPicture());
    setPixmap(QWizard::WatermarkPixmap, watermarkPicture());
    setButtonText(QWizard::BackButton, QStringLiteral("< &Précédent"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Suivant >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("Terminer"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Annuler"));
    setButtonText(QWizard::CustomButton1, aboutText);
    setOption(QWizard::HaveCustomButton1);
    // A custom layout shows just the buttons it lists. The stretch after the about button pushes
    // the navigation buttons to the other end of the row.
    setButtonLayout({QWizard::CustomButton1, QWizard::Stretch, QWizard::BackButton,
                     QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton});
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        if (which == QWizard::CustomButton1)
            emit aboutRequested();
    });
}

QPixmap WizardFrame::headerPicture()
{
    QPixmap picture(49, 49);
    // A new pixmap's content is undefined, so it is cleared before the mark is painted on part of
    // it. The watermark needs no such step, as its gradient covers the whole picture.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawMark(painter, QRectF(6, 4, 37, 41));
    return picture;
}

QPixmap WizardFrame::watermarkPicture()
{
    QPixmap picture(164, 314);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, kDeepBlue);
    sky.setColorAt(1, kLightBlue);
    painter.fillRect(picture.rect(), sky);
    drawMark(painter, QRectF(42, 40, 80, 92));
    return picture;
}

} // namespace kv
