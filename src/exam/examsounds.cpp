#include "exam/examsounds.h"

#include "model/questionnaire.h"

namespace kv {

void ExamSounds::effect(BuiltInSound sound)
{
    if (m_q.settings.soundEffects)
        m_player.playBuiltInSound(sound, false);
}

} // namespace kv
