/*
 * Manages the questionnaire's media files in a tree grouped by kind, with a preview beside it and
 * commands to add, rename, replace, delete, insert or open them. Each leaf of the tree stores the
 * number of its resource, counted from 1, and 0 stands for "no resource"; the commands start from
 * that number as selectedResource() reads it. A change of selection runs showPreview(), which
 * picks the preview page and enables the buttons. Commands that alter the list call fill()
 * afterwards, which rebuilds the whole tree and selects a given resource. Inserting emits the
 * number and closes the dialog.
 */
#include "workspace/ui/resourceorganiser.h"

#include "core/paths.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "widgets/screenfit.h"
#include "workspace/medialibrary.h"
#include "workspace/ui/builtinpictures.h"
#include "workspace/ui/filechooser.h"
#include "workspace/workspacesettings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kv {
namespace {

// Holds the resource number on a leaf. Group headings never get it, so reading it from one yields
// 0.
constexpr int kResourceRole = Qt::UserRole + 1;
// The order must follow the numeric values of MediaKind, because group() uses the kind directly as
// the position of a top-level item.
const QStringList kGroups = {QStringLiteral("Images"), QStringLiteral("Sons"),
                             QStringLiteral("Musiques"), QStringLiteral("Vidéos")};

// "Aperçu de l'image": the picture at full size; a click or a key closes it.
class PictureWindow : public QLabel
{
public:
    // Created without a parent, so it is a window of its own, and it deletes itself on closing
    // because nothing else keeps a pointer to it.
    explicit PictureWindow(const QImage &image)
    {
        setWindowTitle(QStringLiteral("Aperçu de l'image"));
        setAttribute(Qt::WA_DeleteOnClose);
        setPixmap(QPixmap::fromImage(image));
        setAlignment(Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent *) override { close(); }
    void keyPressEvent(QKeyEvent *) override { close(); }
};

} // namespace

ResourceOrganiser::ResourceOrganiser(Questionnaire &q, MediaPlayer &player, Prompter &prompter,
                                     FileChooser &chooser, WorkspaceSettings &settings,
                                     int preselected, QWidget *parent)
    : QDialog(parent), m_q(q), m_player(player), m_prompter(prompter), m_chooser(chooser),
      m_settings(settings), m_tree(new QTreeWidget(this)), m_preview(new QStackedWidget(this))
{
    setWindowTitle(QStringLiteral("Organiser les ressources"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(230);

    // The preview: nothing, a picture, play and stop for sounds and music, or a video area.
    m_preview->addWidget(new QWidget(m_preview));
    // The pages of the stack are known by position: 0 empty, 1 picture, 2 sound and music, 3
    // video. showPreview() uses these numbers, so a page inserted between them shifts the later
    // ones.
    m_picture = new QLabel(m_preview);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(240, 180);
    m_preview->addWidget(m_picture);
    auto *sound = new QWidget(m_preview);
    auto *play = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay),
                                 QStringLiteral("&Lire"), sound);
    auto *stop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop),
                                 QStringLiteral("Arrê&ter"), sound);
    auto *soundLayout = new QHBoxLayout(sound);
    soundLayout->addStretch();
    soundLayout->addWidget(play);
    soundLayout->addWidget(stop);
    soundLayout->addStretch();
    m_preview->addWidget(sound);
    auto *video = new QWidget(m_preview);
    m_videoArea = new QWidget(video);
    m_videoArea->setMinimumSize(240, 160);
    // Without this a plain child widget lets its parent's background show through, and the black
    // palette would not be seen.
    m_videoArea->setAutoFillBackground(true);
    m_videoArea->setPalette(QPalette(Qt::black));
    auto *playVideo = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay),
                                      QStringLiteral("L&ire"), video);
    auto *stopVideo = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop),
                                      QStringLiteral("&Arrêter"), video);
    auto *videoButtons = new QHBoxLayout;
    videoButtons->addWidget(playVideo);
    videoButtons->addWidget(stopVideo);
    auto *videoLayout = new QVBoxLayout(video);
    videoLayout->addWidget(m_videoArea, 1);
    videoLayout->addLayout(videoButtons);
    m_preview->addWidget(video);

    connect(play, &QPushButton::clicked, this, [this] {
        const int index = selectedResource();
        if (index == 0)
            return;
        // Music and sounds go through separate calls of the player, although they share this page
        // and its buttons.
        if (m_q.resources[index].kind == MediaKind::Music)
            m_player.playMusic(m_q.resourcePath(index));
        else
            m_player.playSound(m_q.resourcePath(index), false);
    });
    connect(stop, &QPushButton::clicked, this, [this] {
        // Both are stopped whatever is selected: changing the selection does not silence a sound,
        // so one started earlier may still be playing when a piece of music is selected.
        m_player.stopSound();
        m_player.stopMusic();
    });
    connect(playVideo, &QPushButton::clicked, this, [this] {
        if (const int index = selectedResource())
            m_player.playVideo(m_q.resourcePath(index), m_videoArea);
    });
    connect(stopVideo, &QPushButton::clicked, this, [this] { m_player.stopVideo(); });

    const auto command = [this](const QString &caption, void (ResourceOrganiser::*slot)()) {
        auto *button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    QPushButton *add = command(QStringLiteral("&Ajouter..."), &ResourceOrganiser::addFiles);
    QPushButton *rename = command(QStringLiteral("&Renommer"), &ResourceOrganiser::renameResource);
    QPushButton *replace =
        command(QStringLiteral("Rem&placer par..."), &ResourceOrganiser::replaceResource);
    QPushButton *remove = command(QStringLiteral("&Supprimer"), &ResourceOrganiser::deleteResource);
    QPushButton *insert = command(QStringLiteral("&Insérer"), &ResourceOrganiser::insertResource);
    QPushButton *open =
        command(QStringLiteral("&Modifier"), &ResourceOrganiser::openWithApplication);
    // Kept out of m_resourceButtons because a selected resource is not enough for it:
    // showPreview() enables it only once a picture has been read.
    m_enlarge = command(QStringLiteral("A&grandir"), &ResourceOrganiser::enlargePicture);
    // Enter inserts the selected resource unless another button has the focus.
    insert->setDefault(true);
    // The commands that need a resource; showPreview() disables them together when a group heading
    // is selected. Adding stays available.
    m_resourceButtons = {rename, replace, remove, insert, open};

    auto *internet = new QPushButton(QStringLiteral("I&nternet"), this);
    auto *downloads = new QMenu(internet);
    for (const auto &[caption, kind] : {std::pair{QStringLiteral("Images"), MediaKind::Image},
                                        std::pair{QStringLiteral("Sons"), MediaKind::Sound},
                                        std::pair{QStringLiteral("Musiques"), MediaKind::Music}})
        downloads->addAction(caption, this, [this, kind = kind] {
            // The lambda has its own copy of the kind, since it runs long after the loop variable
            // is gone.
            m_prompter.openUrl(medialibrary::downloadPage(kind));
        });
    internet->setMenu(downloads);
    auto *help = new QPushButton(QStringLiteral("Ai&de"), this);
    connect(help, &QPushButton::clicked, this, [this] {
        emit helpRequested(QStringLiteral("Boîte de dialogue Organiser les ressources.htm"));
    });
    // The help key goes through the button's click, so both ways emit the same page.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help,
            &QPushButton::click);
    auto *close = new QPushButton(QStringLiteral("&Fermer"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {add, rename, replace, remove, insert, open, m_enlarge, internet})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto *previewBox = new QVBoxLayout;
    previewBox->addWidget(new QLabel(QStringLiteral("Aperçu :"), this));
    previewBox->addWidget(m_preview, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(m_tree, 2);
    left->addLayout(previewBox, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &ResourceOrganiser::showPreview);
    // A double-click on a group heading is left to the tree, which folds or unfolds it; on a
    // resource it inserts and closes.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedResource())
            insertResource();
    });
    resizeWithinScreen(*this, QSize(620, 560));
    // Comes last because filling the tree runs showPreview(), which uses the preview pages,
    // m_resourceButtons and m_enlarge.
    fill(preselected);
}

ResourceOrganiser::~ResourceOrganiser()
{
    // The video is shown in m_videoArea, a child of this dialog. It must stop here, while the
    // widget still exists, as the children are destroyed after this body.
    m_player.stopVideo();
}

// `kind` is the numeric value of a MediaKind; the headings exist only once fill() has created
// them.
QTreeWidgetItem *ResourceOrganiser::group(int kind) const
{
    return m_tree->topLevelItem(kind);
}

// Clearing the tree loses the current item, so a caller that wants to keep the selection must read
// its number beforehand and pass it in.
void ResourceOrganiser::fill(int select)
{
    m_tree->clear();
    for (const QString &caption : kGroups) {
        auto *item = new QTreeWidgetItem(m_tree, {caption});
        // Headings can be selected, which shows the empty preview, but the short list of flags
        // leaves out dragging and dropping.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setExpanded(true);
    }
    for (int i = 1; i <= m_q.lastResource; ++i) {
        const MediaResource &resource = m_q.resources[i];
        auto *item = new QTreeWidgetItem(group(int(resource.kind)), {resource.displayName});
        item->setData(0, kResourceRole, i);
        // The file name is shown apart because renaming changes only the display name.
        item->setToolTip(0, resource.fileName);
    }
    m_tree->expandAll();
    selectResource(select);
    // Called outright so that the preview and the buttons match the new tree without relying on a
    // change signal.
    showPreview();
}

int ResourceOrganiser::selectedResource() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? item->data(0, kResourceRole).toInt() : 0;
}

// Searches by number, not by caption, so two resources with the same name stay distinct. A number
// that no leaf holds, 0 included, falls back to the first heading and therefore to the empty
// preview.
void ResourceOrganiser::selectResource(int index)
{
    for (int kind = 0; kind < m_tree->topLevelItemCount(); ++kind) {
        QTreeWidgetItem *parent = group(kind);
        for (int child = 0; child < parent->childCount(); ++child)
            if (parent->child(child)->data(0, kResourceRole).toInt() == index) {
                m_tree->setCurrentItem(parent->child(child));
                m_tree->scrollToItem(parent->child(child));
                return;
            }
    }
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(group(0));
}

void ResourceOrganiser::showPreview()
{
    const int index = selectedResource();
    for (QPushButton *button : std::as_const(m_resourceButtons))
        button->setEnabled(index > 0);
    m_enlarge->setEnabled(false);
    // Stops before the page changes, so a video does not go on playing in a hidden area. Sounds
    // and music are left running.
    m_player.stopVideo();
    if (index == 0) {
        m_preview->setCurrentIndex(0);
        return;
    }
    const MediaResource &resource = m_q.resources[index];
    switch (resource.kind) {
    case MediaKind::Image: {
        // Read at the preview's size: a damaged or huge picture costs nothing and shows nothing.
        QImageReader reader(paths::resolveCaseInsensitive(m_q.resourcePath(index)));
        const QSize full = reader.size();
        const QSize box(240, 180);
        // Only pictures larger than the box are reduced, keeping their proportions: 1200 x 600 is
        // read as 240 x 120, while 100 x 50 keeps its size. When the reader cannot tell the size
        // beforehand, no scaling is asked for.
        if (full.isValid() && (full.width() > box.width() || full.height() > box.height()))
            reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        // An unreadable file sets an empty pixmap, so the previous picture does not stay on show.
        m_picture->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
        m_enlarge->setEnabled(!image.isNull());
        m_preview->setCurrentIndex(1);
        break;
    }
    case MediaKind::Sound:
    case MediaKind::Music:
        m_preview->setCurrentIndex(2);
        break;
    case MediaKind::Video:
        m_preview->setCurrentIndex(3);
        break;
    }
}

void ResourceOrganiser::addFiles()
{
    // Slot 0 is never used, so the highest number is kResourceSlots - 1. Once it is reached the
    // command ends before asking for files.
    if (m_q.lastResource >= kResourceSlots - 1)
        return;
    const QStringList files =
        m_chooser.openFiles(this, QStringLiteral("Ajouter des ressources"),
                            m_settings.addResourcesFolder, medialibrary::addFilter());
    if (files.isEmpty())
        return;
    // The folder is remembered from the first file chosen, whether or not any file is then added.
    m_settings.addResourcesFolder = QFileInfo(files.first()).absolutePath();
    const QList<int> added = medialibrary::addFiles(m_q, files);
    // Selects the last resource added. When none was, the current number is read before fill()
    // clears the tree, so the selection holds.
    fill(added.isEmpty() ? selectedResource() : added.last());
}

void ResourceOrganiser::renameResource()
{
    const int index = selectedResource();
    if (index == 0)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, QStringLiteral("Renommer une ressource"), QStringLiteral("Entrez le nouveau nom :"),
        QLineEdit::Normal, m_q.resources[index].displayName, &ok);
    // An empty name counts as giving up. A name already in use is accepted, since resources are
    // told apart by number.
    if (!ok || name.isEmpty())
        return;
    m_q.resources[index].displayName = name;
    m_q.modified = true;
    fill(index);
}

void ResourceOrganiser::replaceResource()
{
    const int index = selectedResource();
    if (index == 0)
        return;
    const QString file = m_chooser.openFile(this, QStringLiteral("Remplacer une ressource"),
                                            m_settings.addResourcesFolder,
                                            medialibrary::replaceFilter(m_q.resources[index].kind));
    // The chooser starts in the folder remembered by addFiles(), but a replacement does not update
    // it. The filter is made for the resource's present kind.
    if (file.isEmpty())
        return;
    // The resource keeps its number, and fill() selects it again with its new file in the preview.
    // On failure the tree stays as it was.
    if (medialibrary::replaceFile(m_q, index, file))
        fill(index);
}

void ResourceOrganiser::deleteResource()
{
    const int index = selectedResource();
    if (index == 0)
        return;
    if (!m_prompter.askYesNo(MessageIcon::Question, QStringLiteral("Confirmation de suppression"),
                             QStringLiteral("Êtes-vous sûr de vouloir supprimer la ressource "
                                            "sélectionnée ?")))
        return;
    // Playback ends before the resource goes, as the player may be using its file.
    m_player.stopAll();
    m_q.deleteResource(index);
    // Stays on the same number where possible. If deleting number 5 lowers the last one to 4, then
    // 4 is selected; if none remain the result is 0, which selects the first heading.
    fill(qMin(index, int(m_q.lastResource)));
}

void ResourceOrganiser::insertResource()
{
    const int index = selectedResource();
    if (index == 0)
        return;
    m_player.stopAll();
    // Emitted before accept(), so directly connected receivers act while the dialog is still open.
    emit insertRequested(index);
    accept();
}

void ResourceOrganiser::openWithApplication()
{
    const int index = selectedResource();
    if (index == 0)
        return;
    const QString file = paths::resolveCaseInsensitive(m_q.resourcePath(index));
    // The file is tested first, so a missing one gives the same message as a failed opening and is
    // never handed to the desktop. A true result means only that the request was passed on.
    if (!QFileInfo(file).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        m_prompter.message(MessageIcon::Warning, QStringLiteral("Modifier une ressource"),
                           QStringLiteral("Aucune application n'est associée avec la ressource "
                                          "sélectionnée."));
}

void ResourceOrganiser::enlargePicture()
{
    const int index = selectedResource();
    if (index == 0)
        return;
    // The file is read again because the preview may hold only a reduced picture. It may have
    // changed since it was previewed, hence the second test for a null image.
    const QImage image(paths::resolveCaseInsensitive(m_q.resourcePath(index)));
    if (image.isNull())
        return;
    auto *window = new PictureWindow(image);
    window->show();
}

} // namespace kv
