#pragma once

#include <QWizard>

namespace kv {

// The frame shared by the update and repair assistants: a classic wizard with the suite's header
// and watermark pictures, French buttons, and "À propos de …" as a button of its own, since a
// Linux window manager has no system menu a program could add to.
class WizardFrame : public QWizard
{
    Q_OBJECT

public:
    // `title`: "Assistant Mise à jour des applications Orvane"; `aboutText`: the about button's
    // caption ("&À propos de OVXUpdate...").
    WizardFrame(const QString &title, const QString &aboutText, QWidget *parent = nullptr);

    // The pictures are drawn, not loaded: nothing to be missing from an installation.
    static QPixmap headerPicture();
    static QPixmap watermarkPicture();

signals:
    void aboutRequested();
};

} // namespace kv
