#pragma once

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// Small pieces that the options dialogs of the publishers share.
namespace kv::optionswidgets {

// A colour button showing its colour (as the suite stores colours: red + 256 × green + 65536 ×
// blue): a swatch, not a bar across the dialog.
void showSwatch(QPushButton *swatch, qint32 value);

// A list of choices selected by a click, with the context menu of choices.
QListWidget *choiceList(const QStringList &items, QWidget *parent);

// A label whose mnemonic gives the keyboard to `buddy`.
QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent);

} // namespace kv::optionswidgets
