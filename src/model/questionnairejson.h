#pragma once

#include <QJsonObject>

namespace kv {

class Questionnaire;

// The whole questionnaire as one JSON object: the header fields under their names, the two
// selection arrays, the themes in use with their rows (the spare row included) and the resource
// list. Used by "kavelio-cli dump" and by tests.
QJsonObject questionnaireToJson(Questionnaire &q);

} // namespace kv
