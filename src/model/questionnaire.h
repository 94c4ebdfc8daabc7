#pragma once

#include "model/mediakind.h"
#include "model/undohistory.h"
#include "platform/filehold.h"

#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace kv {

class Prompter;

// Fixed capacities of a questionnaire.
inline constexpr int kThemeSlots = 51;        // indices 0 to 50
inline constexpr int kMaxThemes = 50;         // addTheme refuses a 51st theme
inline constexpr int kRowSlots = 501;         // indices 0 to 500; row `rowCount` is the spare row
inline constexpr int kResourceSlots = 501;    // indices 0 to 500; slot 0 is never a file
inline constexpr int kDefaultRowHeight = 500; // twips

// The text that starts a media reference; the resource index follows.
inline constexpr QStringView kMediaReferencePrefix = u"$@%";

struct QuestionRow
{
    QString question;
    QString answer;
    QString wrongAnswer1;
    QString wrongAnswer2;
    QString reserved; // never shown; kept as read
    QString comment;
    qint16 rowHeight = 0; // twips; 0 is unset and shown as 500
};

// The row slots of a theme, 0 to 500. A slot exists once it is written to; reading one that was
// never written gives an empty row. A questionnaire of a few short themes then holds a few rows,
// not 51 × 501, which makes opening and starting fast. Rows are kept in a deque, so a reference to
// a row stays valid when later slots come into being.
class RowTable
{
public:
    // Rows left in their file until first used: `load` fills the slots from 0 when any row is
    // read or written, so a large questionnaire opens fast and only the themes shown are decoded.
    using Loader = std::function<void(std::deque<QuestionRow> &rows)>;
    void setPending(Loader load)
    {
        m_rows.clear();
        m_pending = std::move(load);
    }
    [[nodiscard]] bool isPending() const { return bool(m_pending); }

    QuestionRow &operator[](qsizetype slot)
    {
        Q_ASSERT(slot >= 0 && slot < kRowSlots);
        load();
        if (slot >= qsizetype(m_rows.size()))
            m_rows.resize(std::size_t(slot) + 1, m_blank);
        return m_rows[std::size_t(slot)];
    }
    const QuestionRow &operator[](qsizetype slot) const
    {
        load();
        return slot >= 0 && slot < qsizetype(m_rows.size()) ? m_rows[std::size_t(slot)] : m_blank;
    }
    // The slots written so far, from 0; the others are empty.
    auto begin()
    {
        load();
        return m_rows.begin();
    }
    auto end()
    {
        load();
        return m_rows.end();
    }
    auto begin() const
    {
        load();
        return m_rows.cbegin();
    }
    auto end() const
    {
        load();
        return m_rows.cend();
    }
    // Forgets every slot: all of them read as empty rows of that height again.
    void clear(qint16 rowHeight = 0)
    {
        m_pending = nullptr;
        m_rows.clear();
        m_blank.rowHeight = rowHeight;
    }

private:
    // Reading stays a const operation: loading only brings in what the file already held.
    void load() const
    {
        if (m_pending)
            std::exchange(m_pending, nullptr)(m_rows);
    }

    mutable std::deque<QuestionRow> m_rows;
    mutable Loader m_pending;
    QuestionRow m_blank; // what a slot holds before it is written
};

struct Theme
{
    QString name;
    QString questionLabel;
    QString inverseQuestionLabel;
    qint16 rowCount = 0;
    RowTable rows;
    QString questionHeader;
    QString answerHeader;
};

struct MediaResource
{
    QString fileName;
    QString displayName;
    MediaKind kind = MediaKind::Image;
    bool isNew = false; // the file lies only in the work folder
};

struct PrintOptions
{
    quint8 printAnswerKey = 1;
    quint8 paperTestType = 0;
    quint8 printMargins = 1;
    quint8 printCommentLines = 1;
    qint16 printInverted = 0;
    QString statementText;
    quint8 printStatement = 1;
    qint16 printQuestionsPerTheme = 20;
    quint8 printLogo = 0;
    QString printLogoPath;
};

struct WebOptions
{
    qint16 webQuestionsPerTheme = 10;
    qint16 webQuizType = 0;
    qint16 webTableDate = 0;
    qint16 webTableTitle = 1;
    quint8 webInverted = 0;
    quint8 webShowResultsPage = 1;
    quint8 webShowScore = 1;
    quint8 webScoreDisplay = 0;
    QString webResultsText;
    quint8 webRestartButton = 1;
    quint8 webHomeButton = 1;
    quint8 webQuitButton = 1;
    quint8 webLogo = 0;
    QString webLogoPath;
    quint8 webTitleImage = 0;
    QString webTitleImagePath;
    quint8 webHideHelp = 0;
    quint8 webHideCheck = 0;
    quint8 webHideResults = 0;
    quint8 webTrainingDefault = 1;
    quint8 webTimeLimitDefault = 1;
    qint16 webTimeLimitSeconds = 10;
    quint8 webOptionTimeLimit = 1;
    quint8 webOptionTraining = 1;
    quint8 webShowWelcome = 1;
    QString webWelcomeText;
    quint8 webFormatted = 1;
    qint32 webBackColour = 16777215;
    QString webPageName = QStringLiteral("quiz");
    quint8 webSiteLink = 1;
    quint8 webShowOptionsPage = 1;
    quint8 webUseSubfolder = 1;
};

struct StandaloneOptions
{
    quint8 exeModeMultipleChoice = 1;
    quint8 exeModeOpenAnswer = 1;
    quint8 exeModeTrueFalse = 1;
    quint8 exeModePotpourri = 1;
    quint8 exeModeHangman = 1;
    quint8 exeModeJumbledLetters = 1;
    quint8 exeOptionMore = 1;
    quint8 exeOptionThemes = 1;
    quint8 exeOptionCount = 1;
    quint8 exeOptionOrder = 1;
    quint8 exeOptionInvert = 1;
    quint8 exeOptionTimeLimit = 1;
    quint8 exeOptionModes = 1;
    quint8 exeOptionTraining = 1;
    quint8 exeReservedA = 0;
    quint8 exeMediaInside = 1;
    quint8 exeIncludeSounds = 1;
    quint8 exeHideQuit = 0;
    double exeNoAnonymous = 0; // may be fractional after reading
    QString exeTargetPath;
    QString exeTitle;
    QString exeNotice;
    QString exeCopyright;
    quint8 exeLogo = 0;
    QString exeLogoPath;
    quint8 exeHideHelp = 0;
    quint8 exeShowOptions = 1;
    quint8 exeShowWelcome = 1;
    quint8 exeTitleImage = 0;
    QString exeTitleImagePath;
    qint16 exeDefaultCount = 20;
    quint8 exeInvertDefault = 0;
    quint8 exeOrder = 1;
    quint8 exeTrainingDefault = 0;
    quint8 exeTimeLimitDefault = 0;
    quint8 exeTimeLimitSeconds = 10;
    quint8 exeCustomWelcome = 0;
    QString exeWelcomeText;
    quint8 exeShowResults = 1;
    quint8 exeRestartButton = 1;
    quint8 exeResultsButton = 1;
    quint8 exeHomeButton = 1;
    quint8 exeReservedB = 1;
    quint8 exeScoreDisplay = 0;
    quint8 exeCustomResults = 0;
    QString exeResultsText;
    QString helpText;
    quint8 resultsDestination = 0;
    // Kept scrambled, exactly as the standalone options dialog stores them.
    QString resultsPath;
    QString resultsMail;
    QString resultsProfile = QStringLiteral("Outlook");
    QString resultsPassword;
    qint32 titleBackColour = 14581083;
    qint32 screenBackColour = 15268095;
    qint32 questionnaireBackColour = 16777215;
    qint32 titleColour = 16777215;
    qint32 textColour = 0;
    // "d" plays the built-in sound.
    QString soundWelcome = QStringLiteral("d");
    QString soundWon = QStringLiteral("d");
    QString soundLost = QStringLiteral("d");
    QString soundEnd = QStringLiteral("d");
    QString soundTimeUp = QStringLiteral("d");
};

struct SummaryProperties
{
    QString docTitle;
    QString subject;
    QString author;
    QString responsible;
    QString company;
};

// Every per-questionnaire setting with its default: what resetToDefaults() restores.
struct QuestionnaireSettings
{
    qint16 showComments = 0;
    qint16 showWrongAnswer1 = 0;
    qint16 showWrongAnswer2 = 0;

    quint8 ignoreCase = 1;
    quint8 ignoreAccents = 1;
    quint8 ignorePunctuation = 0;
    quint8 ignoreArticles = 0;

    QString fontName; // "Arial" is used when empty
    quint8 fontSize = 0;
    quint8 fontBold = 0;
    quint8 fontItalic = 0;
    quint8 fontUnderline = 0;
    quint8 fontStrikethrough = 0;
    qint32 fontColour = 0; // red + 256 × green + 65536 × blue

    quint8 soundEffects = 1;
    quint8 scoreDisplay = 0;

    PrintOptions print;
    WebOptions web;
    StandaloneOptions exe;
    SummaryProperties summary;

    QuestionnaireSettings();
};

// The figures of the "Statistiques" tab.
struct QuestionnaireStatistics
{
    int themes = 0;
    int resources = 0;
    int questions = 0;
    int usedResources = 0;
    QString questionsPerTheme; // one decimal, rounded half to even, "." as separator
    QString resourcesPerTheme;
};

// Where the questionnaire reaches the rest of the program: the prompter for its messages, and
// what start-up decided about the caption and the maker's download page.
struct ProgramContext
{
    Prompter *prompter = nullptr; // null: messages go nowhere and questions are answered No
    bool editorMode = true;       // false in the single-action modes, which show no main window
    QString downloadPageUrl;
};

// The one open questionnaire of a running Kavelio. Its tables have fixed capacities (above);
// fields are public records, changed in place by the editor, the exam and the publishers.
class Questionnaire
{
public:
    Questionnaire();
    ~Questionnaire();
    Questionnaire(const Questionnaire &) = delete;
    Questionnaire &operator=(const Questionnaire &) = delete;

    std::vector<Theme> themes = std::vector<Theme>(kThemeSlots);
    qint16 lastTheme = 0;
    std::array<quint8, kThemeSlots> printSelected{};
    std::array<quint8, kThemeSlots> standaloneSelected{};
    std::vector<MediaResource> resources = std::vector<MediaResource>(kResourceSlots);
    qint16 lastResource = 0;
    std::vector<QString> pendingDeletions = std::vector<QString>(kResourceSlots);
    qint16 lastPendingDeletion = 0;

    QuestionnaireSettings settings;

    QString filePath;    // empty for a questionnaire never saved
    QString mediaFolder; // folder of the file, with its trailing "/"
    QString title;       // file name without folder and extension
    QString workFolder;  // this run's temporary folder, with its trailing "/"
    qint16 currentTheme = 0;
    bool modified = false;

    ProgramContext context;
    Prompter &prompter() const;

    // The editor's undo levels; emptied by resetToDefaults().
    UndoHistory undoHistory;

    // The exclusive hold on the questionnaire file (see questionnairefile.h).
    FileHold hold;

    // Empties the questionnaire, restores every setting and releases the file.
    void resetToDefaults();
    // resetToDefaults() followed by the one "Examen" theme that a new program shows.
    void makeBlank();

    // Appends a theme; with 50 themes present, shows the limit message and returns false.
    [[nodiscard]] bool addTheme(const QString &name, const QString &questionLabel,
                                const QString &inverseQuestionLabel);
    void deleteTheme(int index);

    // Copies the file into the work folder and appends it as a new resource. Returns its index,
    // or 0 when the file name has nothing before its first period or the list is full.
    // `storedName` overrides the file name kept for it (an import that avoids a clash).
    int addResource(const QString &sourcePath, MediaKind kind, const QString &storedName = {});
    void deleteResource(int index);
    // Takes back the resource just added (its copy failed): nothing refers to it yet.
    void removeLastResource();
    QString resourcePath(int index) const;

    // Creates this run's work folder, private to the user (0700) under an unpredictable name
    // ("KV-" and six letters) in workFolderBase(), with its media folders. False only when no
    // folder can be made there at all (full, read-only): a name already taken is never a reason.
    [[nodiscard]] bool createWorkFolder();
    // Where work folders go: the user's runtime folder ($XDG_RUNTIME_DIR) when it exists and is
    // the user's alone, else the system's temporary folder. Ends with "/".
    static QString workFolderBase();
    // Deletes this run's work folder and nothing else.
    void removeWorkFolder();
    // Deletes the work folders that runs of this user left when they ended without doing it
    // (killed, a machine stopped): those whose process no longer exists. Only folders of this
    // user that bear our mark are touched, never a link.
    static void removeStaleWorkFolders();

    QuestionnaireStatistics statistics() const;

    // Calls `visit(cell)` on each of the six cells of rows 0 to rowCount (the spare row
    // included) of every theme in use.
    template <typename Visit> void forEachCell(Visit &&visit)
    {
        for (int t = 0; t <= lastTheme; ++t) {
            Theme &theme = themes[t];
            for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
                QuestionRow &row = theme.rows[r];
                for (QString *cell : {&row.question, &row.answer, &row.wrongAnswer1,
                                      &row.wrongAnswer2, &row.reserved, &row.comment})
                    visit(*cell);
            }
        }
    }
};

// The display name of a file name: everything before its first period.
QString displayNameOf(const QString &fileName);

// The resource index of a media reference: the text from its fourth character read as a number
// line ("$@%012" and "$@%0 12" are both 12).
int mediaReferenceIndex(QStringView cell);
// A media reference as the editor creates it: "$@%0" followed by the index.
QString mediaReference(int index);
[[nodiscard]] bool isMediaReference(QStringView cell);

// The text a user sees in a cell: the plain text of a rich-text document, otherwise the cell as
// it is (media references included).
QString plainText(QStringView cell);

// Removes every CR LF pair, including pairs that form when another pair is removed.
QString stripLineBreaks(QString text);

} // namespace kv
