#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace kv {

class MediaPlayer;
class Questionnaire;

// A cell as an exam shows it: rich or plain text, a picture (a click shows it at full size),
// play and stop buttons for a sound or music, or a video area with its play, stop and
// full-screen buttons. A media file that cannot be read leaves the area empty.
class CellView : public QWidget
{
    Q_OBJECT

public:
    CellView(const Questionnaire &q, MediaPlayer &player, QWidget *parent = nullptr);

    // Shows `cell`; sounds, music and video start at once when `play` is set.
    void setCell(const QString &cell, bool play);
    // Where the file of a media reference is: by default in the questionnaire's folders; the
    // standalone player copies it out of its program.
    void setMediaPath(std::function<QString(int index)> mediaPath)
    {
        m_mediaPath = std::move(mediaPath);
    }
    // Text shows `scale` times its size (and its box grows alike): a window made larger shows
    // the questions larger.
    void setTextScale(qreal scale);

    // Whether Tab stops on the text to read it (a question); an answer's text is read as the
    // name of the box that ticks it instead. Pictures and media buttons always take the focus.
    void setTextReadByKeyboard(bool read) { m_textReadByKeyboard = read; }
    // What a screen reader says of the cell shown: its text, or the kind and title of its
    // media ("Image : Drapeau de la France").
    QString spokenText() const { return m_spoken; }
    // The parts of the cell that Tab stops on, in order.
    QList<QWidget *> focusStops() const;
    // Whether a picture or a sound is named with its title. A question whose title tells its
    // answer (a flag whose file is "italie.png") names it by its kind alone, or a screen reader
    // would say the answer.
    void setTitleSaid(bool said) { m_titleSaid = said; }

private:
    void clear();
    void showText(const QString &cell);

    const Questionnaire &m_q;
    MediaPlayer &m_player;
    std::unique_ptr<QWidget> m_content; // a child, deleted when the cell changes
    QString m_text;                     // the cell shown, when it is text
    QString m_spoken;
    bool m_textReadByKeyboard = true;
    bool m_titleSaid = true;
    qreal m_scale = 1.0;
    std::function<QString(int index)> m_mediaPath;
};

} // namespace kv
