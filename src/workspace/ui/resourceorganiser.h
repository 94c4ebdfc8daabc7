#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

class FileChooser;
class MediaPlayer;
class Prompter;
class Questionnaire;
struct WorkspaceSettings;

// "Organiser les ressources": the pictures, sounds, music and videos of the questionnaire, with a
// preview, and the commands that add, rename, replace, delete, open and insert them.
class ResourceOrganiser : public QDialog
{
    Q_OBJECT

public:
    ResourceOrganiser(Questionnaire &q, MediaPlayer &player, Prompter &prompter,
                      FileChooser &chooser, WorkspaceSettings &settings, int preselected,
                      QWidget *parent);
    ~ResourceOrganiser() override;

    QTreeWidget *tree() const { return m_tree; }

signals:
    // "Insérer": the chosen resource goes into the current cell.
    void insertRequested(int resource);
    void helpRequested(const QString &page);

public:
    // The resource of the selected entry; 0 when a group or nothing is selected.
    int selectedResource() const;
    void selectResource(int index);

    void addFiles();
    void renameResource();
    void replaceResource();
    void deleteResource();
    void insertResource();
    void openWithApplication();
    void enlargePicture();

private:
    void fill(int select);
    void showPreview();
    QTreeWidgetItem *group(int kind) const;

    Questionnaire &m_q;
    MediaPlayer &m_player;
    Prompter &m_prompter;
    FileChooser &m_chooser;
    WorkspaceSettings &m_settings;
    QTreeWidget *m_tree;
    QStackedWidget *m_preview;
    QLabel *m_picture;
    QWidget *m_videoArea;
    QList<QPushButton *> m_resourceButtons;
    QPushButton *m_enlarge;
};

} // namespace kv
