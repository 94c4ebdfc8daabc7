/*
 * Checks that sounds, music and video really come out of the media code, by measuring samples and
 * frames instead of listening or looking. Sound files go through a decoder, MIDI through the
 * synthesiser, and video through a player whose frames land in a sink. Decoding and playback are
 * asynchronous, so the tests wait in short steps that run the event loop, with a limit on the
 * number of steps. The other tests hold that missing or unsuitable files give nothing, and that
 * the player module is loaded only when something is to be played.
 */
#include "media/lazymediaplayer.h"
#include "media/midisynth.h"
#include "media/systemmediaplayer.h"

#include <QApplication>
#include <QAudioDecoder>
#include <QFile>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

using namespace kv;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(KV_FIXTURES_DIR "/media/") + name;
}

// The loudest sample of what `decoder` makes of `source`, and how many samples it made.
std::pair<int, qint64> decode(const QString &source)
{
    QAudioDecoder decoder;
    QFile file(source); // a file of the program's resources is read by Qt, not by the decoder
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    decoder.setSourceDevice(&file);
    int loudest = 0;
    qint64 count = 0;
    // Runs from the event loop, during the waits below, and adds to the two locals it holds by
    // reference. A sample format other than the two handled here still counts its samples but
    // leaves the peak at 0.
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        const QAudioBuffer buffer = decoder.read();
        if (buffer.format().sampleFormat() == QAudioFormat::Int16) {
            const qint16 *data = buffer.constData<qint16>();
            // The sample is widened to int before qAbs because -32768 has no positive counterpart
            // in 16 bits.
            for (qsizetype i = 0; i < buffer.sampleCount(); ++i)
                loudest = qMax(loudest, qAbs(int(data[i])));
        } else if (buffer.format().sampleFormat() == QAudioFormat::Float) {
            const float *data = buffer.constData<float>();
            // Brings floats to the 16-bit scale, so one threshold serves both formats: 0.5 becomes
            // 16383.
            for (qsizetype i = 0; i < buffer.sampleCount(); ++i)
                loudest = qMax(loudest, int(qAbs(data[i]) * 32767));
        }
        count += buffer.sampleCount();
    });
    // Both spies are in place before start(), so an early end or error is not missed.
    QSignalSpy finished(&decoder, &QAudioDecoder::finished);
    QSignalSpy failed(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error));
    decoder.start();
    // Waits at most 100 × 50 ms, about 5 s. Running out of time is not reported as such: the
    // caller gets whatever was decoded so far.
    for (int i = 0; i < 100 && finished.isEmpty() && failed.isEmpty(); ++i)
        QTest::qWait(50);
    return {loudest, count};
}

} // namespace

class TestMedia : public QObject
{
    Q_OBJECT

private slots:
    void rendersMidiThroughTheSoundFont()
    {
        // The font comes from the machine, so its absence skips the test instead of failing it.
        if (MidiSynth::soundFont().isEmpty())
            QSKIP("no General MIDI sound font is installed");
        const QList<qint16> samples = MidiSynth::render(fixture(u"arpege.mid"_qs), 5.0);
        QVERIFY(samples.size() > 44100); // four eighth notes at 120 beats a minute: about 1 s
        int loudest = 0;
        for (const qint16 sample : samples)
            loudest = qMax(loudest, qAbs(int(sample)));
        QVERIFY2(loudest > 1000, qPrintable(QString::number(loudest)));
    }

    void badMusicPlaysNothing()
    {
        QCOMPARE(MidiSynth::render(fixture(u"absent.mid"_qs), 1.0).size(), 0);
        QCOMPARE(MidiSynth::render(fixture(u"la440.wav"_qs), 1.0).size(), 0);
        // The variable holds for the whole process, so it is removed again at the end. The music
        // file is a good one here: only the font is missing, and falling back on an installed font
        // would give samples and fail the test.
        qputenv("KAVELIO_SOUNDFONT", "/nulle/part.sf2");
        QCOMPARE(MidiSynth::render(fixture(u"arpege.mid"_qs), 1.0).size(), 0);
        MidiSynth synth;
        QVERIFY(!synth.play(fixture(u"arpege.mid"_qs)));
        qunsetenv("KAVELIO_SOUNDFONT");
    }

    void decodesSounds_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("fixture") << fixture(u"la440.wav"_qs);
        for (const BuiltInSound sound :
             {BuiltInSound::EndOfExam, BuiltInSound::TimeUp, BuiltInSound::WrongAnswer,
              BuiltInSound::RightAnswer, BuiltInSound::ExamOpened})
            QTest::newRow(qPrintable(QString::number(int(sound))))
                << builtInSoundPath(sound);
    }
    void decodesSounds()
    {
        QFETCH(QString, source);
        const auto [loudest, count] = decode(source);
        // A source that could not be opened comes back as {0, 0} and fails here, before its level
        // is looked at.
        QVERIFY2(count > 1000, qPrintable(QString::number(count)));
        QVERIFY(loudest > 3000);
    }

    void decodesVideoFrames()
    {
        // A video of our own, five frames of 32 × 24 pixels, read through the same player that
        // plays videos in the organiser and the exam, into a sink instead of a screen.
        QMediaPlayer player;
        QVideoSink sink;
        player.setVideoSink(&sink);
        QSize frameSize;
        int frames = 0;
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&](const QVideoFrame &frame) {
            // An invalid frame has no size of its own and would overwrite the one kept from the
            // last real frame.
            if (frame.isValid()) {
                frameSize = frame.size();
                ++frames;
            }
        });
        player.setSource(QUrl::fromLocalFile(fixture(u"couleurs.avi"_qs)));
        player.play();
        // Stops at the end of the video, at an error, or after about 5 s; the checks below tell
        // these apart only by the error and the frames received.
        for (int i = 0; i < 100 && player.mediaStatus() != QMediaPlayer::EndOfMedia &&
                        player.error() == QMediaPlayer::NoError;
             ++i)
            QTest::qWait(50);
        QCOMPARE(player.error(), QMediaPlayer::NoError);
        // One frame is enough, so the result does not hang on how many of the five the player
        // delivers.
        QVERIFY(frames > 0);
        QCOMPARE(frameSize, QSize(32, 24));
    }

    void missingMediaPlayNothing()
    {
        SystemMediaPlayer player;
        player.playSound(fixture(u"absent.wav"_qs), false);
        player.playMusic(fixture(u"absent.mid"_qs));
        QWidget area;
        player.playVideo(fixture(u"absent.avi"_qs), &area);
        // A video that cannot be played must not leave an empty video widget behind in the area it
        // was given.
        QVERIFY(area.findChildren<QWidget *>().isEmpty());
        player.stopAll();
    }

    // Kavelio loads the players from their module at the first sound, not at its start.
    void modulePlayersLoadAtFirstUse()
    {
        LazyMediaPlayer player(QStringLiteral(KV_SUITE_DIR "/kvmediaplayer.so"));
        player.stopAll(); // stopping loads nothing
        QVERIFY(!player.isLoaded());
        player.playBuiltInSound(BuiltInSound::ExamOpened, false);
        QVERIFY(player.isLoaded());
        player.stopAll();

        // A module that is not there must leave the call harmless: it returns, and the player
        // still says it is not loaded.
        LazyMediaPlayer missing(QStringLiteral(KV_SUITE_DIR "/absent.so"));
        missing.playMusic(QStringLiteral("/absent.mid"));
        QVERIFY(!missing.isLoaded());
    }
};

// The tests create a QWidget, which needs a QApplication, so the guiless main used by other tests
// would not do.
QTEST_MAIN(TestMedia)
#include "tst_media.moc"
