// Questionnaire files of every layout: opened; an opened one saved and opened again gives the
// same bytes.
#include "fuzzsupport.h"

#include "model/questionnaire.h"
#include "model/questionnairefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kv::fuzz::startQt();
    // Kept from one input to the next, so the work folder is created once; resetToDefaults before
    // each open clears what the previous one left.
    static kv::Questionnaire q;
    static const bool ready = q.createWorkFolder();
    kv::fuzz::expect(ready);
    const QString path = kv::fuzz::asFile(data, size, QStringLiteral("Fuzz.kvf"));
    q.resetToDefaults();
    const kv::OpenResult result = kv::openQuestionnaire(q, path);
    if (result == kv::OpenResult::Read) {
        const QByteArray saved = kv::questionnaireBytes(q);
        kv::releaseFile(q);
        // The saved bytes get their own file name and are opened into the same q, which released
        // the first file just above.
        const QString again = kv::fuzz::asFile(reinterpret_cast<const uint8_t *>(saved.constData()),
                                               size_t(saved.size()), QStringLiteral("Again.kvf"));
        q.resetToDefaults();
        kv::fuzz::expect(kv::openQuestionnaire(q, again) == kv::OpenResult::Read);
        kv::fuzz::expect(kv::questionnaireBytes(q) == saved);
    }
    // Reached after a failed open too, before the next input overwrites Fuzz.kvf.
    kv::releaseFile(q);
    return 0;
}
