/*
 * Declares a modal-style options dialog that edits the application's settings through widgets
 * filled by load() and read back by accept().
 */
#pragma once

#include "workspace/workspacesettings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace kv {

class KavelioApp;

// "Options de Kavelio": start-up document, dock icon, tool-bar look and the maintenance tools.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    OptionsDialog(KavelioApp &app, QWidget *parent);

    // Stores the widgets' choices in the settings before closing.
    void accept() override;

private:
    QWidget *generalTab();
    QWidget *interfaceTab();
    QWidget *troubleshootingTab();
    void load(const WorkspaceSettings &settings);
    void chooseExistingDocument();
    void restoreDefaults();

    // Held by reference: the application must outlive the dialog.
    KavelioApp &m_app;
    // The path pending in the dialog; it reaches the settings in accept().
    QString m_existingDocument;
    // Button ids 0 to 2 are the stored start-up values.
    QButtonGroup *m_startup = nullptr;
    QLabel *m_existingLabel = nullptr;
    QCheckBox *m_dockIcon = nullptr;
    QCheckBox *m_toolbarText = nullptr;
    QCheckBox *m_flatToolbars = nullptr;
    QCheckBox *m_formatToolbar = nullptr;
    QCheckBox *m_dialogTips = nullptr;
    QComboBox *m_style = nullptr;
    QCheckBox *m_checkConfiguration = nullptr;
    QCheckBox *m_checkUpdates = nullptr;
};

} // namespace kv
