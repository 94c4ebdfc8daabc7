#include "widgets/filedialogs.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

// Qt's own dialogs speak French whatever the session's language: the sizes of the file dialog.
class TestFrenchWords : public QObject
{
    Q_OBJECT

private slots:
    void sizesAreFrench()
    {
        kv::filedialogs::installFrenchTranslations(*QApplication::instance());
        QCOMPARE(QLocale().formattedDataSize(100), u"100 octets"_qs);
    }
};

QTEST_MAIN(TestFrenchWords)
#include "tst_frenchwords.moc"
