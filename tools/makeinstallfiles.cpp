// Writes what an installation adds to the desktop besides the program folder, drawn and written
// by the suite's own code: the programs' desktop entries, their icons in the hicolor theme (every
// size the desktops ask for), the questionnaire type's icon and its MIME definition.
//
// kavelio-make-install-files <folder>   (the folder stands for share/)

#include "platform/desktopentries.h"
#include "platform/filetyperegistration.h"
#include "platform/suitekeys.h"
#include "results/ui/kavescoreicons.h"
#include "widgets/kavelioicon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Used for the program icons and for the questionnaire type's icon, so a size added here adds a
// picture to each of these sets.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The assistants' sheet: a download arrow for updates, a tick for repairs.
QPixmap assistantIcon(int size, bool update)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents; the area around the sheet must be cleared to stay
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out on a 128-unit square. At size 16 the factor is 0.125, so the
    // 7-unit pen becomes 0.875 pixel wide.
    painter.scale(size / 128.0, size / 128.0);
    painter.setPen(QPen(QColor(0x1d, 0x3f, 0x8f), 7));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(18, 10, 92, 108), 10, 10);
    QPainterPath mark;
    if (update) {
        mark.moveTo(64, 30);
        mark.lineTo(64, 86);
        // Starts a second subpath, so the shaft and the head of the arrow are not joined by a
        // stray line.
        mark.moveTo(42, 66);
        mark.lineTo(64, 90);
        mark.lineTo(86, 66);
    } else {
        mark.moveTo(40, 66);
        mark.lineTo(58, 86);
        mark.lineTo(92, 40);
    }
    painter.setPen(QPen(update ? QColor(0x34, 0x78, 0xce) : QColor(0x2e, 0x9d, 0x4a),
                        update ? 12 : 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills open subpaths, so the sheet's white brush has to be removed first.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mark);
    return pixmap;
}

// An id that matches none of the tests gets the general Kavelio icon.
QPixmap iconOf(const QString &desktopId, int size)
{
    if (desktopId == kv::kKavescoreDesktopId)
        return kv::kavescoreicons::application().pixmap(size, size);
    if (desktopId == kv::kUpdateDesktopId || desktopId == kv::kRepairDesktopId)
        return assistantIcon(size, desktopId == kv::kUpdateDesktopId);
    return kv::kavelioIcon().pixmap(size, size);
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that cannot be opened and a short write both count as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool savePicture(const QString &path, const QPixmap &pixmap)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return pixmap.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to precede QApplication, which in turn must exist before the first QPixmap is made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: kavelio-make-install-files <share folder>\n", stderr);
        return 64;
    }
    const QString share = QFile::decodeName(argv[1]);
    bool written = true;
    for (const kv::SuiteLauncher &launcher : kv::suiteLaunchers()) {
        // The call stands before "&& written", so it runs even after an earlier failure: the
        // remaining files are still written, and one failure is enough to make the exit status 1.
        written = write(share + QStringLiteral("/applications/") + launcher.desktopId +
                            QStringLiteral(".desktop"),
                        launcher.text.toUtf8()) &&
                  written;
        // One arg() call replaces both %1 markers: 48 gives 48x48.
        for (const int size : kSizes)
            written = savePicture(share + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size) +
                                      launcher.desktopId + QStringLiteral(".png"),
                                  iconOf(launcher.desktopId, size)) &&
                      written;
    }
    // Icon themes look up a type's picture under its MIME name with the slash turned into a
    // hyphen.
    for (const int size : kSizes)
        written = savePicture(share + QStringLiteral("/icons/hicolor/%1x%1/mimetypes/"
                                                     "application-x-kavelio-questionnaire.png")
                                          .arg(size),
                              kv::kavelioIcon().pixmap(size, size)) &&
                  written;
    written = write(share + QStringLiteral("/mime/packages/") + kv::kKavelioDesktopId +
                        QStringLiteral(".xml"),
                    kv::FileTypeRegistration::mimeDefinition().toUtf8()) &&
              written;
    return written ? 0 : 1;
}
