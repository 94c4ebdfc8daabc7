/*
 * Cuts the text at its first two dots, pads the short parts and reads the joined digits as one
 * number, so that 1.10 ranks above 1.9.
 */
#include "core/versionnumber.h"

#include "core/numberline.h"

#include <QString>

namespace kv {

double versionNumber(QStringView text)
{
    QStringView parts[3];
    QStringView rest = text;
    for (int p = 0; p < 2; ++p) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0) {
            parts[p] = rest;
            rest = {};
            break;
        }
        parts[p] = rest.left(dot);
        rest = rest.mid(dot + 1);
        // Whatever follows the second dot is the third part, further dots included.
        if (p == 1)
            parts[2] = rest;
    }
    QString joined;
    for (const QStringView part : parts) {
        if (part.size() == 1 || part.size() == 2)
            joined += QString(3 - part.size(), u'0');
        joined += part;
    }
    return numberline::read(joined);
}

} // namespace kv
