// Writes the example questionnaire shipped in resources/Exemples/ with the suite's own writer:
//   build/tools/kavelio-make-example resources/Exemples
// The flags are drawn here, so every byte of the example is ours.

#include "moreexamples.h"

#include "model/questionnaire.h"
#include "model/questionnairefile.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace kv;

namespace {

// One row of the flags theme. The bands are painted in list order, from the left when vertical is
// set and from the top otherwise.
struct Flag
{
    QString country;
    // Joined to the temporary folder's path, so it must differ from flag to flag; its suffix
    // decides the format QImage saves in.
    QString fileName;
    QList<QColor> bands;
    bool vertical;
};

QImage drawFlag(const Flag &flag)
{
    // A new QImage holds undefined pixels, so the bands below have to cover the whole 240 by 160
    // area.
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter painter(&image);
    const int count = int(flag.bands.size());
    // Band starts are rounded down, so each band is one pixel longer to close the gap to the next.
    // Three horizontal bands start at 0, 53 and 106 and are 54 high: the last ends exactly at 160,
    // where a height of 53 would leave the bottom row unpainted. An empty list skips the loop, and
    // with it the division by count.
    for (int i = 0; i < count; ++i) {
        const QRect band = flag.vertical ? QRect(i * 240 / count, 0, 240 / count + 1, 160)
                                         : QRect(0, i * 160 / count, 240, 160 / count + 1);
        painter.fillRect(band, flag.bands[i]);
    }
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    // The outline of a rectangle reaches one pixel beyond its width and height, so the rectangle
    // is shortened by one to keep the right and bottom edges inside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// A cell as the editor stores it: one line of RTF in the questionnaire's font.
QString rich(const QString &body)
{
    // The body is inserted as it stands, so it must already be RTF: accents as \'e8 in code page
    // 1252, and literal braces or backslashes escaped. \fs24 counts half-points, giving the 12 set
    // by setExampleLook. The colour table opens with an empty entry for the default colour, which
    // makes \cf1 the blue, \cf2 the red and \cf0 the way back to the default.
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                          "Arial;}}{\\colortbl ;\\red0\\green0\\blue192;\\red192\\green0\\blue0;}"
                          "\\uc1\\pard\\f0\\fs24 ") +
           body + QStringLiteral("\\par }");
}

// Replaces row r as a whole, so anything to be changed on the row must be set after this call.
// Arguments left out become empty cells.
void setRow(Theme &theme, int r, const QString &question, const QString &answer,
            const QString &wrong1 = {}, const QString &wrong2 = {}, const QString &comment = {})
{
    QuestionRow &row = theme.rows[r];
    row = {question, answer, wrong1, wrong2, {}, comment, 500};
    // The count only grows: filling row 3 of an empty theme gives 4, and rewriting row 0
    // afterwards leaves it at 4. qMax<int> compares both values as int before the result is
    // narrowed again.
    theme.rowCount = qint16(qMax<int>(theme.rowCount, r + 1));
    // This is the row just after the last counted one, so rows must have room for one entry more
    // than rowCount.
    theme.rows[theme.rowCount].rowHeight = 500;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before the application object is built, since that is when Qt picks its platform
    // plugin. The offscreen one lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Tested after QGuiApplication is built, because its constructor takes the options Qt
    // recognises out of argc and argv.
    if (argc != 2) {
        std::fputs("usage: kavelio-make-example FOLDER\n", stderr);
        return 64;
    }
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

    ConsolePrompter prompter;
    Questionnaire q;
    // The questionnaire keeps only the address. The prompter is declared first and is therefore
    // destroyed after q.
    q.context.prompter = &prompter;
    q.context.editorMode = false;
    if (!q.createWorkFolder()) {
        std::fputs("kavelio-make-example: cannot create a work folder\n", stderr);
        return 1;
    }
    // themes[0] is filled below without a call to addTheme, so this call has to come before it.
    q.makeBlank();
    setExampleLook(q, QStringLiteral("Capitales, drapeaux et fleuves d'Europe"),
                   QStringLiteral("Géographie"));

    // A theme reference is used only until the next addTheme. Each later theme gets a reference of
    // its own once it has been added, so nothing here depends on whether the themes stay at the
    // same place in memory.
    Theme &capitals = q.themes[0];
    capitals.name = QStringLiteral("Capitales");
    capitals.questionLabel = QStringLiteral("Quelle est la capitale de ce pays ?");
    capitals.inverseQuestionLabel =
        QStringLiteral("De quel pays cette ville est-elle la capitale ?");
    capitals.questionHeader = QStringLiteral("Pays");
    capitals.answerHeader = QStringLiteral("Capitale");
    // The cells are question, right answer, two wrong answers and an optional comment. Plain text
    // and RTF cells can be mixed within a row.
    const QList<QStringList> capitalRows = {
        {QStringLiteral("France"), QStringLiteral("Paris"), QStringLiteral("Lyon"),
         QStringLiteral("Marseille")},
        {QStringLiteral("Allemagne"), QStringLiteral("Berlin"), QStringLiteral("Munich"),
         QStringLiteral("Bonn"),
         QStringLiteral("Bonn fut la capitale de l'Allemagne de l'Ouest jusqu'en 1990.")},
        {QStringLiteral("Italie"), QStringLiteral("Rome"), QStringLiteral("Milan"),
         QStringLiteral("Florence")},
        {QStringLiteral("Espagne"), QStringLiteral("Madrid"), QStringLiteral("Barcelone"),
         QStringLiteral("Séville")},
        {QStringLiteral("Portugal"), QStringLiteral("Lisbonne"), QStringLiteral("Porto"),
         QStringLiteral("Faro")},
        {QStringLiteral("Belgique"), QStringLiteral("Bruxelles"), QStringLiteral("Anvers"),
         QStringLiteral("Liège")},
        {rich(QStringLiteral("\\b Pays-Bas\\b0")), QStringLiteral("Amsterdam"),
         QStringLiteral("La Haye"), QStringLiteral("Rotterdam"),
         rich(QStringLiteral(
             "Le gouvernement si\\'e8ge \\'e0 \\cf1\\b La Haye\\cf0\\b0 , mais la capitale "
             "est \\i Amsterdam\\i0 ."))},
        {QStringLiteral("Autriche"), QStringLiteral("Vienne"), QStringLiteral("Salzbourg"),
         QStringLiteral("Graz")},
        {rich(QStringLiteral("\\b Suisse\\b0")), QStringLiteral("Berne"), QStringLiteral("Genève"),
         QStringLiteral("Zurich"),
         QStringLiteral(
             "La Suisse n'a pas de capitale officielle : Berne est la « ville fédérale ».")},
        {QStringLiteral("Pologne"), QStringLiteral("Varsovie"), QStringLiteral("Cracovie"),
         QStringLiteral("Dantzig")},
        {QStringLiteral("Grèce"), QStringLiteral("Athènes"), QStringLiteral("Thessalonique"),
         QStringLiteral("Sparte")},
        {QStringLiteral("Irlande"), QStringLiteral("Dublin"), QStringLiteral("Cork"),
         QStringLiteral("Galway")},
        {QStringLiteral("Suède"), QStringLiteral("Stockholm"), QStringLiteral("Göteborg"),
         QStringLiteral("Malmö")},
        {QStringLiteral("Norvège"), QStringLiteral("Oslo"), QStringLiteral("Bergen"),
         QStringLiteral("Trondheim")},
        {QStringLiteral("Danemark"), QStringLiteral("Copenhague"), QStringLiteral("Aarhus"),
         QStringLiteral("Odense")},
        {QStringLiteral("Finlande"), QStringLiteral("Helsinki"), QStringLiteral("Turku"),
         QStringLiteral("Tampere")},
        {QStringLiteral("Hongrie"), QStringLiteral("Budapest"), QStringLiteral("Debrecen"),
         QStringLiteral("Szeged")},
        {QStringLiteral("Tchéquie"), QStringLiteral("Prague"), QStringLiteral("Brno"),
         QStringLiteral("Ostrava")},
        {QStringLiteral("Roumanie"), QStringLiteral("Bucarest"), QStringLiteral("Cluj-Napoca"),
         QStringLiteral("Jassy")},
        {QStringLiteral("Croatie"), QStringLiteral("Zagreb"), QStringLiteral("Split"),
         QStringLiteral("Dubrovnik")},
    };
    for (int r = 0; r < capitalRows.size(); ++r) {
        const QStringList &row = capitalRows[r];
        // The first two cells must exist, while value() returns an empty string past the end: the
        // France row has four cells and gets no comment, the Allemagne row has five and gets one.
        setRow(capitals, r, row[0], row[1], row.value(2), row.value(3), row.value(4));
    }

    // Deleted with its contents when main returns, so the pictures are still on disk while the
    // questionnaire is being saved.
    QTemporaryDir pictures;
    const QList<Flag> flags = {
        {QStringLiteral("France"),
         QStringLiteral("france.png"),
         {QColor(0, 85, 164), Qt::white, QColor(239, 65, 53)},
         true},
        {QStringLiteral("Italie"),
         QStringLiteral("italie.png"),
         {QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)},
         true},
        {QStringLiteral("Allemagne"),
         QStringLiteral("allemagne.png"),
         {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)},
         false},
        {QStringLiteral("Belgique"),
         QStringLiteral("belgique.png"),
         {Qt::black, QColor(253, 218, 36), QColor(239, 51, 64)},
         true},
        {QStringLiteral("Irlande"),
         QStringLiteral("irlande.png"),
         {QColor(22, 155, 98), Qt::white, QColor(255, 136, 62)},
         true},
        {QStringLiteral("Autriche"),
         QStringLiteral("autriche.png"),
         {QColor(200, 16, 46), Qt::white, QColor(200, 16, 46)},
         false},
    };
    // A blank questionnaire has room for both themes.
    static_cast<void>(q.addTheme(QStringLiteral("Drapeaux"),
                                 QStringLiteral("À quel pays appartient ce drapeau ?"),
                                 QStringLiteral("Quel est le drapeau de ce pays ?")));
    Theme &flagTheme = q.themes[1];
    flagTheme.questionHeader = QStringLiteral("Drapeau");
    flagTheme.answerHeader = QStringLiteral("Pays");
    // The picture must be on disk before addResource is given its path, and the index that call
    // returns is needed to build the reference stored in the question cell.
    for (int i = 0; i < flags.size(); ++i) {
        const QString file = pictures.filePath(flags[i].fileName);
        drawFlag(flags[i]).save(file);
        const int index = q.addResource(file, MediaKind::Image);
        setRow(flagTheme, i, mediaReference(index), flags[i].country);
        // Set after setRow, which replaces the row. The next setRow touches rows i + 1 and i + 2
        // only, so this height stays.
        flagTheme.rows[i].rowHeight = 1400;
    }

    static_cast<void>(q.addTheme(QStringLiteral("Fleuves"),
                                 QStringLiteral("Quel fleuve traverse cette capitale ?"),
                                 QStringLiteral("Quelle capitale ce fleuve traverse-t-il ?")));
    Theme &rivers = q.themes[2];
    rivers.questionHeader = QStringLiteral("Capitale");
    rivers.answerHeader = QStringLiteral("Fleuve");
    const QList<QStringList> riverRows = {
        {QStringLiteral("Paris"), QStringLiteral("La Seine"), QStringLiteral("La Loire"),
         QStringLiteral("Le Rhône")},
        {QStringLiteral("Londres"), QStringLiteral("La Tamise"), QStringLiteral("La Severn"),
         QStringLiteral("La Clyde")},
        {QStringLiteral("Rome"), QStringLiteral("Le Tibre"), QStringLiteral("Le Pô"),
         QStringLiteral("L'Arno")},
        {QStringLiteral("Vienne"), QStringLiteral("Le Danube"), QStringLiteral("L'Inn"),
         QStringLiteral("La Drave")},
        {QStringLiteral("Lisbonne"), QStringLiteral("Le Tage"), QStringLiteral("Le Douro"),
         QStringLiteral("Le Guadiana")},
        {QStringLiteral("Prague"), QStringLiteral("La Vltava"), QStringLiteral("L'Elbe"),
         QStringLiteral("L'Oder")},
        {QStringLiteral("Varsovie"), QStringLiteral("La Vistule"), QStringLiteral("L'Oder"),
         QStringLiteral("La Warta")},
        {QStringLiteral("Berlin"), QStringLiteral("La Spree"), QStringLiteral("Le Rhin"),
         QStringLiteral("Le Main")},
        {rich(QStringLiteral("\\cf2 Budapest\\cf0")), QStringLiteral("Le Danube"),
         QStringLiteral("La Tisza"), QStringLiteral("La Save"),
         QStringLiteral("Buda sur la rive droite, Pest sur la rive gauche.")},
    };
    for (int r = 0; r < riverRows.size(); ++r) {
        const QStringList &row = riverRows[r];
        setRow(rivers, r, row[0], row[1], row.value(2), row.value(3), row.value(4));
    }

    // Creates missing parent folders too, and succeeds when the folder is already there.
    QDir().mkpath(target);
    // The result is kept instead of being returned at once, so that the file is released and the
    // work folder removed after a failed save as well.
    const bool saved = saveAs(q, target + QStringLiteral("/Europe.kvf"));
    releaseFile(q);
    q.removeWorkFolder();
    // The other examples are written only if this one was saved; the exit status is 0 only when
    // both steps succeed.
    return saved && writeMoreExamples(target, prompter) ? 0 : 1;
}
