#pragma once

#include <QString>

namespace kv {

struct StandaloneOptions;
struct QuestionnaireSettings;

// "&Charger..." of the standalone options: takes the options of another questionnaire file or of
// a program built earlier, without opening either.
enum class OptionsLoad {
    Loaded,
    NotCompiled,          // a program without a package, or another product's
    CompiledTooEarly,     // built by version 1.4.262 or earlier
    QuestionnaireRefused, // another product's questionnaire, or an older version's
    NotRecognised,        // neither a questionnaire nor a program
};

// Reads `path` into `settings`: from a program the header fields 8 to 25 and 33 to 68 (answer
// tolerance included); from a questionnaire its standalone options, except the target path and
// the title. Nothing changes unless the result is Loaded.
[[nodiscard]] OptionsLoad loadStandaloneOptions(const QString &path,
                                                QuestionnaireSettings &settings);

// "&Charger..." of the web options: the web options of another questionnaire file (its lines 41
// to 71), without opening it. False, changing nothing, for another product's file, an older
// version's, or one that cannot be read.
[[nodiscard]] bool loadWebOptions(const QString &path, QuestionnaireSettings &settings);
QString webOptionsRefusedMessage();

// The message for a refused file, with whether it is an error (else a warning); empty when
// loaded.
struct OptionsLoadMessage
{
    QString text;
    bool isError = false;
};
OptionsLoadMessage optionsLoadMessage(OptionsLoad result);

} // namespace kv
