/*
 * Builds four further example questionnaires, on grammar, English, the world and music, and saves
 * them below a target folder. writeMoreExamples hands writeExample one builder function per
 * subject; writeExample prepares a blank questionnaire, applies the common look, lets the builder
 * fill the themes, then saves and cleans up. The flags, sounds and tunes are generated here as
 * well: each is written to a scratch folder, added as a resource and quoted in a question cell by
 * its index. That folder has to last until the questionnaire using it is saved. Themes must be
 * requested in rising order, because those after the first are appended.
 */
#include "moreexamples.h"

#include "model/questionnaire.h"
#include "model/questionnairefile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>

#include <functional>

using namespace kv;

namespace {

// Cells are question, right answer, two wrong answers and comment, in that order. value() returns
// an empty string for a missing one, so a flag row can pass just two cells.
void setRow(Theme &theme, int r, const QStringList &cells)
{
    QuestionRow &row = theme.rows[r];
    // Overwrites the whole row, including its height, so a special height must be set afterwards.
    row = {cells.value(0), cells.value(1), cells.value(2), cells.value(3), {}, cells.value(4), 500};
    // Rewriting an earlier row does not lower the count, because the larger of the two values is
    // kept.
    theme.rowCount = qint16(qMax<int>(theme.rowCount, r + 1));
    // The row after the last counted one is given a height too, so a theme of n rows needs storage
    // for n + 1.
    theme.rows[theme.rowCount].rowHeight = 500;
}

// Fills from row 0 upwards and does not clear rows beyond the list, so it is meant for a theme
// that is still empty.
void fillTheme(Theme &theme, const QString &questionHeader, const QString &answerHeader,
               const QList<QStringList> &rows)
{
    theme.questionHeader = questionHeader;
    theme.answerHeader = answerHeader;
    for (int r = 0; r < rows.size(); ++r)
        setRow(theme, r, rows[r]);
}

// A questionnaire made by `build` and saved as target/name/name.kvf.
bool writeExample(const QString &target, const QString &name, Prompter &prompter,
                  const QString &docTitle, const QString &subject,
                  const std::function<void(Questionnaire &)> &build)
{
    Questionnaire q;
    // Only the address is stored, so the caller's prompter must live until this function ends.
    q.context.prompter = &prompter;
    q.context.editorMode = false;
    if (!q.createWorkFolder())
        return false;
    q.makeBlank();
    setExampleLook(q, docTitle, subject);
    // Runs after the common look is set, so a builder may change settings for its own
    // questionnaire. It returns nothing: the result of this function depends on the work folder
    // and the save alone.
    build(q);
    // Saved as a new questionnaire, in a folder of its own named after it.
    const bool saved = saveAs(q, target + u'/' + name + QStringLiteral(".kvf"));
    // Cleaning up follows the save whether or not it worked: the file is released first, then the
    // work folder is removed.
    releaseFile(q);
    q.removeWorkFolder();
    return saved;
}

// Gives access to theme number index, ready to be filled. Index 0 renames the theme that a blank
// questionnaire is expected to have; any other index appends one. The index is not passed on to
// addTheme, so callers must ask for 0, 1, 2 in that order: asking for 2 right after 0 would append
// the second theme and then return a third that was not added.
Theme &themeAt(Questionnaire &q, int index, const QString &name, const QString &question,
               const QString &inverse)
{
    if (index == 0) {
        q.themes[0].name = name;
        q.themes[0].questionLabel = question;
        q.themes[0].inverseQuestionLabel = inverse;
    } else {
        static_cast<void>(q.addTheme(name, question, inverse));
    }
    // Callers finish with this reference before they ask for the next theme, so it need not
    // survive a later addTheme.
    return q.themes[index];
}

// Each statement adds one theme and fills it completely before the next begins, which keeps the
// order themeAt relies on.
void grammar(Questionnaire &q)
{
    // The row for "un cheval" has five cells, the last being its comment. The row for "un travail"
    // has four and so gets an empty comment.
    fillTheme(themeAt(q, 0, QStringLiteral("Pluriels"),
                      QStringLiteral("Quel est le pluriel de ce nom ?"),
                      QStringLiteral("Quel est le singulier de ce nom ?")),
              QStringLiteral("Singulier"), QStringLiteral("Pluriel"),
              {{QStringLiteral("un cheval"), QStringLiteral("des chevaux"),
                QStringLiteral("des chevals"), QStringLiteral("des chevaus"),
                QStringLiteral("Les noms en -al font leur pluriel en -aux.")},
               {QStringLiteral("un bijou"), QStringLiteral("des bijoux"),
                QStringLiteral("des bijous"), QStringLiteral("des bijoues"),
                QStringLiteral("Bijou, caillou, chou, genou, hibou, joujou, pou : -oux.")},
               {QStringLiteral("un travail"), QStringLiteral("des travaux"),
                QStringLiteral("des travails"), QStringLiteral("des travailles")},
               {QStringLiteral("un œil"), QStringLiteral("des yeux"), QStringLiteral("des œils"),
                QStringLiteral("des yeus")},
               {QStringLiteral("un gâteau"), QStringLiteral("des gâteaux"),
                QStringLiteral("des gâteaus"), QStringLiteral("des gâteau")},
               {QStringLiteral("un festival"), QStringLiteral("des festivals"),
                QStringLiteral("des festivaux"), QStringLiteral("des festivales"),
                QStringLiteral("Bal, carnaval, chacal, festival, récital, régal : -als.")},
               {QStringLiteral("un pneu"), QStringLiteral("des pneus"), QStringLiteral("des pneux"),
                QStringLiteral("des pneues")},
               {QStringLiteral("un nez"), QStringLiteral("des nez"), QStringLiteral("des nezs"),
                QStringLiteral("des nés")}});
    // The infinitive in brackets marks the gap that the answer fills. The wrong answers are the
    // same participle with another agreement, such as "cueilli" and "cueillis" against
    // "cueillies", so the question tests the agreement and not the vocabulary.
    fillTheme(themeAt(q, 1, QStringLiteral("Accords"),
                      QStringLiteral("Complétez avec le participe passé bien accordé :"),
                      QStringLiteral("Quelle phrase utilise ce participe ?")),
              QStringLiteral("Phrase"), QStringLiteral("Participe"),
              {{QStringLiteral("Les fleurs que j'ai (cueillir)"), QStringLiteral("cueillies"),
                QStringLiteral("cueilli"), QStringLiteral("cueillis"),
                QStringLiteral("Avec avoir, le participe s'accorde avec le complément placé "
                               "avant.")},
               {QStringLiteral("Elles sont (partir) tôt."), QStringLiteral("parties"),
                QStringLiteral("parti"), QStringLiteral("partis")},
               {QStringLiteral("Nous avons (manger) des pommes."), QStringLiteral("mangé"),
                QStringLiteral("mangés"), QStringLiteral("mangées")},
               {QStringLiteral("La lettre est (écrire)."), QStringLiteral("écrite"),
                QStringLiteral("écrit"), QStringLiteral("écrites")},
               {QStringLiteral("Ils se sont (laver) les mains."), QStringLiteral("lavé"),
                QStringLiteral("lavés"), QStringLiteral("lavées"),
                QStringLiteral("Le complément « les mains » est placé après : pas d'accord.")},
               {QStringLiteral("Les robes qu'elle a (mettre)"), QStringLiteral("mises"),
                QStringLiteral("mis"), QStringLiteral("mise")}});
    // The pronoun in brackets fixes the person; without it "aller" would have several right
    // answers in the present.
    fillTheme(themeAt(q, 2, QStringLiteral("Conjugaison"),
                      QStringLiteral("Conjuguez ce verbe au présent :"),
                      QStringLiteral("De quel verbe s'agit-il ?")),
              QStringLiteral("Verbe et personne"), QStringLiteral("Présent"),
              {{QStringLiteral("aller (je)"), QStringLiteral("vais"), QStringLiteral("vas"),
                QStringLiteral("allons")},
               {QStringLiteral("faire (vous)"), QStringLiteral("faites"), QStringLiteral("faisez"),
                QStringLiteral("fassiez")},
               {QStringLiteral("dire (vous)"), QStringLiteral("dites"), QStringLiteral("disez"),
                QStringLiteral("disiez")},
               {QStringLiteral("pouvoir (tu)"), QStringLiteral("peux"), QStringLiteral("peut"),
                QStringLiteral("pouvez")},
               {QStringLiteral("être (nous)"), QStringLiteral("sommes"), QStringLiteral("êtes"),
                QStringLiteral("sont")},
               {QStringLiteral("prendre (ils)"), QStringLiteral("prennent"),
                QStringLiteral("prenent"), QStringLiteral("prendent")},
               {QStringLiteral("voir (elle)"), QStringLiteral("voit"), QStringLiteral("vois"),
                QStringLiteral("voie")}});
}

// The themes share their labels and headers and differ only in name and words. Wrong answers
// belong to their row, so "cat" can be wrong for "le chien" and right for "le chat".
void english(Questionnaire &q)
{
    fillTheme(themeAt(q, 0, QStringLiteral("Les animaux"),
                      QStringLiteral("Comment dit-on en anglais :"),
                      QStringLiteral("Que signifie ce mot anglais ?")),
              QStringLiteral("Français"), QStringLiteral("Anglais"),
              {{QStringLiteral("le chien"), QStringLiteral("dog"), QStringLiteral("cat"),
                QStringLiteral("dig")},
               {QStringLiteral("le chat"), QStringLiteral("cat"), QStringLiteral("chat"),
                QStringLiteral("cut")},
               {QStringLiteral("le cheval"), QStringLiteral("horse"), QStringLiteral("house"),
                QStringLiteral("hose")},
               {QStringLiteral("l'oiseau"), QStringLiteral("bird"), QStringLiteral("beard"),
                QStringLiteral("board")},
               {QStringLiteral("la vache"), QStringLiteral("cow"), QStringLiteral("crow"),
                QStringLiteral("calf")},
               {QStringLiteral("le mouton"), QStringLiteral("sheep"), QStringLiteral("ship"),
                QStringLiteral("shop"), QStringLiteral("Le pluriel de sheep est sheep.")},
               {QStringLiteral("la souris"), QStringLiteral("mouse"), QStringLiteral("mice"),
                QStringLiteral("moose"), QStringLiteral("Au pluriel : mice.")},
               {QStringLiteral("le lapin"), QStringLiteral("rabbit"), QStringLiteral("robot"),
                QStringLiteral("ribbon")}});
    // Several wrong answers sound like the right one, such as "read" for "red" and "blew" for
    // "blue", so a pupil has to know the spelling.
    fillTheme(themeAt(q, 1, QStringLiteral("Les couleurs"),
                      QStringLiteral("Comment dit-on en anglais :"),
                      QStringLiteral("Que signifie ce mot anglais ?")),
              QStringLiteral("Français"), QStringLiteral("Anglais"),
              {{QStringLiteral("rouge"), QStringLiteral("red"), QStringLiteral("read"),
                QStringLiteral("rod")},
               {QStringLiteral("bleu"), QStringLiteral("blue"), QStringLiteral("blew"),
                QStringLiteral("blow")},
               {QStringLiteral("vert"), QStringLiteral("green"), QStringLiteral("grey"),
                QStringLiteral("grin")},
               {QStringLiteral("jaune"), QStringLiteral("yellow"), QStringLiteral("yarrow"),
                QStringLiteral("fellow")},
               {QStringLiteral("noir"), QStringLiteral("black"), QStringLiteral("block"),
                QStringLiteral("blank")},
               {QStringLiteral("blanc"), QStringLiteral("white"), QStringLiteral("wide"),
                QStringLiteral("wheat")}});
    // "chamber" is offered for "la chambre" because it looks like the French word, while the right
    // answer is "bedroom".
    fillTheme(themeAt(q, 2, QStringLiteral("La maison"),
                      QStringLiteral("Comment dit-on en anglais :"),
                      QStringLiteral("Que signifie ce mot anglais ?")),
              QStringLiteral("Français"), QStringLiteral("Anglais"),
              {{QStringLiteral("la cuisine"), QStringLiteral("kitchen"), QStringLiteral("chicken"),
                QStringLiteral("cousin")},
               {QStringLiteral("la chambre"), QStringLiteral("bedroom"), QStringLiteral("chamber"),
                QStringLiteral("bathroom")},
               {QStringLiteral("la fenêtre"), QStringLiteral("window"), QStringLiteral("widow"),
                QStringLiteral("winter")},
               {QStringLiteral("la porte"), QStringLiteral("door"), QStringLiteral("port"),
                QStringLiteral("floor")},
               {QStringLiteral("le toit"), QStringLiteral("roof"), QStringLiteral("room"),
                QStringLiteral("toy")},
               {QStringLiteral("l'escalier"), QStringLiteral("stairs"), QStringLiteral("stars"),
                QStringLiteral("scale")}});
}

// Flags of plain shapes, drawn here.
enum class Layout { Vertical, Horizontal, Disc, Cross };
// Describes one drawn flag; the layout decides how the colours are read.
struct Flag
{
    QString country;
    // A bare name, joined to the scratch folder. It must be unique there, and its suffix selects
    // the picture format.
    QString file;
    Layout layout;
    // For stripes, one colour per band in painting order. For a disc or a cross, the ground and
    // then the shape, so at least two are needed, as both are read without a check. A third colour
    // draws an inner cross; on a disc flag it is not painted and only moves the disc to the left.
    QList<QColor> colours;
};

QImage drawFlag(const Flag &flag)
{
    // The pixels start undefined, so each layout has to paint the full area: stripes by covering
    // it band by band, the others by filling the ground first.
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QColor> &c = flag.colours;
    switch (flag.layout) {
    case Layout::Vertical:
    case Layout::Horizontal:
        // Each stripe is one pixel longer than the rounded share, so no gap can open between
        // neighbours. For Nigeria the stripes start at 0, 80 and 160 with a width of 81; the last
        // would reach 241 and is clipped at the image's edge.
        for (int i = 0; i < c.size(); ++i) {
            const int n = int(c.size());
            painter.fillRect(flag.layout == Layout::Vertical
                                 ? QRect(i * 240 / n, 0, 240 / n + 1, 160)
                                 : QRect(0, i * 160 / n, 240, 160 / n + 1),
                             c[i]);
        }
        break;
    case Layout::Disc:
        painter.fillRect(image.rect(), c[0]);
        // Without this the default pen would draw a thin black ring around the disc.
        painter.setPen(Qt::NoPen);
        painter.setBrush(c[1]);
        // The centre is x = 120 for Japan, which lists two colours, and 105 for Bangladesh, whose
        // third colour serves only to make the list longer.
        painter.drawEllipse(QPointF(flag.colours.size() > 2 ? 105 : 120, 80), 48, 48);
        break;
    case Layout::Cross:
        painter.fillRect(image.rect(), c[0]);
        // The upright arm covers x 66 to 96, left of the middle at 120, while the other arm covers
        // y 65 to 95 and is centred on 80.
        painter.fillRect(QRect(66, 0, 30, 160), c[1]);
        painter.fillRect(QRect(0, 65, 240, 30), c[1]);
        if (c.size() > 2) {
            // Painted over the first cross and centred on the same lines: x 74 to 88 inside 66 to
            // 96 leaves a border of 8 on either side, as does y 73 to 87 inside 65 to 95. Norway
            // is the flag that uses it.
            painter.fillRect(QRect(74, 0, 14, 160), c[2]);
            painter.fillRect(QRect(0, 73, 240, 14), c[2]);
        }
        break;
    }
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    // The disc layout leaves its brush set, and drawRect would then paint over the whole flag. The
    // pen is set anew for a similar reason, since that layout switched it off.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// The scratch path must name an existing folder, as the pictures are saved straight into it.
void world(Questionnaire &q, const QString &scratch)
{
    const QColor red(206, 17, 38), white(Qt::white), blue(0, 56, 147), green(0, 122, 61),
        yellow(252, 209, 22);
    const QList<Flag> flags = {
        {QStringLiteral("Japon"), QStringLiteral("japon.png"), Layout::Disc, {white, red}},
        {QStringLiteral("Bangladesh"),
         QStringLiteral("bangladesh.png"),
         Layout::Disc,
         {QColor(0, 106, 78), QColor(244, 42, 65), white}},
        {QStringLiteral("Suède"),
         QStringLiteral("suede.png"),
         Layout::Cross,
         {QColor(0, 106, 167), yellow}},
        {QStringLiteral("Danemark"), QStringLiteral("danemark.png"), Layout::Cross, {red, white}},
        {QStringLiteral("Norvège"),
         QStringLiteral("norvege.png"),
         Layout::Cross,
         {red, white, QColor(0, 32, 91)}},
        {QStringLiteral("Nigeria"),
         QStringLiteral("nigeria.png"),
         Layout::Vertical,
         {QColor(0, 135, 81), white, QColor(0, 135, 81)}},
        {QStringLiteral("Mali"),
         QStringLiteral("mali.png"),
         Layout::Vertical,
         {QColor(20, 181, 58), yellow, red}},
        {QStringLiteral("Russie"),
         QStringLiteral("russie.png"),
         Layout::Horizontal,
         {white, blue, red}},
    };
    Theme &flagTheme = themeAt(q, 0, QStringLiteral("Drapeaux du monde"),
                               QStringLiteral("À quel pays appartient ce drapeau ?"),
                               QStringLiteral("Quel est le drapeau de ce pays ?"));
    flagTheme.questionHeader = QStringLiteral("Drapeau");
    flagTheme.answerHeader = QStringLiteral("Pays");
    for (int i = 0; i < flags.size(); ++i) {
        const QString file = scratch + u'/' + flags[i].file;
        // Saved before addResource is called with the path, because the resource is made from the
        // file on disk.
        drawFlag(flags[i]).save(file);
        const int index = q.addResource(file, MediaKind::Image);
        setRow(flagTheme, i, {mediaReference(index), flags[i].country});
        // Comes after setRow, which has just replaced the row together with its height. The
        // following setRow starts at row i + 1 and leaves this one alone.
        flagTheme.rows[i].rowHeight = 1400;
    }
    // Answers repeat here: Nigeria and Égypte both give Afrique. The inverse label therefore asks
    // for a country of the continent, not for the one country that fits.
    fillTheme(
        themeAt(q, 1, QStringLiteral("Continents"),
                QStringLiteral("Sur quel continent se trouve ce pays ?"),
                QStringLiteral("Citez un pays de ce continent :")),
        QStringLiteral("Pays"), QStringLiteral("Continent"),
        {{QStringLiteral("Japon"), QStringLiteral("Asie"), QStringLiteral("Océanie"),
          QStringLiteral("Europe")},
         {QStringLiteral("Nigeria"), QStringLiteral("Afrique"), QStringLiteral("Asie"),
          QStringLiteral("Amérique")},
         {QStringLiteral("Pérou"), QStringLiteral("Amérique"), QStringLiteral("Afrique"),
          QStringLiteral("Océanie")},
         {QStringLiteral("Australie"), QStringLiteral("Océanie"), QStringLiteral("Asie"),
          QStringLiteral("Amérique")},
         {QStringLiteral("Norvège"), QStringLiteral("Europe"), QStringLiteral("Amérique"),
          QStringLiteral("Asie")},
         {QStringLiteral("Égypte"), QStringLiteral("Afrique"), QStringLiteral("Asie"),
          QStringLiteral("Europe"), QStringLiteral("La péninsule du Sinaï, elle, est en Asie.")}});
}

// A note as a sound file: 16-bit mono PCM at 22,050 Hz, softened at both ends.
QByteArray waveOf(double frequency, double seconds)
{
    constexpr int kRate = 22050;
    // A fraction of a sample is dropped. For 1.2 seconds this gives 26,460 samples, or 52,920
    // bytes of sound.
    const int samples = int(seconds * kRate);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // QDataStream writes the high byte first by default, whereas the numbers in a WAV file have
    // the low byte first.
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes are needed for the tags: the stream operator for text would put a length in front
    // and a zero byte behind.
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own tag and size field. The 36 is made of 4 bytes for "WAVE",
    // 24 for the whole format chunk and 8 for the data chunk's header.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk: its length of 16, PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample. The rate times 2 and the 2 after it follow from
    // 16-bit mono and must change along with either.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // The smallest value wins: the volume rises over the first 800 samples, stays full, then
        // falls over the last 2,000. Sample 400 plays at half volume, as does the one 1,000 before
        // the end. Starting or stopping at full volume would be heard as a click.
        const double envelope = std::min({1.0, i / 800.0, (samples - i) / 2000.0});
        // The peak of 12,000 stays well within the 16-bit limit of 32,767. The product is computed
        // in double, so a large i cannot overflow it.
        out << qint16(12000 * envelope * qSin(2 * M_PI * frequency * i / kRate));
    }
    return data;
}

// A tune as a standard MIDI file (format 0, one track, piano), quarter notes at 100 a minute.
QByteArray midiOf(const QList<int> &notes)
{
    QByteArray track;
    // Appends a MIDI variable-length number: seven bits per byte, highest group first, with the
    // top bit set on every byte but the last. The loop starts from the low bits and therefore
    // prepends. 460 is 3 * 128 + 76 and becomes 83 4C; 0 still gives one byte.
    const auto variable = [&track](quint32 value) {
        QByteArray bytes(1, char(value & 0x7f));
        while ((value >>= 7))
            bytes.prepend(char(0x80 | (value & 0x7f)));
        track += bytes;
    };
    track += QByteArray::fromHex("00FF5103093E1E"); // tempo: 600,000 µs a quarter note
    track += QByteArray::fromHex("00C000");         // piano
    // Each event is preceded by its delay in ticks. A note starts with no delay, sounds for 460
    // ticks and is then switched off; as that happens before the next one starts, the same note
    // twice in a row is struck twice. Note numbers must lie between 0 and 127, because a data byte
    // has its top bit clear.
    for (const int note : notes) {
        variable(0);
        track += char(0x90);
        track += char(note);
        track += char(96);
        variable(460);
        track += char(0x80);
        track += char(note);
        track += char(0);
    }
    // The end-of-track event is mandatory and must come last. It is added before the size is
    // taken, so that it is counted.
    track += QByteArray::fromHex("00FF2F00");
    QByteArray file = QByteArray::fromHex("4D546864000000060000000101E0"); // 480 ticks
    file += "MTrk";
    // Counts the events only, not the "MTrk" tag or the size itself. A note takes 9 bytes, and the
    // fixed events take 10 before the notes and 4 after them, so the 11 notes of "Au clair de la
    // lune" give 113.
    const quint32 size = quint32(track.size());
    // MIDI stores the high byte first. Each cast keeps the low eight bits of the shifted value, so
    // 113 is written as 00 00 00 71.
    file += char(size >> 24);
    file += char(size >> 16);
    file += char(size >> 8);
    file += char(size);
    return file + track;
}

// Creates no folder: the path must lie in one that exists, as the scratch folder does.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void music(Questionnaire &q, const QString &scratch)
{
    Theme &notes = themeAt(q, 0, QStringLiteral("Les notes"),
                           QStringLiteral("Écoutez : quelle est cette note ?"),
                           QStringLiteral("Quel son a cette note ?"));
    notes.questionHeader = QStringLiteral("Son");
    notes.answerHeader = QStringLiteral("Note");
    // Frequencies in hertz, from middle C upwards. The names serve as answers and as file names,
    // so they must be distinct.
    const QList<std::pair<QString, double>> scale = {{QStringLiteral("do"), 261.63},
                                                     {QStringLiteral("mi"), 329.63},
                                                     {QStringLiteral("sol"), 392.00},
                                                     {QStringLiteral("la"), 440.00},
                                                     {QStringLiteral("si"), 493.88}};
    for (int i = 0; i < scale.size(); ++i) {
        const QString file = scratch + u'/' + scale[i].first + QStringLiteral(".wav");
        writeFile(file, waveOf(scale[i].second, 1.2));
        const int index = q.addResource(file, MediaKind::Sound);
        // With five notes, steps of 1 and 3 give two different notes, neither of them the right
        // one. For "si", index 4, they wrap round to "do" and "sol". In a list of three notes the
        // step of 3 would come back to the right answer.
        const QString wrong1 = scale[(i + 1) % scale.size()].first;
        const QString wrong2 = scale[(i + 3) % scale.size()].first;
        // The comment belongs to index 3, which is "la"; if the scale is reordered, this index
        // must follow it.
        setRow(notes, i,
               {mediaReference(index), scale[i].first, wrong1, wrong2,
                i == 3 ? QStringLiteral("Le la du diapason vibre à 440 Hz.") : QString()});
    }
    // Asked for only when the notes theme is finished, since this call may add to the themes
    // behind the earlier reference.
    Theme &tunes = themeAt(q, 1, QStringLiteral("Comptines"),
                           QStringLiteral("Écoutez : quelle est cette comptine ?"),
                           QStringLiteral("Quel air a cette comptine ?"));
    tunes.questionHeader = QStringLiteral("Musique");
    tunes.answerHeader = QStringLiteral("Comptine");
    // Title, file name and melody as MIDI note numbers, where 60 is middle C and one step is a
    // semitone.
    const QList<std::tuple<QString, QString, QList<int>>> songs = {
        {QStringLiteral("Au clair de la lune"),
         QStringLiteral("lune.mid"),
         {60, 60, 60, 62, 64, 62, 60, 64, 62, 62, 60}},
        {QStringLiteral("Frère Jacques"),
         QStringLiteral("jacques.mid"),
         {60, 62, 64, 60, 60, 62, 64, 60, 64, 65, 67, 64, 65, 67}},
        {QStringLiteral("Ah vous dirai-je maman"),
         QStringLiteral("maman.mid"),
         {60, 60, 67, 67, 69, 69, 67, 65, 65, 64, 64, 62, 62, 60}},
        {QStringLiteral("Une souris verte"),
         QStringLiteral("souris.mid"),
         {67, 67, 67, 64, 65, 65, 62, 67, 67, 67, 64, 65, 62, 60}},
    };
    for (int i = 0; i < songs.size(); ++i) {
        const auto &[title, fileName, melody] = songs[i];
        const QString file = scratch + u'/' + fileName;
        writeFile(file, midiOf(melody));
        const int index = q.addResource(file, MediaKind::Music);
        // The wrong titles are those of the next two songs, wrapping round at the end: the last
        // song offers the first and second. This takes at least three songs to keep the right
        // title out of the wrong answers.
        setRow(tunes, i,
               {mediaReference(index), title, std::get<0>(songs[(i + 1) % songs.size()]),
                std::get<0>(songs[(i + 2) % songs.size()])});
    }
}

} // namespace

bool writeMoreExamples(const QString &target, Prompter &prompter)
{
    // Shared by the world and music examples, whose file names do not clash. It is deleted when
    // this function returns, after both have been saved.
    QTemporaryDir scratch;
    bool written = writeExample(target, QStringLiteral("Grammaire"), prompter,
                                QStringLiteral("Pluriels, accords et conjugaison"),
                                QStringLiteral("Français"), grammar);
    // writeExample is called before the earlier result is looked at, so one failure does not stop
    // the remaining examples but still makes the final result false.
    written = writeExample(target, QStringLiteral("Anglais"), prompter,
                           QStringLiteral("Vocabulaire anglais : animaux, couleurs, maison"),
                           QStringLiteral("Anglais"), english) &&
              written;
    // world needs the scratch path as well, so a lambda adapts it to the builder's single
    // parameter. Capturing by reference is enough, as writeExample calls it before returning.
    written = writeExample(target, QStringLiteral("Monde"), prompter,
                           QStringLiteral("Drapeaux et continents du monde"),
                           QStringLiteral("Géographie"),
                           [&](Questionnaire &q) { world(q, scratch.path()); }) &&
              written;
    written =
        writeExample(target, QStringLiteral("Musique"), prompter,
                     QStringLiteral("Notes et comptines à écouter"), QStringLiteral("Musique"),
                     [&](Questionnaire &q) { music(q, scratch.path()); }) &&
        written;
    return written;
}

// Gives all the examples the same look. It only assigns settings, so it is called once the blank
// questionnaire is made and before the themes are filled.
void setExampleLook(Questionnaire &q, const QString &docTitle, const QString &subject)
{
    // The formatted cells written by rich name this font and size in their own RTF; changing them
    // here means changing them there, or cells of the same theme will no longer match.
    q.settings.fontName = QStringLiteral("Arial");
    q.settings.fontSize = 12;
    q.settings.showComments = 1;
    q.settings.showWrongAnswer1 = 1;
    q.settings.showWrongAnswer2 = 1;
    q.settings.summary.docTitle = docTitle;
    q.settings.summary.subject = subject;
    q.settings.summary.author = QStringLiteral("L'équipe Kavelio");
}
