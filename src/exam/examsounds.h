#pragma once

#include "media/mediaplayer.h"

#include <functional>

namespace kv {

class Questionnaire;

// Which built-in sound an exam plays, and when, for Kavelio's exam and the standalone player.
// Every effect follows the questionnaire's sound switch at the moment it plays.
class ExamSounds
{
public:
    ExamSounds(MediaPlayer &player, const Questionnaire &q) : m_player(player), m_q(q) {}

    // The standalone player plays the files of its package instead of the built-in sounds; an
    // empty path plays nothing.
    void setSoundFiles(std::function<QString(BuiltInSound)> soundFile)
    {
        m_soundFile = std::move(soundFile);
    }

    void examOpened() { effect(BuiltInSound::ExamOpened); }
    // In training mode only: the right-answer sound, or the wrong-answer one.
    void answered(bool right)
    {
        effect(right ? BuiltInSound::RightAnswer : BuiltInSound::WrongAnswer);
    }
    void timeUp() { effect(BuiltInSound::TimeUp); }
    void examEnded() { effect(BuiltInSound::EndOfExam); }
    // A new question or page: whatever the last one played stops, music and video included.
    void stopAll() { m_player.stopAll(); }
    // The wrong-answer window closed: its sound stops, a question's music goes on.
    void feedbackClosed() { m_player.stopSound(); }

private:
    void effect(BuiltInSound sound);

    MediaPlayer &m_player;
    const Questionnaire &m_q;
    std::function<QString(BuiltInSound)> m_soundFile;
};

} // namespace kv
