#pragma once

#include <QDialog>

namespace kv {

class Prompter;

// "À propos de Kavelio": the product, its version, and links to the maker's pages.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(Prompter &prompter, QWidget *parent);
};

} // namespace kv
