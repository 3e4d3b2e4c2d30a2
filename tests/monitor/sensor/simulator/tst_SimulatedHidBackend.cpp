/*
 * Drives a simulated HID backend the way an application would: list the devices, open one by path,
 * then read, write and pull it. Most tests write a short scenario, build a backend from it through
 * backendFor and check what the connection returns. A read gives the report length, 0 when it
 * timed out or was interrupted, and -1 once the device is gone; a write gives no value on success.
 * Devices can change through scheduled events, which need a running event loop, or at once through
 * plugNow and unplugNow. Threaded tests join their reader before the objects it uses go away.
 */
#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <numeric>

namespace {

// Long enough never to pass in a test; a read that must return earlier
// fails the test by hanging past the QTRY limit instead of passing.
constexpr int LongWaitMs = 30000;

// Devices are numbered from zero in the order of the scenario's device lines, and one that is not
// plugged in yet keeps its number.
QString PathOf(int deviceIndex) {
    return SimulatedHidBackend::devicePath(deviceIndex);
}

QStringList PathsOf(const QList<HidDeviceInfo>& devices) {
    QStringList paths;
    for (const HidDeviceInfo& device : devices)
        paths << device.path;
    return paths;
}

// Fills the rest with zeros, as a padded report has them: Bytes({0x00, 0x09, 0xC4}, 6) is 00 09 C4
// 00 00 00. There must be no more values than the length allows.
QByteArray Bytes(std::initializer_list<int> values, int length) {
    QByteArray bytes(length, '\0');
    int i = 0;
    for (const int value : values)
        bytes[i++] = static_cast<char>(value);
    return bytes;
}

// A file that cannot be opened reads as empty text, so a missing file fails a comparison with
// expected lines and needs no check of its own.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestSimulatedHidBackend : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so each starts with an empty folder and no
    // sent.txt left by another. Replacing the old object deletes the old folder.
    void init();
    void listsPluggedDevicesInScenarioOrder();
    void opensOnlyPresentOpenableDevices();
    void readsPaddedReportsInOrderThenTimesOut();
    void firstReportWaitsOnePace();
    void reopeningGoesOnWithTheQueue();
    void appendsWrittenReportsAsHexLines();
    void unplugAndPlugChangeTheEnumeration();
    void pulledDeviceFailsItsConnection();
    void plugInAgainStartsTheReportsOver();
    void playsScheduledEvents();
    void pullingWakesAWaitingRead();
    void interruptionEndsAWaitOrTheNextOne();
    void readsOnAThreadWhileWritingOnThis();
    void buildsFromAScenarioFile();

private:
    // Returns null and prints the parser's message when the text is faulty, so callers check the
    // result before using it.
    std::unique_ptr<SimulatedHidBackend> backendFor(const QString& text);

    // The folder against which the scenarios' relative file names are resolved; it exists as long
    // as this object does.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSimulatedHidBackend::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

std::unique_ptr<SimulatedHidBackend> TestSimulatedHidBackend::backendFor(const QString& text) {
    QString error;
    std::optional<Scenario> scenario =
        ParseScenario(text, QStringLiteral("test.scenario"), QDir(dir_->path()), &error);
    if (!scenario) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return std::make_unique<SimulatedHidBackend>(std::move(*scenario));
}

// A device whose first event is a plug starts out absent, and ten minutes is too far off for it to
// appear during the test.
void TestSimulatedHidBackend::listsPluggedDevicesInScenarioOrder() {
    const auto backend =
        backendFor("device product=\"Pellago RH\" manufacturer=Norvane serial=S1 vid=04D8 pid=003F "
                   "version=0200 input=14 output=9\n"
                   "device product=\"Joins later\"\nplug 600000\n"
                   "device product=\"\" vid=1234 pid=ABCD openable=no\n");
    QVERIFY(backend);

    const QList<HidDeviceInfo> devices = backend->enumerate();
    // The absent device leaves a gap: the third one keeps path 2 instead of moving up, so a path
    // means the same device for good.
    QCOMPARE(PathsOf(devices), (QStringList{PathOf(0), PathOf(2)}));
    const HidDeviceInfo& sensor = devices.at(0);
    QCOMPARE(sensor.product, QStringLiteral("Pellago RH"));
    QCOMPARE(sensor.manufacturer, QStringLiteral("Norvane"));
    QCOMPARE(sensor.serial, QStringLiteral("S1"));
    QCOMPARE(sensor.vendorId, 0x04D8);
    QCOMPARE(sensor.productId, 0x003F);
    QCOMPARE(sensor.version, 0x0200);
    QCOMPARE(sensor.inputReportLength, 14);
    QCOMPARE(sensor.outputReportLength, 9);
    const HidDeviceInfo& unnamed = devices.at(1);
    QCOMPARE(unnamed.product, QString());
    QCOMPARE(unnamed.vendorId, 0x1234);
    QCOMPARE(unnamed.productId, 0xABCD);
}

// Covers the ways an open can be refused: the device is marked closed, it is absent, its index is
// past the end, or the path is not a simulated one. Each gives null.
void TestSimulatedHidBackend::opensOnlyPresentOpenableDevices() {
    const auto backend =
        backendFor("device input=9 output=7\ndevice openable=no\ndevice\nplug 600000\n");
    QVERIFY(backend);

    const std::unique_ptr<HidConnection> connection = backend->open(PathOf(0));
    QVERIFY(connection);
    QCOMPARE(connection->inputReportLength(), 9);
    QCOMPARE(connection->outputReportLength(), 7);
    QVERIFY(!backend->open(PathOf(1)));
    QVERIFY(!backend->open(PathOf(2))); // not plugged in yet
    QVERIFY(!backend->open(PathOf(3)));
    QVERIFY(!backend->open(QStringLiteral("/dev/hidraw0")));
}

// With pace=0 both reports are ready at once, so the long waits return early. A read delivers the
// full input length: a zero report ID, the bytes, then zeros. The second report fills it exactly,
// 1 + 5 = 6.
void TestSimulatedHidBackend::readsPaddedReportsInOrderThenTimesOut() {
    const auto backend = backendFor("device input=6 pace=0\nreport 09 C4\nreport 0A 01 02 03 04\n");
    QVERIFY(backend);
    const auto connection = backend->open(PathOf(0));
    QVERIFY(connection);

    QByteArray buffer;
    QCOMPARE(connection->read(buffer, LongWaitMs), 6);
    QCOMPARE(buffer, Bytes({0x00, 0x09, 0xC4}, 6));
    QCOMPARE(connection->read(buffer, LongWaitMs), 6);
    QCOMPARE(buffer, Bytes({0x00, 0x0A, 0x01, 0x02, 0x03, 0x04}, 6));
    // An empty queue is a timeout and not a failure, so the result is 0 both without waiting and
    // after a short wait.
    QCOMPARE(connection->read(buffer, 0), 0);
    QCOMPARE(connection->read(buffer, 20), 0);
}

// The first report is due one pace after the start and not at the moment of opening, so with a
// pace of ten minutes both reads time out.
void TestSimulatedHidBackend::firstReportWaitsOnePace() {
    const auto backend = backendFor("device pace=600000\nreport 01\n");
    QVERIFY(backend);
    const auto connection = backend->open(PathOf(0));
    QByteArray buffer;
    QCOMPARE(connection->read(buffer, 0), 0);
    QCOMPARE(connection->read(buffer, 20), 0);
}

void TestSimulatedHidBackend::reopeningGoesOnWithTheQueue() {
    const auto backend = backendFor("device input=2 pace=0\nreport 01\nreport 02\n");
    QVERIFY(backend);
    QByteArray buffer;
    // The connection is a temporary and closes at the end of this statement. The place in the
    // queue belongs to the device, so the next connection gets report 02 and not 01 again.
    QCOMPARE(backend->open(PathOf(0))->read(buffer, LongWaitMs), 2);
    QCOMPARE(buffer, Bytes({0, 1}, 2));
    QCOMPARE(backend->open(PathOf(0))->read(buffer, LongWaitMs), 2);
    QCOMPARE(buffer, Bytes({0, 2}, 2));
}

void TestSimulatedHidBackend::appendsWrittenReportsAsHexLines() {
    const QString sent = dir_->filePath(QStringLiteral("sent.txt"));
    // Puts a line in the file beforehand to show that recording appends and keeps what is there.
    QFile earlier(sent);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("00 01\n");
    earlier.close();
    const auto backend = backendFor("device\nwrites sent.txt\ndevice\n");
    QVERIFY(backend);
    const auto recorded = backend->open(PathOf(0));
    const auto unrecorded = backend->open(PathOf(1));

    QCOMPARE(recorded->write(QByteArray::fromHex("00ab0c")), std::nullopt);
    QCOMPARE(recorded->write(Bytes({0x00, 0xFF}, 4)), std::nullopt);
    // A device without a writes line accepts the report and records nothing, which is why the text
    // below has no second "00 01".
    QCOMPARE(unrecorded->write(QByteArray::fromHex("0001")), std::nullopt);
    // Read while the connection is still open, so each line must have reached the file by the time
    // its write returned. The whole buffer is recorded, report ID and trailing zeros included.
    QCOMPARE(ReadText(sent), QStringLiteral("00 01\n00 AB 0C\n00 FF 00 00\n"));

    const std::optional<HidError> empty = recorded->write(QByteArray());
    QVERIFY(empty);
    QCOMPARE(empty->code, EINVAL);
}

void TestSimulatedHidBackend::unplugAndPlugChangeTheEnumeration() {
    const auto backend = backendFor("device product=A\ndevice product=B\n");
    QVERIFY(backend);
    QSignalSpy changes(backend.get(), &HidBackend::devicesChanged);
    QList<QStringList> seen;
    // The receiver lives in the same thread, so this runs inside the signal. It proves that the
    // list is already up to date when the signal goes out.
    connect(backend.get(), &HidBackend::devicesChanged, this,
            [&] { seen << PathsOf(backend->enumerate()); });

    // Pulling an absent device and plugging in a present one change nothing and must stay silent,
    // so these four calls give two signals. Device 0 then returns to the front of the list, not to
    // its end.
    backend->unplugNow(0);
    backend->unplugNow(0);
    backend->plugNow(1);
    backend->plugNow(0);

    QCOMPARE(changes.count(), 2);
    QCOMPARE(seen, (QList<QStringList>{{PathOf(1)}, {PathOf(0), PathOf(1)}}));
}

void TestSimulatedHidBackend::pulledDeviceFailsItsConnection() {
    const auto backend = backendFor("device input=2 pace=0\nreport 01\n");
    QVERIFY(backend);
    const auto connection = backend->open(PathOf(0));
    backend->unplugNow(0);

    QByteArray buffer;
    // A report is queued, yet the pulled device must answer with -1 and neither deliver it nor
    // wait.
    QCOMPARE(connection->read(buffer, LongWaitMs), -1);
    const std::optional<HidError> error = connection->write(QByteArray::fromHex("0001"));
    QVERIFY(error);
    QCOMPARE(error->code, ENODEV);
    QCOMPARE(error->text, QString::fromLocal8Bit(std::strerror(ENODEV)));
    QVERIFY(!backend->open(PathOf(0)));

    // Plugging in again does not revive the old connection; the owner has to open the device anew.
    backend->plugNow(0);
    QCOMPARE(connection->read(buffer, 0), -1);
    QVERIFY(connection->write(QByteArray::fromHex("0001")));
}

void TestSimulatedHidBackend::plugInAgainStartsTheReportsOver() {
    const auto backend = backendFor("device input=2 pace=0\nreport 01\nreport 02\n");
    QVERIFY(backend);
    QByteArray buffer;
    QCOMPARE(backend->open(PathOf(0))->read(buffer, LongWaitMs), 2);
    // Unlike closing and reopening, pulling the device resets its queue, so report 01 comes again
    // although it was already read.
    backend->unplugNow(0);
    backend->plugNow(0);

    const auto connection = backend->open(PathOf(0));
    QVERIFY(connection);
    QCOMPARE(connection->read(buffer, LongWaitMs), 2);
    QCOMPARE(buffer, Bytes({0, 1}, 2));
}

// Events play by time across devices, and those with equal times play in written order: A leaves
// at 10, B joins at 20, then A joins and leaves again at 30. The reverse order at 30 would not
// give the same four lists.
void TestSimulatedHidBackend::playsScheduledEvents() {
    const auto backend = backendFor("device product=A\nunplug 10\nplug 30\nunplug 30\n"
                                    "device product=B\nplug 20\n");
    QVERIFY(backend);
    QList<QStringList> seen;
    connect(backend.get(), &HidBackend::devicesChanged, this,
            [&] { seen << PathsOf(backend->enumerate()); });
    // No event loop has run yet, so this is the state at the start, with B still absent.
    QCOMPARE(PathsOf(backend->enumerate()), QStringList{PathOf(0)});

    QTRY_COMPARE(seen.size(), 4);
    QCOMPARE(seen, (QList<QStringList>{{}, {PathOf(1)}, {PathOf(0), PathOf(1)}, {PathOf(1)}}));
}

void TestSimulatedHidBackend::pullingWakesAWaitingRead() {
    const auto backend = backendFor("device\n");
    QVERIFY(backend);
    const auto connection = backend->open(PathOf(0));
    std::atomic<bool> reading = false;
    // Starts at 1, which is neither a timeout nor a failure, so a -1 seen later must come from the
    // read itself.
    std::atomic<int> untimed = 1;
    std::atomic<int> timed = 1;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        QByteArray buffer;
        reading = true;
        untimed = connection->read(buffer, -1);
        timed = connection->read(buffer, LongWaitMs);
    }));
    reader->start();
    // Shows only that the thread is about to read, not that it is waiting already. The result is
    // the same if the device goes first.
    QTRY_VERIFY(reading.load());

    backend->unplugNow(0);
    // This result is stored after the untimed one, so once it has arrived the other is final as
    // well.
    QTRY_COMPARE(timed.load(), -1);
    QCOMPARE(untimed.load(), -1);
    QVERIFY(reader->wait());
}

void TestSimulatedHidBackend::interruptionEndsAWaitOrTheNextOne() {
    const auto backend = backendFor("device\n");
    QVERIFY(backend);
    const auto connection = backend->open(PathOf(0));
    std::atomic<bool> reading = false;
    std::atomic<int> result = 1;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        QByteArray buffer;
        reading = true;
        result = connection->read(buffer, -1);
    }));
    reader->start();
    // Should the interruption not end the wait, pulling the device does.
    const auto ending = qScopeGuard([&] {
        backend->unplugNow(0);
        reader->wait();
    });
    QTRY_VERIFY(reading.load());

    connection->interruptRead();
    // An interruption looks like a timeout, 0, and not like a lost device, so the caller may go on
    // reading.
    QTRY_COMPARE(result.load(), 0);

    // Interrupted before it began: the read ends all the same.
    QByteArray buffer;
    // The request is remembered until the next read uses it up. If it were lost, the endless read
    // below would never return.
    connection->interruptRead();
    QCOMPARE(connection->read(buffer, -1), 0);
}

void TestSimulatedHidBackend::readsOnAThreadWhileWritingOnThis() {
    constexpr int Count = 500;
    QString text = QStringLiteral("device input=3 pace=0\nwrites sent.txt\n");
    QString expectedLines;
    for (int i = 0; i < Count; ++i) {
        // Splits the counter into two bytes so that each report is unique beyond 255: 300 is
        // written as "report 1 2c" and recorded as "01 2C". With the report ID that makes the
        // input length of 3.
        text += QStringLiteral("report %1 %2\n").arg(i >> 8, 0, 16).arg(i & 0xFF, 0, 16);
        expectedLines += QStringLiteral("%1 %2\n")
                             .arg(i >> 8, 2, 16, QLatin1Char('0'))
                             .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
                             .toUpper();
    }
    const auto backend = backendFor(text);
    QVERIFY(backend);
    const auto connection = backend->open(PathOf(0));

    // Only the reader touches this list until the thread has been joined, so it needs no lock.
    QList<int> received;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        QByteArray buffer;
        // Stops at the first read that brings no full report, so a lost report ends in a failed
        // comparison and not in an endless loop.
        while (received.size() < Count && connection->read(buffer, LongWaitMs) == 3)
            received << ((quint8(buffer[1]) << 8) | quint8(buffer[2]));
    }));
    reader->start();
    for (int i = 0; i < Count; ++i)
        QCOMPARE(connection->write(Bytes({i >> 8, i & 0xFF}, 2)), std::nullopt);
    QVERIFY(reader->wait());

    QList<int> expected(Count);
    std::iota(expected.begin(), expected.end(), 0);
    // Compares the order as well as the content: a report that is lost, doubled or swapped breaks
    // the run from 0 to 499.
    QCOMPARE(received, expected);
    QCOMPARE(ReadText(dir_->filePath(QStringLiteral("sent.txt"))), expectedLines);
}

void TestSimulatedHidBackend::buildsFromAScenarioFile() {
    const QString path = dir_->filePath(QStringLiteral("desk.scenario"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("device product=\"Pellago RH\"\nwrites sent.txt\n");
    file.close();

    QString error;
    const auto backend = SimulatedHidBackend::fromScenarioFile(path, &error);
    QVERIFY2(backend, qPrintable(error));
    QCOMPARE(backend->enumerate().size(), 1);
    QCOMPARE(backend->open(PathOf(0))->write(QByteArray::fromHex("0042")), std::nullopt);
    QCOMPARE(ReadText(dir_->filePath(QStringLiteral("sent.txt"))), QStringLiteral("00 42\n"));

    // Adds a faulty third line to a file that was just accepted. The factory then returns null and
    // passes on the parser's message, with path and line.
    QVERIFY(file.open(QIODevice::Append));
    file.write("pace fast\n");
    file.close();
    QVERIFY(!SimulatedHidBackend::fromScenarioFile(path, &error));
    QCOMPARE(error, path + QStringLiteral(":3: bad value 'fast' for 'pace': expected "
                                          "milliseconds, a whole number"));
}

// The core application is enough for the event handling that the QTRY macros and scheduled events
// rely on.
QTEST_GUILESS_MAIN(TestSimulatedHidBackend)
#include "tst_SimulatedHidBackend.moc"
