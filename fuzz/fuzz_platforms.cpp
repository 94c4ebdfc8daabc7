// Questions from learning platforms: Moodle XML (first byte even) and GIFT (odd). Either reader
// keeps what it can read and never crashes, loops or expands an entity.
#include "fuzzsupport.h"

#include "interchange/gift.h"
#include "interchange/moodlexml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kv::fuzz::startQt();
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    kv::ExchangedQuiz quiz;
    QString error;
    if (data[0] % 2 == 0) {
        const bool read = kv::moodlexml::read(bytes, quiz, error);
        kv::fuzz::expect(read || !error.isEmpty());
    } else {
        kv::ExchangeReport report;
        kv::fuzz::expect(kv::gift::read(bytes, quiz, report, error));
    }
    // Nothing read grows beyond what the input could hold.
    qsizetype questions = 0;
    for (const kv::ExchangedCategory &category : quiz.categories)
        questions += qsizetype(category.questions.size());
    kv::fuzz::expect(questions <= qsizetype(size));
    return 0;
}
