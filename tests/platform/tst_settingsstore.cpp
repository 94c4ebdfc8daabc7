/*
 * Exercises a registry-like tree of keys and named values that SettingsStore keeps in one file.
 * The tests write through one store object and read back through the same one or a fresh one on
 * the same path, which shows what really reached the file. They also cover how the path is chosen
 * and several threads writing to the file together.
 */
#include "platform/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace kv;

namespace {
const QString kKavelioKey = u"Software/Apps OVX/Kavelio/Version 1.5"_qs;
}

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.filePath(u"registry.ini"_qs); }

private slots:
    // Qt Test runs this before each test function and each data row, so none sees values left by
    // another, although m_dir is shared by them all.
    void init() { QFile::remove(storePath()); }

    void keepsValuesExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("one blank") << u" "_qs;
        QTest::newRow("sign-position number") << u" 1"_qs;
        QTest::newRow("comma list") << u"a, b, c"_qs;
        QTest::newRow("path with accents") << u"/home/élève/Mes questionnaires/quiz.kvf"_qs;
        QTest::newRow("quotes and equals") << u"x = \"y\"; @Variant(z)"_qs;
        // A null QString compares equal to an empty one, so this row passes only if the stored
        // empty value comes back instead of the fallback "absent".
        QTest::newRow("empty") << QString();
    }
    void keepsValuesExactly()
    {
        QFETCH(QString, value);
        SettingsStore store(storePath());
        QVERIFY(store.setValue(kKavelioKey, u"Valeur"_qs, value));
        // Reads through a second store, so the value has to come from the file and not from the
        // first object's memory.
        QCOMPARE(SettingsStore(storePath()).value(kKavelioKey, u"Valeur"_qs, u"absent"_qs), value);
    }

    void handlesKeysDefaultValuesAndDeletion()
    {
        SettingsStore store(storePath());
        QVERIFY(
            store.setValue(u"Software/Apps OVX/Kavescore"_qs, u"Chemin"_qs, u"/data/kv.dat"_qs));
        // The empty name addresses the key's default value, which lives beside named ones such as
        // Version without clashing.
        QVERIFY(
            store.setValue(u"Software/Apps OVX/OVXUpdate/Kavelio"_qs, QString(), u"1.5.297"_qs));
        QVERIFY(
            store.setValue(u"Software/Apps OVX/OVXUpdate/Kavelio"_qs, u"Version"_qs, u"1.5"_qs));
        QVERIFY(store.createKey(u"Software/Apps OVX/OVXUpdate/Autre"_qs));
        // The slash here belongs to the value's name and must not be taken for a step down to a
        // subkey.
        QVERIFY(store.setValue(kKavelioKey, u"Nom/avec barre"_qs, u"x"_qs));

        QCOMPARE(store.value(u"Software/Apps OVX/OVXUpdate/Kavelio"_qs, QString()), u"1.5.297"_qs);
        QCOMPARE(store.subkeys(u"Software/Apps OVX/OVXUpdate"_qs),
                 (QStringList{u"Autre"_qs, u"Kavelio"_qs}));
        // Only direct children are listed. Kavelio appears because a value was written deeper,
        // under its "Version 1.5" key.
        QCOMPARE(store.subkeys(u"Software/Apps OVX"_qs),
                 (QStringList{u"Kavelio"_qs, u"Kavescore"_qs, u"OVXUpdate"_qs}));
        QStringList names = store.valueNames(u"Software/Apps OVX/OVXUpdate/Kavelio"_qs);
        names.sort();
        QCOMPARE(names, (QStringList{QString(), u"Version"_qs}));
        QCOMPARE(store.value(kKavelioKey, u"Nom/avec barre"_qs), u"x"_qs);
        QVERIFY(store.keyExists(u"Software/Apps OVX/OVXUpdate/Autre"_qs));
        QVERIFY(!store.keyExists(u"Software/Apps OVX/Nulle part"_qs));

        QVERIFY(store.removeValue(u"Software/Apps OVX/Kavescore"_qs, u"Chemin"_qs));
        QVERIFY(!store.contains(u"Software/Apps OVX/Kavescore"_qs, u"Chemin"_qs));
        // A key outlives its last value. Removing a value from a key that does not exist also
        // succeeds, and must not create that key.
        QVERIFY(store.keyExists(u"Software/Apps OVX/Kavescore"_qs));
        QVERIFY(store.removeValue(u"Software/Apps OVX/Absent"_qs, u"Chemin"_qs));
        QVERIFY(!store.keyExists(u"Software/Apps OVX/Absent"_qs));

        // Takes the whole subtree along: the keys below OVXUpdate go with it, while its siblings
        // stay.
        QVERIFY(store.removeKey(u"Software/Apps OVX/OVXUpdate"_qs));
        QVERIFY(!store.keyExists(u"Software/Apps OVX/OVXUpdate/Kavelio"_qs));
        QCOMPARE(store.subkeys(u"Software/Apps OVX"_qs),
                 (QStringList{u"Kavelio"_qs, u"Kavescore"_qs}));
    }

    void environmentChoosesTheFile()
    {
        qputenv("KAVELIO_SETTINGS", storePath().toLocal8Bit());
        SettingsStore store;
        // Cleared before filePath() is asked, so the path must have been settled at construction;
        // the next default store then falls back to the usual location.
        qunsetenv("KAVELIO_SETTINGS");
        QCOMPARE(store.filePath(), storePath());
        QVERIFY(SettingsStore().filePath().endsWith(u"/Apps OVX/registry.ini"_qs));
    }

    void writersAtOnceLoseNothing()
    {
        // Several programs write the shared file at once; each write must survive.
        constexpr int kWriters = 4;
        constexpr int kWrites = 25;
        std::vector<std::thread> writers;
        std::atomic<int> failures = 0;
        for (int w = 0; w < kWriters; ++w) {
            // Each thread opens its own store, as a separate program would. The index w is copied
            // because the loop goes on changing it, while failures is shared and therefore atomic.
            writers.emplace_back([this, w, &failures] {
                SettingsStore store(storePath());
                for (int i = 0; i < kWrites; ++i)
                    failures += !store.setValue(u"Software/Apps OVX/Programme %1"_qs.arg(w),
                                                u"Valeur %1"_qs.arg(i), QString::number(i));
            });
        }
        for (std::thread &writer : writers)
            writer.join();
        QCOMPARE(failures.load(), 0);
        SettingsStore store(storePath());
        // Each writer used its own key and 25 distinct names, so a write overwritten by another
        // thread would show up as a count below 25.
        for (int w = 0; w < kWriters; ++w)
            QCOMPARE(store.valueNames(u"Software/Apps OVX/Programme %1"_qs.arg(w)).size(), kWrites);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
