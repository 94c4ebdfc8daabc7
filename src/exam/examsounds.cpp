/*
 * Plays an effect from the package's file when a lookup is set, otherwise the built-in sound, if
 * effects are on.
 */
#include "exam/examsounds.h"

#include "model/questionnaire.h"

namespace kv {

void ExamSounds::effect(BuiltInSound sound)
{
    if (!m_q.settings.soundEffects)
        return;
    if (!m_soundFile) {
        m_player.playBuiltInSound(sound, false);
        return;
    }
    const QString file = m_soundFile(sound);
    if (!file.isEmpty())
        m_player.playSound(file, false);
}

} // namespace kv
