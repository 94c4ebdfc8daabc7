#pragma once

#include <QDialog>

namespace kv {

class ProgramStarter;

// The about box of an assistant: its name and version, and the maker's web site, which opens in
// the desktop's browser.
class AssistantAboutDialog : public QDialog
{
    Q_OBJECT

public:
    AssistantAboutDialog(const QString &name, const QString &version, ProgramStarter &starter,
                         QWidget *parent = nullptr);
};

} // namespace kv
