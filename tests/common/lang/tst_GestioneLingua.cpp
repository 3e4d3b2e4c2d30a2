/*
 * Checks in which order GestioneLingua calls the translators attached to it when the language
 * switches. The translators of a test write into one shared journal, so comparing a single list
 * shows who was called, with which language and when. A switch makes two passes: the attached
 * translators first apply the language, then they are told of the change. The last tests attach or
 * destroy a translator during the second pass, where the dispatcher's list changes under it.
 */
#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// Writes what the dispatcher asks of it into a shared journal and, like a
// window's translator, leaves the dispatcher when it goes.
class RecordingTranslator final : public LanguageTranslator {
public:
    RecordingTranslator(QString name, QStringList& journal, GestioneLingua& dispatcher)
        : name_(std::move(name))
        , journal_(journal)
        , dispatcher_(dispatcher) {
        // Attaching can call applyLanguage() at once when a switch has already happened, so the
        // name and the journal must be initialised before this line.
        dispatcher_.attach(this);
    }
    // Leaving here also covers a translator destroyed in the middle of a switch.
    ~RecordingTranslator() override { dispatcher_.detach(this); }

    void applyLanguage(int language) override {
        journal_ << QStringLiteral("%1 applies %2").arg(name_).arg(language);
    }
    void languageChanged() override {
        journal_ << name_ + QStringLiteral(" changed");
        if (onChanged)
            onChanged();
    }

    // Runs inside languageChanged(), which lets a test open or close another window while the
    // dispatcher is still going through its list.
    std::function<void()> onChanged;

private:
    QString name_;
    QStringList& journal_;
    GestioneLingua& dispatcher_;
};

} // namespace

class tst_GestioneLingua : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInItalian() { QCOMPARE(GestioneLingua().activeLanguage(), Language::Italian); }

    void everyWindowAppliesBeforeAnyHandlerRuns() {
        GestioneLingua dispatcher;
        QStringList journal;
        RecordingTranslator main(QStringLiteral("main"), journal, dispatcher);
        RecordingTranslator alarm(QStringLiteral("alarm"), journal, dispatcher);

        dispatcher.setActiveLanguage(Language::English);
        dispatcher.setActiveLanguage(Language::Spanish);

        QCOMPARE(dispatcher.activeLanguage(), Language::Spanish);
        // English is 2 and Spanish is 3. Both windows apply 2 before either is told of it, so a
        // handler in one window can rely on the texts of the other.
        QCOMPARE(journal, QStringList({"main applies 2", "alarm applies 2", "main changed",
                                       "alarm changed", "main applies 3", "alarm applies 3",
                                       "main changed", "alarm changed"}));
    }

    void numbersThatAreNoLanguageAreIgnored() {
        GestioneLingua dispatcher;
        QStringList journal;
        RecordingTranslator main(QStringLiteral("main"), journal, dispatcher);
        dispatcher.setActiveLanguage(Language::English);
        // Drops the entries of the valid switch, so anything found later comes from the two
        // refused numbers.
        journal.clear();

        dispatcher.setActiveLanguage(0);
        dispatcher.setActiveLanguage(4);

        QCOMPARE(dispatcher.activeLanguage(), Language::English);
        QVERIFY(journal.isEmpty());
    }

    void aWindowAttachedAfterASwitchStartsInTheActiveLanguage() {
        GestioneLingua dispatcher;
        QStringList journal;
        RecordingTranslator italianWindow(QStringLiteral("italian"), journal, dispatcher);
        // A window is designed in Italian, so attaching while Italian is active asks nothing of
        // it.
        QVERIFY(journal.isEmpty());

        dispatcher.setActiveLanguage(Language::Spanish);
        journal.clear();
        RecordingTranslator late(QStringLiteral("late"), journal, dispatcher);
        dispatcher.attach(&late); // a second attach is no second window

        // The late window applies the language once and gets no "changed", since for it nothing
        // has switched.
        QCOMPARE(journal, QStringList({"late applies 3"}));
    }

    void aWindowClosedByAHandlerIsNotCalledAgain() {
        GestioneLingua dispatcher;
        QStringList journal;
        RecordingTranslator main(QStringLiteral("main"), journal, dispatcher);
        auto countdown =
            std::make_unique<RecordingTranslator>(QStringLiteral("countdown"), journal, dispatcher);
        // `main` attached first, so its handler destroys `countdown` while that one is still due
        // in the same pass. It has applied 2 but is never told "changed", and the second switch
        // does not reach it.
        main.onChanged = [&] { countdown.reset(); };

        dispatcher.setActiveLanguage(Language::English);
        dispatcher.setActiveLanguage(Language::Spanish);

        QCOMPARE(journal, QStringList({"main applies 2", "countdown applies 2", "main changed",
                                       "main applies 3", "main changed"}));
    }

    void aWindowOpenedByAHandlerAppliesOnlyOnce() {
        GestioneLingua dispatcher;
        QStringList journal;
        RecordingTranslator main(QStringLiteral("main"), journal, dispatcher);
        std::unique_ptr<RecordingTranslator> alarm;
        main.onChanged = [&] {
            // The handler runs on each switch; the check keeps it from replacing the window it
            // opened earlier.
            if (!alarm)
                alarm = std::make_unique<RecordingTranslator>(QStringLiteral("alarm"), journal,
                                                              dispatcher);
        };

        dispatcher.setActiveLanguage(Language::English);

        // The new window takes the language on attaching. The running pass does not go on to it,
        // or "alarm changed" would follow.
        QCOMPARE(journal, QStringList({"main applies 2", "main changed", "alarm applies 2"}));
    }
};

// The dispatcher calls its translators directly, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(tst_GestioneLingua)
#include "tst_GestioneLingua.moc"
