#include "widgets/cellview.h"

#include "core/paths.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/cellfont.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <functional>

namespace kv {
namespace {

// A picture that opens at full size when clicked.
class PictureLabel : public QLabel
{
public:
    // `file` finds the picture again when it is clicked: a player may have let it go meanwhile.
    PictureLabel(std::function<QString()> file, const QString &title, QWidget *parent)
        : QLabel(parent), m_file(std::move(file))
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Cliquez pour agrandir l'image"));
        // A pupil who cannot see the picture hears its title; one without a mouse opens it
        // with Enter or Space.
        setAccessibleName(title.isEmpty() ? QStringLiteral("Image")
                                          : QStringLiteral("Image : ") + title);
        setAccessibleDescription(QStringLiteral("Entrée ou Espace pour agrandir l'image"));
        setFocusPolicy(Qt::StrongFocus);
        setStyleSheet(QStringLiteral("QLabel:focus { border: 2px solid palette(highlight); }"));
    }

protected:
    ~PictureLabel() override
    {
        // The large view goes with its question.
        if (m_preview)
            m_preview->close();
    }

protected:
    void mousePressEvent(QMouseEvent *) override { enlarge(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            enlarge();
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    void enlarge()
    {
        const QImage image(m_file());
        if (image.isNull())
            return;
        // A window of the exam's own: Escape closes it, and it goes with the exam.
        if (m_preview)
            m_preview->close();
        auto *preview = new QDialog(window());
        m_preview = preview;
        preview->setWindowTitle(QStringLiteral("Aperçu de l'image"));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        auto *picture = new QLabel(preview);
        picture->setPixmap(QPixmap::fromImage(image));
        picture->setAccessibleName(accessibleName());
        picture->setFocusPolicy(Qt::StrongFocus);
        auto *scroll = new QScrollArea(preview);
        scroll->setWidget(picture);
        scroll->setAlignment(Qt::AlignCenter);
        scroll->setFocusPolicy(Qt::NoFocus);
        auto *layout = new QVBoxLayout(preview);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        const QSize room = screen() ? screen()->availableSize() * 0.9 : QSize(800, 600);
        preview->resize(image.size().boundedTo(room) + QSize(4, 4));
        preview->show();
        picture->setFocus();
    }

    std::function<QString()> m_file;
    QPointer<QDialog> m_preview;
};

// Every widget can tell whether it fills the screen; a video screen can also be told to.
bool isVideoScreen(const QObject *widget)
{
    const QMetaObject *meta = widget->metaObject();
    const int index = meta->indexOfProperty("fullScreen");
    return index >= 0 && meta->property(index).isWritable();
}

// Escape or a double click brings a full-screen video back into its box: the video widget
// itself leaves full screen only on the "back" key that some devices have.
class LeaveFullScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        if ((escape || event->type() == QEvent::MouseButtonDblClick) &&
            watched->property("fullScreen").toBool()) {
            watched->setProperty("fullScreen", false);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The player shows a playing video in a screen widget, the area's child; that screen fills the
// display when asked through its "fullScreen" property and comes back into the area with Escape.
// A video not playing yet starts first.
void showVideoFullScreen(QWidget *area, const std::function<void()> &begin)
{
    const auto playingScreen = [area]() -> QWidget * {
        const auto screens = area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *screen : screens)
            if (screen->isVisible() && isVideoScreen(screen))
                return screen;
        return nullptr;
    };
    QWidget *screen = playingScreen();
    if (!screen) {
        begin();
        screen = playingScreen();
    }
    if (!screen)
        return;
    if (!screen->findChild<LeaveFullScreen *>())
        screen->installEventFilter(new LeaveFullScreen(screen));
    screen->setProperty("fullScreen", true);
    screen->setFocus();
}

// Every size of the document, its default and those its text states, times `factor`.
void scaleFonts(QTextDocument &document, qreal factor)
{
    QFont base = document.defaultFont();
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * factor);
    document.setDefaultFont(base);
    struct Sized
    {
        int position;
        int length;
        qreal points;
    };
    std::vector<Sized> sized;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().hasProperty(QTextFormat::FontPointSize))
                sized.push_back({fragment.position(), fragment.length(),
                                 fragment.charFormat().fontPointSize()});
        }
    for (const Sized &part : sized) {
        QTextCursor cursor(&document);
        cursor.setPosition(part.position);
        cursor.setPosition(part.position + part.length, QTextCursor::KeepAnchor);
        QTextCharFormat larger;
        larger.setFontPointSize(part.points * factor);
        cursor.mergeCharFormat(larger);
    }
}

} // namespace

CellView::CellView(const Questionnaire &q, MediaPlayer &player, QWidget *parent)
    : QWidget(parent), m_q(q), m_player(player)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void CellView::clear()
{
    m_content.reset();
    m_text.clear();
    m_spoken.clear();
}

QList<QWidget *> CellView::focusStops() const
{
    QList<QWidget *> stops;
    if (!m_content)
        return stops;
    QList<QWidget *> candidates{m_content.get()};
    candidates += m_content->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(candidates))
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.append(widget);
    return stops;
}

void CellView::setTextScale(qreal scale)
{
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    if (!m_text.isEmpty()) {
        const QString text = m_text;
        clear();
        showText(text);
    }
}

void CellView::showText(const QString &cell)
{
    auto *browser = new QTextBrowser(this);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Plain text shows in the questionnaire's font, as the editor shows it.
    browser->document()->setDefaultFont(cellFont(m_q.settings));
    // No question is that long: a hostile cell would keep the text layout busy for
    // minutes, so what is shown of it is bounded.
    constexpr qsizetype kLongestShown = 20000;
    const QString longText = cell.size() > kLongestShown ? plainText(cell) : QString();
    if (longText.size() > kLongestShown)
        QTextCursor(browser->document())
            .insertText(longText.left(kLongestShown) + QChar(0x2026),
                        cellInsertionFormat(m_q.settings));
    else if (rtf::isRichText(cell))
        rtf::loadRtf(*browser->document(), cell);
    else
        QTextCursor(browser->document()).insertText(cell, cellInsertionFormat(m_q.settings));
    if (m_scale != 1.0)
        scaleFonts(*browser->document(), m_scale);
    browser->setMaximumHeight(qRound(120 * m_scale));
    if (!m_textReadByKeyboard)
        browser->setFocusPolicy(Qt::NoFocus);
    // A question is named by its text, which a screen reader then says on reaching it.
    if (!accessibleName().isEmpty())
        browser->setAccessibleName(accessibleName() + QStringLiteral(" : ") +
                                   plainText(cell).simplified().left(300));
    m_text = cell;
    m_spoken = plainText(cell).simplified();
    m_content.reset(browser);
    layout()->addWidget(browser);
    browser->show();
}

void CellView::setCell(const QString &cell, bool play)
{
    clear();
    if (isMediaReference(cell)) {
        const int index = mediaReferenceIndex(cell);
        if (index < 1 || index > m_q.lastResource)
            return;
        const MediaResource &resource = m_q.resources[index];
        const auto find = [this, index] {
            return m_mediaPath ? m_mediaPath(index)
                               : paths::resolveCaseInsensitive(m_q.resourcePath(index));
        };
        const QString file = find();
        const QString title = !m_titleSaid                     ? QString()
                              : resource.displayName.isEmpty() ? resource.fileName
                                                               : resource.displayName;
        static const char16_t *const kinds[] = {u"Image", u"Son", u"Musique", u"Vidéo"};
        m_spoken = QString::fromUtf16(kinds[int(resource.kind) & 3]) +
                   (title.isEmpty() ? QString() : QStringLiteral(" : ") + title);
        if (resource.kind == MediaKind::Image) {
            auto *picture = new PictureLabel(find, title, this);
            QImageReader reader(file);
            const QSize box(113, 89); // 1695 × 1335 twips
            const QSize full = reader.size();
            // The picture fills its box, never beyond its own size.
            if (full.isValid() && (full.width() > box.width() || full.height() > box.height()))
                reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            if (!image.isNull()) {
                picture->setPixmap(QPixmap::fromImage(image));
            } else {
                // A picture that is not there shows its title, so that the question can still be
                // understood, and the pupil sees that something is missing.
                picture->setText(QStringLiteral("[%1]").arg(
                    resource.displayName.isEmpty() ? resource.fileName : resource.displayName));
                picture->setTextFormat(Qt::PlainText);
            }
            m_content.reset(picture);
        } else {
            auto *controls = new QWidget(this);
            auto *row = new QHBoxLayout(controls);
            auto *start = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay),
                                          resource.kind == MediaKind::Video
                                              ? QStringLiteral("Lire la vidéo")
                                              : QStringLiteral("Joue le fichier son"),
                                          controls);
            auto *stop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop),
                                         resource.kind == MediaKind::Video
                                             ? QStringLiteral("Arrête la lecture")
                                             : QStringLiteral("Arrête la lecture du fichier son"),
                                         controls);
            // Each button says which media it plays: a question may show several.
            if (!title.isEmpty()) {
                start->setAccessibleName(start->text() + QStringLiteral(" « ") + title +
                                         QStringLiteral(" »"));
                stop->setAccessibleName(stop->text() + QStringLiteral(" « ") + title +
                                        QStringLiteral(" »"));
            }
            row->addWidget(start);
            row->addWidget(stop);
            QWidget *area = nullptr;
            if (resource.kind == MediaKind::Video) {
                area = new QWidget(this);
                area->setMinimumSize(240, 160);
                area->setAutoFillBackground(true);
                area->setPalette(QPalette(Qt::black));
                auto *box = new QWidget(this);
                auto *column = new QVBoxLayout(box);
                column->addWidget(area);
                column->addWidget(controls);
                controls = box;
            }
            const MediaKind kind = resource.kind;
            const auto begin = [this, kind, file, area] {
                if (kind == MediaKind::Music)
                    m_player.playMusic(file);
                else if (kind == MediaKind::Video)
                    m_player.playVideo(file, area);
                else
                    m_player.playSound(file, false);
            };
            connect(start, &QPushButton::clicked, this, begin);
            connect(stop, &QPushButton::clicked, this, [this] { m_player.stopAll(); });
            if (area) {
                auto *fullScreen =
                    new QPushButton(style()->standardIcon(QStyle::SP_TitleBarMaxButton),
                                    QStringLiteral("Plein écran"), controls);
                fullScreen->setToolTip(
                    QStringLiteral("Montre la vidéo sur tout l'écran (Échap pour revenir)"));
                row->addWidget(fullScreen);
                connect(fullScreen, &QPushButton::clicked, this,
                        [begin, area] { showVideoFullScreen(area, begin); });
            }
            m_content.reset(controls);
            if (play)
                begin();
        }
    } else {
        showText(cell);
        return;
    }
    layout()->addWidget(m_content.get());
    m_content->show(); // added to a window that may be on screen already
}

} // namespace kv
