/*
 * Runs the hidapi backend against fake hidraw nodes, from enumeration and opening to reads,
 * writes, hotplug and device loss. Each test row gets a fresh testbed and a backend made after it;
 * the test plugs a device, opens its node path through the backend and then plays the device
 * through the testbed. Input is delivered on the device side and read from the connection, output
 * goes the other way. A read is expected to give the report length, 0 when it ends without a
 * report, or -1 on failure.
 */
#include "HidrawTestbed.h"
#include "SampleDescriptors.h"
#include "monitor/sensor/hidapi/HidapiBackend.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

// The descriptor call needs its namespace: unqualified, it would find this function and recurse.
FakeHidDevice sensor() {
    return {
        0x04D8, 0xF2C4, 0x0200, "Norvane", "Pellago RH", "SN-0042", SampleDescriptors::sensor()};
}

FakeHidDevice keyboardWithoutProductString() {
    return {0x046D, 0xC31C, 0x0110, "Logitech", {}, {}, SampleDescriptors::keyboard()};
}

FakeHidDevice mouseWithTwoCollections() {
    return {0x1BCF,
            0x0005,
            0x0014,
            "Maker",
            "Combo Mouse",
            "M1",
            SampleDescriptors::mouseAndConsumer()};
}

QList<HidDeviceInfo> entriesAt(const QList<HidDeviceInfo>& devices, const QString& path) {
    QList<HidDeviceInfo> found;
    for (const HidDeviceInfo& info : devices) {
        if (info.path == path)
            found.append(info);
    }
    return found;
}

// Bytes counting up from first, so a lost, repeated or shifted byte shows in a comparison:
// numbered(0x10, 32) runs from 0x10 to 0x2F. Values past 0xFF wrap to 0.
QByteArray numbered(quint8 first, int length) {
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(first + i);
    return bytes;
}

} // namespace

class tst_HidapiBackend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void enumeratesAndOpens_data();
    void enumeratesAndOpens();
    void openFailsForAMissingNode();
    void readsReportsInOrder_data();
    void readsReportsInOrder();
    void writesTheWholeReport_data();
    void writesTheWholeReport();
    void plugAndUnplugRaiseDevicesChanged();
    void pulledDeviceFailsReadsAndWrites();
    void readWithoutDeadlineEndsOnReportOrInterruption();

private:
    // The backend goes before the testbed it looks at.
    std::unique_ptr<HidrawTestbed> testbed_;
    std::unique_ptr<HidapiBackend> backend_;
};

void tst_HidapiBackend::initTestCase() {
    HidrawTestbed probe;
    QVERIFY2(HidrawTestbed::redirectsThisProcess(), "the test must run under umockdev-wrapper");
}

// Runs before each data row, so node numbers start again at hidraw0 every time. The testbed has to
// stand first, or the backend would look at the real system.
void tst_HidapiBackend::init() {
    testbed_ = std::make_unique<HidrawTestbed>();
    backend_ = std::make_unique<HidapiBackend>();
}

// Also runs after a failed row. The order is that of init reversed, so the backend never outlives
// the devices it watches.
void tst_HidapiBackend::cleanup() {
    backend_.reset();
    testbed_.reset();
}

void tst_HidapiBackend::enumeratesAndOpens_data() {
    QTest::addColumn<FakeHidDevice>("device");
    QTest::addColumn<int>("inputLength");
    QTest::addColumn<int>("outputLength");

    QTest::newRow("sensor") << sensor() << 65 << 65;
    QTest::newRow("keyboard without product string") << keyboardWithoutProductString() << 9 << 2;
    QTest::newRow("two collections with report IDs") << mouseWithTwoCollections() << 5 << 33;
}

void tst_HidapiBackend::enumeratesAndOpens() {
    QFETCH(FakeHidDevice, device);
    QFETCH(int, inputLength);
    QFETCH(int, outputLength);

    // A second device makes the lookup by path count. In the keyboard row both devices are
    // identical except for their place and node.
    testbed_->plug(keyboardWithoutProductString());
    const QString path = testbed_->plug(device);

    const QList<HidDeviceInfo> devices = backend_->enumerate();
    QCOMPARE(devices.size(), 2);
    const QList<HidDeviceInfo> entries = entriesAt(devices, path);
    // One entry per node, even for the device with two top-level collections.
    QCOMPARE(entries.size(), 1);
    const HidDeviceInfo& info = entries.first();
    QCOMPARE(info.vendorId, device.vendorId);
    QCOMPARE(info.productId, device.productId);
    QCOMPARE(info.version, device.version);
    QCOMPARE(info.manufacturer, device.manufacturer);
    QCOMPARE(info.product, device.product);
    // For the keyboard, product and serial are expected to be empty.
    QCOMPARE(info.serial, device.serial);
    QCOMPARE(info.inputReportLength, inputLength);
    QCOMPARE(info.outputReportLength, outputLength);

    const std::unique_ptr<HidConnection> connection = backend_->open(path);
    QVERIFY(connection);
    QCOMPARE(connection->inputReportLength(), inputLength);
    QCOMPARE(connection->outputReportLength(), outputLength);
}

void tst_HidapiBackend::openFailsForAMissingNode() {
    testbed_->plug(sensor());
    // The only device plugged is hidraw0, so number 7 has no node.
    QVERIFY(!backend_->open(QStringLiteral("/dev/hidraw7")));
}

void tst_HidapiBackend::readsReportsInOrder_data() {
    QTest::addColumn<FakeHidDevice>("device");
    QTest::addColumn<QByteArray>("idByte"); // what hidraw leaves out of each report

    QTest::newRow("without report IDs: a 0 in front") << sensor() << QByteArray(1, '\0');
    QTest::newRow("with report IDs: as delivered") << mouseWithTwoCollections() << QByteArray();
}

void tst_HidapiBackend::readsReportsInOrder() {
    QFETCH(FakeHidDevice, device);
    QFETCH(QByteArray, idByte);

    const QString path = testbed_->plug(device);
    const std::unique_ptr<HidConnection> connection = backend_->open(path);
    QVERIFY(connection);
    const int length = connection->inputReportLength();
    // The reports are full length because a pseudo-terminal carries a byte stream without report
    // boundaries. For the sensor they hold 64 bytes each, 0x01 to 0x40, 0x41 to 0x80 and 0x81 to
    // 0xC0, so no value occurs twice and a mix-up of reports cannot go unnoticed.
    const QList<QByteArray> delivered = {numbered(0x01, length - idByte.size()),
                                         numbered(0x41, length - idByte.size()),
                                         numbered(0x81, length - idByte.size())};
    for (const QByteArray& report : delivered)
        testbed_->deliverInput(path, report);

    QByteArray buffer;
    for (const QByteArray& report : delivered) {
        QCOMPARE(connection->read(buffer, 1000), length);
        QCOMPARE(buffer, idByte + report);
    }
    // With all three reports taken, a read that may not wait finds nothing: no byte was left over.
    QCOMPARE(connection->read(buffer, 0), 0);
}

void tst_HidapiBackend::writesTheWholeReport_data() {
    QTest::addColumn<FakeHidDevice>("device");
    QTest::addColumn<QByteArray>("report");

    // Byte 0 is the report ID, 0 for a device without IDs, and the 64 data bytes follow. The other
    // row sends ID 3 with 32 data bytes, the longest output report of that device.
    QByteArray command(65, '\0');
    command[1] = 10;
    command[2] = 1;
    QTest::newRow("without report IDs: leading 0 kept") << sensor() << command;
    QTest::newRow("with report IDs")
        << mouseWithTwoCollections() << QByteArray(1, '\x03') + numbered(0x10, 32);
}

void tst_HidapiBackend::writesTheWholeReport() {
    QFETCH(FakeHidDevice, device);
    QFETCH(QByteArray, report);

    const QString path = testbed_->plug(device);
    const std::unique_ptr<HidConnection> connection = backend_->open(path);
    QVERIFY(connection);

    const std::optional<HidError> error = connection->write(report);
    // The condition guards the dereference, since the message may be evaluated even when the check
    // passes.
    QVERIFY2(!error, error ? qPrintable(error->text) : "");
    QCOMPARE(testbed_->takeOutput(path, int(report.size())), report);
}

void tst_HidapiBackend::plugAndUnplugRaiseDevicesChanged() {
    // The spy is in place before the plug, so an early signal is not missed.
    QSignalSpy changes(backend_.get(), &HidBackend::devicesChanged);

    const QString path = testbed_->plug(sensor());
    QTRY_VERIFY(!changes.isEmpty());
    QCOMPARE(entriesAt(backend_->enumerate(), path).size(), 1);

    // Signals already recorded for the plug must not satisfy the wait for the unplug.
    changes.clear();
    testbed_->unplug(path);
    QTRY_VERIFY(!changes.isEmpty());
    QVERIFY(entriesAt(backend_->enumerate(), path).isEmpty());
}

void tst_HidapiBackend::pulledDeviceFailsReadsAndWrites() {
    const QString path = testbed_->plug(sensor());
    const std::unique_ptr<HidConnection> connection = backend_->open(path);
    QVERIFY(connection);

    testbed_->hangUp(path);

    QByteArray buffer;
    // A lost device has to give -1, distinct from the 0 of a read that merely ran out of time.
    QCOMPARE(connection->read(buffer, 1000), -1);
    const std::optional<HidError> error = connection->write(QByteArray(65, '\0'));
    QVERIFY(error);
    QVERIFY(error->code != 0);
    QCOMPARE(error->text, QString::fromLocal8Bit(std::strerror(error->code)));
}

void tst_HidapiBackend::readWithoutDeadlineEndsOnReportOrInterruption() {
    const QString path = testbed_->plug(sensor());
    const std::unique_ptr<HidConnection> connection = backend_->open(path);
    QVERIFY(connection);
    const int length = connection->inputReportLength();
    // Starts at 1, which is neither the report length of 65 nor the 0 of an interrupted read, so
    // the checks below can pass only on a value the reader stored.
    std::atomic<int> first = 1;
    std::atomic<int> second = 1;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        QByteArray buffer;
        first = connection->read(buffer, -1);
        second = connection->read(buffer, -1);
    }));
    reader->start();
    // Should the interruption not end the wait, hanging up the device does.
    const auto ending = qScopeGuard([&] {
        testbed_->hangUp(path);
        reader->wait();
    });

    // The sensor has no report IDs, so 64 delivered bytes come back as 65.
    testbed_->deliverInput(path, numbered(0x01, length - 1));
    QTRY_COMPARE(first.load(), length);
    // The first result is in, but the reader may not have entered its second read yet. An
    // interruption that comes this early must still end that read.
    connection->interruptRead();
    QTRY_COMPARE(second.load(), 0);
}

QTEST_GUILESS_MAIN(tst_HidapiBackend)
#include "tst_HidapiBackend.moc"
