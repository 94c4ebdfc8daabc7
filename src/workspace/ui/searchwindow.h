#pragma once

#include "workspace/searchengine.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class KavelioApp;
class MainWindow;

// "Rechercher" / "Remplacer": finds a text in the grid's cells and opens each match in the
// inline editor with the text selected; in replace mode replaces one match or all of them. It
// stays open beside the main window; its choices are kept in the settings.
class SearchWindow : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Find, Replace };

    SearchWindow(KavelioApp &app, MainWindow &window, Mode mode);
    ~SearchWindow() override;

    Mode mode() const { return m_mode; }

    // "&Suivant": true when a match was found (and opened).
    bool findNext();
    // "&Remplacer": replaces the selected match, or finds one first.
    void replace();
    // "Remplacer &tout".
    void replaceAll();

    QLineEdit *searchEdit() const { return m_search; }
    QLineEdit *replaceEdit() const { return m_replace; }
    QComboBox *directionBox() const { return m_direction; }
    QCheckBox *columnBox(int position) const; // positions 1 to 5
    QCheckBox *wholeWordBox() const { return m_wholeWord; }
    QCheckBox *matchCaseBox() const { return m_matchCase; }
    QRadioButton *allThemesButton() const { return m_allThemes; }
    QPushButton *nextButton() const { return m_next; }

signals:
    void helpRequested(const QString &page);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readSettings();
    void storeSettings();
    void restartSearch();
    // Replaces the editor's selection when it is the text searched; false otherwise.
    bool replaceSelection();
    void updateNext();
    SearchRequest request() const;

    KavelioApp &m_app;
    MainWindow &m_window;
    Mode m_mode;
    bool m_firstSearch = true;
    bool m_replacingAll = false;
    int m_replaceCount = 0;
    QString m_statusBefore;

    QLineEdit *m_search;
    QLineEdit *m_replace;
    QComboBox *m_direction;
    QRadioButton *m_currentTheme;
    QRadioButton *m_allThemes;
    QCheckBox *m_questions;
    QCheckBox *m_answers;
    std::array<QCheckBox *, 3> m_extra{};
    std::array<std::optional<gridcommands::CellColumn>, 3> m_extraColumns{};
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QPushButton *m_next;
    QPushButton *m_cancel;
    QList<QPushButton *> m_replaceButtons;
    std::optional<SearchMatch> m_lastMatch;
};

} // namespace kv
