/*
 * Checks that an exception thrown in a click handler ends up as a critical prompt and leaves the
 * event loop running. The test needs its own main(), because the application object must be a
 * VentaroApplication, which is given the fake prompts when the test object is built.
 */
#include "FakePrompts.h"
#include "monitor/shell/VentaroApplication.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

class tst_EventBoundary : public QObject {
    Q_OBJECT

public:
    explicit tst_EventBoundary(VentaroApplication& app)
        : app_(app) {
        app_.setPrompts(&prompts_);
    }

private:
    VentaroApplication& app_;
    FakePrompts prompts_;

private Q_SLOTS:
    void init() { prompts_.clear(); }

    void anEscapedErrorEndsOnlyItsHandler() {
        QPushButton button;
        int after = 0;
        QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("boom"); });
        QObject::connect(&button, &QPushButton::clicked, [&after] { ++after; });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(prompts_.texts(), QStringList{QStringLiteral("boom")});
        QCOMPARE(prompts_.shown().at(0).icon, Prompts::Icon::Critical);
        // Qt calls slots in the order they were connected. The exception leaves the emission in
        // the first one, so the second is not reached.
        QCOMPARE(after, 0);

        // The program goes on: the next event is handled normally.
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        QTRY_VERIFY(ran);
    }
};

int main(int argc, char** argv) {
    VentaroApplication app(argc, argv);
    tst_EventBoundary test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EventBoundary.moc"
