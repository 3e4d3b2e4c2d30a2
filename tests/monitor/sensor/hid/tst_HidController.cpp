/*
 * Drives HidController through a fake backend and checks its device list at start-up, on plugging
 * and unplugging, and while a device is lent out. A test changes the backend with plug() or
 * unplug(), and announce() then makes the controller rebuild its list and emit DeviceChange. A
 * device taken with checkOut() survives such a rebuild until release(), while one that is not lent
 * is replaced; QPointers show when an object is gone. Tests that need a filled list wait in
 * startedController() for the first notice, as the list is empty before it.
 */
#include "FakeHid.h"
#include "MessageBox.h"
#include "monitor/sensor/hid/HidController.h"
#include "monitor/sensor/hid/HidDevice.h"

#include <QtTest>

namespace {

// Gives index and name in one string, such as 1:Pellago RH, so a single comparison covers order,
// numbering and length of the list. Returning true keeps the enumeration going.
QStringList productsOf(HidController& controller) {
    QStringList products;
    controller.enumerate([&](HidDevice* device, int index) {
        products.append(QStringLiteral("%1:%2").arg(index).arg(device->productName()));
        return true;
    });
    return products;
}

HidDevice::DataHandler counting(int& count) {
    return [&count](HidDevice*, quint8, const quint8*, quint16) { ++count; };
}

// How the main window lets go of its sensor when it is pulled out while a
// message box opened by the sensor's data handler is still up.
enum class LetGo { ReleaseOnUnplug, ReleaseThenUnplug, DetachOnUnplug };

} // namespace

class tst_HidController : public QObject {
    Q_OBJECT

private slots:
    void init();

    void firstDeviceChangeOnceEventLoopRuns();
    void noBackendMeansNoDevices();
    void checkOut_data();
    void checkOut();
    void enumerationStopsWhenAsked();
    void deviceThatCannotBeOpenedIsListed();
    void plugAndUnplugRebuildList();
    void checkedOutDeviceOutlivesItsList();
    void releaseStopsReadingAndKeepsDeviceListed();
    void deviceLetGoWhileItsReportIsHandled_data();
    void deviceLetGoWhileItsReportIsHandled();

private:
    // Waits for the start-up notice.
    std::unique_ptr<HidController> startedController();

    // Controllers get a plain pointer to this backend, so each must be gone before init() replaces
    // it; the tests keep theirs as locals.
    std::unique_ptr<FakeBackend> backend_;
    // Shared with the backend so that a test can push reports even after the sensor is unplugged.
    std::shared_ptr<FakeLine> sensorLine_;
};

// Runs before each test and each data row. The keyboard gets no line and so cannot be opened; the
// plugging order gives it index 0 and the sensor index 1.
void tst_HidController::init() {
    backend_ = std::make_unique<FakeBackend>();
    sensorLine_ = std::make_shared<FakeLine>();
    backend_->plug(FakeBackend::device(QStringLiteral("/dev/hidraw0"), QStringLiteral("Keyboard")));
    backend_->plug(
        FakeBackend::device(QStringLiteral("/dev/hidraw1"), QStringLiteral("Pellago RH")),
        sensorLine_);
}

std::unique_ptr<HidController> tst_HidController::startedController() {
    auto controller = std::make_unique<HidController>(backend_.get());
    // The spy is set up before the event loop runs, so the notice cannot be missed. wait() gives
    // up after five seconds, and the caller then gets null.
    QSignalSpy changes(controller.get(), &HidController::DeviceChange);
    if (!changes.wait())
        return nullptr;
    return controller;
}

void tst_HidController::firstDeviceChangeOnceEventLoopRuns() {
    HidController controller(backend_.get());
    QSignalSpy changes(&controller, &HidController::DeviceChange);
    // Nothing is listed or signalled from the constructor, so whoever connects right after it
    // still gets the first notice.
    QCOMPARE(changes.size(), 0);
    QCOMPARE(controller.count(), 0);

    QTRY_COMPARE(changes.size(), 1);
    QCOMPARE(productsOf(controller), (QStringList{"0:Keyboard", "1:Pellago RH"}));
    // One more pass of the event loop would bring out a second start-up notice.
    QCoreApplication::processEvents();
    QCOMPARE(changes.size(), 1);
}

void tst_HidController::noBackendMeansNoDevices() {
    HidController controller(nullptr);
    QSignalSpy changes(&controller, &HidController::DeviceChange);
    QTRY_COMPARE(changes.size(), 1);
    QCOMPARE(controller.count(), 0);
    QCOMPARE(controller.checkOut(0), nullptr);
}

void tst_HidController::checkOut_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("product"); // empty: nothing to check out

    QTest::newRow("first") << 0 << "Keyboard";
    QTest::newRow("last") << 1 << "Pellago RH";
    QTest::newRow("negative") << -1 << QString();
    QTest::newRow("past the end") << 2 << QString();
}

void tst_HidController::checkOut() {
    QFETCH(int, index);
    QFETCH(QString, product);

    const auto controller = startedController();
    QVERIFY(controller);
    HidDevice* device = controller->checkOut(index);
    if (product.isEmpty()) {
        QCOMPARE(device, nullptr);
        return;
    }
    QVERIFY(device);
    QCOMPARE(device->productName(), product);
}

void tst_HidController::enumerationStopsWhenAsked() {
    const auto controller = startedController();
    QVERIFY(controller);
    QList<int> visited;
    controller->enumerate([&](HidDevice*, int index) {
        visited.append(index);
        return false;
    });
    QCOMPARE(visited, QList<int>{0});
}

void tst_HidController::deviceThatCannotBeOpenedIsListed() {
    const auto controller = startedController();
    QVERIFY(controller);
    QCOMPARE(controller->count(), 2);
    QVERIFY(!controller->checkOut(0)->hasReadWriteAccess());
    QVERIFY(controller->checkOut(1)->hasReadWriteAccess());
}

void tst_HidController::plugAndUnplugRebuildList() {
    const auto controller = startedController();
    QVERIFY(controller);
    QSignalSpy changes(controller.get(), &HidController::DeviceChange);

    backend_->plug(FakeBackend::device(QStringLiteral("/dev/hidraw2"), QStringLiteral("Mouse")));
    backend_->announce();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(productsOf(*controller), (QStringList{"0:Keyboard", "1:Pellago RH", "2:Mouse"}));

    backend_->unplug(QStringLiteral("/dev/hidraw0"));
    backend_->announce();
    QCOMPARE(changes.size(), 2);
    // Indexes move up after a removal: the sensor goes from 1 to 0, so an index is good only until
    // the next change.
    QCOMPARE(productsOf(*controller), (QStringList{"0:Pellago RH", "1:Mouse"}));
}

void tst_HidController::checkedOutDeviceOutlivesItsList() {
    const auto controller = startedController();
    QVERIFY(controller);
    const QPointer<HidDevice> sensor = controller->checkOut(1);
    int reports = 0;
    sensor->setOnData(counting(reports));
    // Never checked out, so nobody can hold it.
    QPointer<HidDevice> unlent;
    // The first device is the keyboard. It stays plugged in, yet its object goes with the rebuild,
    // which lists a new one for it.
    controller->enumerate([&](HidDevice* device, int) {
        unlent = device;
        return false;
    });

    backend_->unplug(QStringLiteral("/dev/hidraw1"));
    backend_->announce();
    QCOMPARE(controller->count(), 1);
    QVERIFY(!unlent);
    QVERIFY(sensor);
    sensorLine_->push(QByteArray::fromHex("00 01"));
    QTRY_COMPARE(reports, 1);

    // The sensor is no longer in the list, so release() drops the last hold on it and it is
    // deleted at once.
    controller->release(sensor);
    QVERIFY(!sensor);
    QCOMPARE(controller->count(), 1);
}

void tst_HidController::releaseStopsReadingAndKeepsDeviceListed() {
    const auto controller = startedController();
    QVERIFY(controller);
    const QPointer<HidDevice> sensor = controller->checkOut(1);
    int reports = 0;
    sensor->setOnData(counting(reports));
    sensorLine_->push(QByteArray::fromHex("00 01"));
    QTRY_COMPARE(reports, 1);

    controller->release(sensor);
    QVERIFY(sensor);
    QVERIFY(!sensor->isAttached());
    QVERIFY(!sensor->isReading());
    QList<HidDevice*> listed;
    controller->enumerate([&](HidDevice* device, int) {
        listed.append(device);
        return true;
    });
    QVERIFY(listed.contains(sensor.data()));

    // Released devices are not held back: the next list drops them.
    backend_->announce();
    QVERIFY(!sensor);
}

void tst_HidController::deviceLetGoWhileItsReportIsHandled_data() {
    QTest::addColumn<LetGo>("letGo");

    QTest::newRow("released once unplugged") << LetGo::ReleaseOnUnplug;
    QTest::newRow("released, then unplugged") << LetGo::ReleaseThenUnplug;
    QTest::newRow("detached once unplugged") << LetGo::DetachOnUnplug;
}

void tst_HidController::deviceLetGoWhileItsReportIsHandled() {
    QFETCH(LetGo, letGo);

    const auto controller = startedController();
    QVERIFY(controller);
    const QPointer<HidDevice> sensor = controller->checkOut(1);
    // Connected after start-up, so the first notice does not trigger it. It runs inside
    // announce(), hence while the sensor's handler is still waiting in the message box.
    connect(controller.get(), &HidController::DeviceChange, controller.get(), [&] {
        if (letGo == LetGo::ReleaseOnUnplug)
            controller->release(sensor);
        else if (letGo == LetGo::DetachOnUnplug)
            sensor->setOnData({});
    });
    int handled = 0;
    sensor->setOnData([&](HidDevice*, quint8, const quint8*, quint16) {
        ++handled;
        showMessageBox([&] {
            if (letGo == LetGo::ReleaseThenUnplug)
                controller->release(sensor);
            backend_->unplug(QStringLiteral("/dev/hidraw1"));
            backend_->announce();
        });
    });

    sensorLine_->push(QByteArray::fromHex("00 01"));
    QTRY_COMPARE(handled, 1);

    // Detaching does not end the loan: the unplugged sensor stays until release().
    if (letGo == LetGo::DetachOnUnplug) {
        QVERIFY(sensor);
        QVERIFY(!sensor->isAttached());
        QVERIFY(!sensor->isReading());
        controller->release(sensor);
    }
    // The object must not be deleted while its own delivery is still on the call stack, so its end
    // is waited for rather than expected at once.
    QTRY_VERIFY(!sensor);
    QCOMPARE(handled, 1);
    QCOMPARE(productsOf(*controller), QStringList{"0:Keyboard"});
}

QTEST_GUILESS_MAIN(tst_HidController)
#include "tst_HidController.moc"
