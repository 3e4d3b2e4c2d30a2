/*
 * Checks how HidDevice reads reports on a thread of its own, hands them to a handler in the main
 * thread and reopens its connection after a failed read. Tests push raw reports on a FakeLine
 * shared with the device's connection, setOnData() starts the reading, and a Recorder keeps what
 * arrives; an empty handler detaches and stops the reader. Deliveries need the event loop, hence
 * the QTRY macros, while waitTaken() waits without running it and so catches a report between
 * reader and handler. Recorder and line must outlive the handlers that point to them.
 */
#include "FakeHid.h"
#include "MessageBox.h"
#include "monitor/sensor/hid/HidDevice.h"

#include <QtTest>

#include <cerrno>

namespace {

struct Delivery {
    quint8 reportId = 0;
    QByteArray data;
    bool onUiThread = false;
};

// Keeps what the handler saw, and whether it ever overlapped itself or a
// read of its device.
class Recorder {
public:
    explicit Recorder(FakeLine* line = nullptr)
        : line_(line) {}

    // The order matters: the report is noted first, the line's flag is lowered, and then() runs
    // last while inside_ is still raised. A further call that arrives during then(), say from a
    // nested event loop, therefore counts as overlapped. The returned closure is used again after
    // then(), so a device must keep it alive through the call even when then() detaches it.
    HidDevice::DataHandler handler(std::function<void()> then = {}) {
        return [this, then](HidDevice*, quint8 reportId, const quint8* data, quint16 size) {
            if (++inside_ > 1)
                overlapped = true;
            if (line_)
                line_->handlerRunning = true;
            // The bytes are copied, since the handler gets just a pointer and the device may reuse
            // the memory behind it.
            deliveries.append({reportId, QByteArray(reinterpret_cast<const char*>(data), size),
                               QThread::currentThread() == qApp->thread()});
            // Gives a reader that does not wait a chance to show itself.
            for (int i = 0; i < 50; ++i)
                QThread::yieldCurrentThread();
            // A handler that attaches anew starts a new reader, which may read
            // at once: only the work before that counts.
            if (line_)
                line_->handlerRunning = false;
            if (then)
                then();
            --inside_;
        };
    }

    QList<QByteArray> data() const {
        QList<QByteArray> all;
        for (const Delivery& delivery : deliveries)
            all.append(delivery.data);
        return all;
    }

    QList<Delivery> deliveries;
    bool overlapped = false;

private:
    FakeLine* line_;
    // Atomic, so that calls from two threads at once would be counted too.
    std::atomic<int> inside_{0};
};

HidDeviceInfo sensorInfo() {
    HidDeviceInfo info;
    info.path = QStringLiteral("/dev/hidraw0");
    info.product = QStringLiteral("Pellago RH");
    return info;
}

// No way to reopen is given here, so a device made this way stops reading at its first failed
// read.
std::unique_ptr<HidDevice> deviceOn(const std::shared_ptr<FakeLine>& line) {
    return std::make_unique<HidDevice>(sensorInfo(), std::make_unique<FakeConnection>(line));
}

} // namespace

class tst_HidDevice : public QObject {
    Q_OBJECT

private slots:
    void deliversReportsInOrderOneAtATime();
    void readsIntoZeroedBufferOfInputLength_data();
    void readsIntoZeroedBufferOfInputLength();
    void detachDeliversReportBeingHandedOver();
    void readerWaitsForReportsAlone();
    void detachFromInsideHandler();
    void reattachFromInsideHandler();
    void detachWhileHandlerShowsMessageBox_data();
    void detachWhileHandlerShowsMessageBox();
    void reportsWaitWhileDetached();
    void failedReadEndsThreadQuietly();
    void failedReadIsOpenedAgain();
    void deviceThatStaysUnreadableIsGivenUp_data();
    void deviceThatStaysUnreadableIsGivenUp();
    void startingAgainGivesAllAttemptsBack_data();
    void startingAgainGivesAllAttemptsBack();
    void destroyingDeviceStopsReading();
    void writeIsForwarded();
    void deviceWithoutAccess();
};

void tst_HidDevice::deliversReportsInOrderOneAtATime() {
    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder recorder(line.get());
    // Report 3, for example, is the byte 03 followed by eight bytes of 0x43. The reports are
    // queued before a handler is attached and wait on the line until then.
    for (char id = 1; id <= 20; ++id)
        line->push(QByteArray(1, id) + QByteArray(8, char(0x40 + id)));

    device->setOnData(recorder.handler());
    QVERIFY(device->isAttached());
    QVERIFY(device->isReading());
    QTRY_COMPARE(recorder.deliveries.size(), 20);

    for (int i = 0; i < 20; ++i) {
        const Delivery& delivery = recorder.deliveries.at(i);
        QCOMPARE(delivery.reportId, quint8(i + 1));
        QCOMPARE(delivery.data, QByteArray(8, char(0x40 + i + 1)));
        QVERIFY(delivery.onUiThread);
    }
    QVERIFY(!recorder.overlapped);
    // The reader must wait for the handler to finish before it reads on; a read in between would
    // be counted here.
    QCOMPARE(line->readsWhileHandlerRan.load(), 0);
}

void tst_HidDevice::readsIntoZeroedBufferOfInputLength_data() {
    QTest::addColumn<int>("inputLength");
    QTest::addColumn<int>("bufferLength");

    QTest::newRow("device's length") << 14 << 14;
    // With no length from the device the buffer holds 65 bytes: the report id and up to 64 bytes
    // of data.
    QTest::newRow("length unknown") << 0 << 65;
}

void tst_HidDevice::readsIntoZeroedBufferOfInputLength() {
    QFETCH(int, inputLength);
    QFETCH(int, bufferLength);

    const auto line = std::make_shared<FakeLine>(inputLength);
    const auto device = deviceOn(line);
    Recorder recorder;
    // A full report soils the buffer; the short one after must not see it.
    line->push(QByteArray(bufferLength, char(0xFF)));
    line->push(QByteArray::fromHex("0201"));

    device->setOnData(recorder.handler());
    QTRY_COMPARE(recorder.deliveries.size(), 2);

    // The id byte is taken off, so a full 14-byte report brings 13 bytes of data. The second
    // report brings one, as the size follows the bytes read and not the buffer.
    QCOMPARE(recorder.deliveries.at(0).data, QByteArray(bufferLength - 1, char(0xFF)));
    QCOMPARE(recorder.deliveries.at(1).reportId, quint8(2));
    QCOMPARE(recorder.deliveries.at(1).data, QByteArray::fromHex("01"));
    // Detaching ends the reader, so the sizes no longer change while they are checked.
    device->setOnData({});
    const QList<int> sizes = line->bufferSizes();
    QVERIFY(sizes.size() >= 2);
    // There may be more than two reads, as the reader may already be waiting for another report;
    // what counts is that they agree on the length.
    QCOMPARE(sizes.count(bufferLength), sizes.size());
    QVERIFY(line->buffersCameZeroed());
}

void tst_HidDevice::detachDeliversReportBeingHandedOver() {
    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder recorder;
    device->setOnData(recorder.handler());
    line->push(QByteArray::fromHex("00 0102"));
    // The reader has the report, but the event loop has not run since.
    QVERIFY(line->waitTaken(1));

    // The event loop has no part in this: setOnData() itself hands the taken report to the old
    // handler before it returns, so a report already off the line is not lost.
    device->setOnData({});

    QCOMPARE(recorder.data(), QList<QByteArray>{QByteArray::fromHex("0102")});
    QVERIFY(recorder.deliveries.at(0).onUiThread);
    QVERIFY(!device->isAttached());
    QVERIFY(!device->isReading());
    // The hand-over's own call, come late, finds nothing left to deliver.
    QCoreApplication::processEvents();
    QCOMPARE(recorder.deliveries.size(), 1);
}

// The read thread wakes for reports only, never to look at a clock or a
// flag, and a detach still ends its wait at once.
void tst_HidDevice::readerWaitsForReportsAlone() {
    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder recorder;
    device->setOnData(recorder.handler());
    line->push(QByteArray::fromHex("00 01"));
    QTRY_COMPARE(recorder.deliveries.size(), 1);
    // The first read brought the report and the second is waiting for the next one. A negative
    // timeout means waiting without limit.
    QTRY_COMPARE(line->timeouts().size(), 2);

    device->setOnData({});

    QVERIFY(!device->isReading());
    QCOMPARE(line->strandedReads(), 0);
    for (const int timeout : line->timeouts())
        QVERIFY2(timeout < 0, qPrintable(QString::number(timeout)));
}

void tst_HidDevice::detachFromInsideHandler() {
    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder recorder(line.get());
    line->push(QByteArray::fromHex("00 01"));
    line->push(QByteArray::fromHex("00 02"));

    // The handler is replaced from within its own call, while the reader waits for that call to
    // end. The detach has to let the reader go before waiting for it, or each would wait for the
    // other.
    device->setOnData(recorder.handler([&] { device->setOnData({}); }));

    QTRY_VERIFY(!device->isAttached());
    QVERIFY(!device->isReading());
    QCoreApplication::processEvents();
    QCOMPARE(recorder.data(), QList<QByteArray>{QByteArray::fromHex("01")});
    QCOMPARE(line->queued(), 1);
    QCOMPARE(line->readsWhileHandlerRan.load(), 0);
}

// The settings command's way: detach, write, attach again, from inside the
// handler while the reader waits on it.
void tst_HidDevice::reattachFromInsideHandler() {
    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder first(line.get());
    Recorder second(line.get());
    line->push(QByteArray::fromHex("00 01"));
    line->push(QByteArray::fromHex("00 02"));
    line->push(QByteArray::fromHex("00 03"));

    device->setOnData(first.handler([&] {
        device->setOnData({});
        // write() returns an error or nothing, so an empty result is success. A failing QVERIFY
        // would leave just the lambda, and the second handler would then not be attached.
        QVERIFY(!device->write(QByteArray::fromHex("00 0a01")));
        device->setOnData(second.handler());
    }));

    QTRY_COMPARE(second.deliveries.size(), 2);
    QCOMPARE(first.data(), QList<QByteArray>{QByteArray::fromHex("01")});
    QCOMPARE(second.data(),
             (QList<QByteArray>{QByteArray::fromHex("02"), QByteArray::fromHex("03")}));
    QCOMPARE(line->writes, QList<QByteArray>{QByteArray::fromHex("00 0a01")});
    QVERIFY(device->isReading());
    QVERIFY(!first.overlapped && !second.overlapped);
    QCOMPARE(line->readsWhileHandlerRan.load(), 0);
}

void tst_HidDevice::detachWhileHandlerShowsMessageBox_data() {
    QTest::addColumn<bool>("reattach");

    QTest::newRow("detached") << false;
    QTest::newRow("attached anew") << true;
}

// Whatever the message box's event loop handles must leave the delivery
// below it in one piece.
void tst_HidDevice::detachWhileHandlerShowsMessageBox() {
    QFETCH(bool, reattach);

    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder first;
    Recorder second;
    line->push(QByteArray::fromHex("00 01"));
    device->setOnData(first.handler([&] {
        showMessageBox([&] {
            device->setOnData({});
            if (reattach) {
                device->setOnData(second.handler());
                line->push(QByteArray::fromHex("00 02"));
            }
        });
    }));
    QTRY_COMPARE(first.deliveries.size(), 1);

    QCOMPARE(device->isAttached(), reattach);
    // Attaching now brings both rows to the same end: the second handler gets 02 alone.
    if (!reattach) {
        QVERIFY(!device->isReading());
        device->setOnData(second.handler());
        line->push(QByteArray::fromHex("00 02"));
    }
    QTRY_COMPARE(second.data(), QList<QByteArray>{QByteArray::fromHex("02")});
    QCOMPARE(first.data(), QList<QByteArray>{QByteArray::fromHex("01")});
}

void tst_HidDevice::reportsWaitWhileDetached() {
    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder recorder;
    device->setOnData(recorder.handler());
    line->push(QByteArray::fromHex("00 01"));
    QTRY_COMPARE(recorder.deliveries.size(), 1);

    device->setOnData({});
    line->push(QByteArray::fromHex("00 02"));
    QCoreApplication::processEvents();
    QCOMPARE(recorder.deliveries.size(), 1);
    QCOMPARE(line->queued(), 1);

    device->setOnData(recorder.handler());
    QTRY_COMPARE(recorder.deliveries.size(), 2);
    QCOMPARE(recorder.deliveries.at(1).data, QByteArray::fromHex("02"));
}

void tst_HidDevice::failedReadEndsThreadQuietly() {
    const auto line = std::make_shared<FakeLine>();
    const auto device = deviceOn(line);
    Recorder recorder;
    device->setOnData(recorder.handler());

    line->fail();
    QTRY_VERIFY(!device->isReading());
    // The handler stays attached until someone detaches it; attaching again
    // starts a new thread once the device reads again.
    QVERIFY(device->isAttached());
    line->repair();
    line->push(QByteArray::fromHex("00 01"));
    // Attached again without detaching first: this alone starts a new reader.
    device->setOnData(recorder.handler());
    QVERIFY(device->isReading());
    QTRY_COMPARE(recorder.deliveries.size(), 1);
    QCOMPARE(recorder.deliveries.at(0).data, QByteArray::fromHex("01"));
}

// A read that fails while the device stays plugged in (a hiccup of the bus
// or the driver) is not the end of the readings.
void tst_HidDevice::failedReadIsOpenedAgain() {
    const auto line = std::make_shared<FakeLine>();
    int reopens = 0;
    int repairedAt = 2;
    const auto reopen = [&]() -> std::unique_ptr<HidConnection> {
        if (++reopens == repairedAt)
            line->repair();
        return std::make_unique<FakeConnection>(line);
    };
    // Up to three attempts, 10 ms apart. Reopening succeeds each time, but reads keep failing
    // until the attempt numbered repairedAt has repaired the line.
    HidDevice device(sensorInfo(), std::make_unique<FakeConnection>(line), reopen, {3, 10});
    QSignalSpy lost(&device, &HidDevice::readingLost);
    Recorder recorder;
    device.setOnData(recorder.handler());

    line->fail();
    QTRY_COMPARE(reopens, 2);
    line->push(QByteArray::fromHex("00 01"));
    QTRY_COMPARE(recorder.deliveries.size(), 1);

    // The report read gave the device all its attempts back.
    repairedAt = reopens + 3;
    // The repair now comes at attempt 2 + 3 = 5, so the second outage needs all three attempts.
    // Had the two of the first outage still counted, one would have been left and the reading
    // given up.
    line->fail();
    QTRY_COMPARE(reopens, repairedAt);
    line->push(QByteArray::fromHex("00 02"));
    QTRY_COMPARE(recorder.deliveries.size(), 2);
    QCOMPARE(lost.size(), 0);
}

void tst_HidDevice::deviceThatStaysUnreadableIsGivenUp_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("opens, then fails to read") << true;
    QTest::newRow("cannot be opened") << false;
}

void tst_HidDevice::deviceThatStaysUnreadableIsGivenUp() {
    QFETCH(bool, opens);
    const auto line = std::make_shared<FakeLine>();
    int reopens = 0;
    const auto reopen = [&]() -> std::unique_ptr<HidConnection> {
        ++reopens;
        // A connection that opens but cannot be read uses up an attempt just like a failed
        // opening.
        return opens ? std::make_unique<FakeConnection>(line) : nullptr;
    };
    HidDevice device(sensorInfo(), std::make_unique<FakeConnection>(line), reopen, {3, 10});
    QSignalSpy lost(&device, &HidDevice::readingLost);
    Recorder recorder;
    device.setOnData(recorder.handler());

    line->fail();
    QTRY_COMPARE(lost.size(), 1);
    // The signal comes after the third attempt has failed. The handler stays attached, so
    // isReading() and not isAttached() tells whether reports can still come.
    QCOMPARE(reopens, 3);
    QVERIFY(!device.isReading());
    QVERIFY(device.isAttached());
}

void tst_HidDevice::startingAgainGivesAllAttemptsBack_data() {
    QTest::addColumn<int>("stopAtReopen"); // 0: once given up
    QTest::addColumn<int>("intervalMs");
    QTest::newRow("given up, then started again") << 0 << 10;
    // The stop waits behind the opening that asked for it, well before the
    // next one is due.
    QTest::newRow("stopped while opened again, then started again") << 2 << 100;
}

// Two outages in a row with no report read in between: stopping and starting
// again, as the acquisition does, gives the second one every attempt.
void tst_HidDevice::startingAgainGivesAllAttemptsBack() {
    QFETCH(int, stopAtReopen);
    QFETCH(int, intervalMs);
    const auto line = std::make_shared<FakeLine>();
    Recorder recorder;
    HidDevice* device = nullptr;
    int reopens = 0;
    int reopensAtStart = -1;
    const auto startAgain = [&] {
        device->setOnData({});
        // Noted between stop and start, so the difference at the end counts the attempts of the
        // new start alone.
        reopensAtStart = reopens;
        device->setOnData(recorder.handler());
    };
    const auto reopen = [&]() -> std::unique_ptr<HidConnection> {
        // A stopAtReopen of 0 never matches, as the count is at least 1 here, so each attempt then
        // gives a connection.
        if (++reopens != stopAtReopen)
            return std::make_unique<FakeConnection>(line);
        // Queued, because stopping right here would change the device's state in the middle of its
        // own opening. The null returned makes this attempt fail, and the stop runs in the 100 ms
        // before the next.
        QMetaObject::invokeMethod(device, startAgain, Qt::QueuedConnection);
        return nullptr;
    };
    HidDevice sensor(sensorInfo(), std::make_unique<FakeConnection>(line), reopen, {4, intervalMs});
    device = &sensor;
    QSignalSpy lost(&sensor, &HidDevice::readingLost);
    sensor.setOnData(recorder.handler());

    line->fail();
    if (stopAtReopen == 0) {
        QTRY_COMPARE(lost.size(), 1);
        QCOMPARE(reopens, 4);
        startAgain();
    }
    QTRY_COMPARE(lost.size(), stopAtReopen == 0 ? 2 : 1);
    // Given up: 4 attempts, then 4 more, so 8 - 4 = 4 and two signals. Stopped at the second: 2,
    // then 4 more, so 6 - 2 = 4 and one signal. Attempts carried over would leave fewer.
    QCOMPARE(reopens - reopensAtStart, 4);
    QVERIFY(sensor.isAttached());
    // No report was read, so it was the new start that gave the attempts back.
    QVERIFY(recorder.deliveries.isEmpty());
}

void tst_HidDevice::destroyingDeviceStopsReading() {
    const auto line = std::make_shared<FakeLine>();
    auto device = deviceOn(line);
    Recorder recorder;
    device->setOnData(recorder.handler());
    line->push(QByteArray::fromHex("00 01"));
    QVERIFY(line->waitTaken(1));

    // Unlike detaching, destruction does not deliver the report already taken.
    device.reset();

    // Whoever owned the handler let the device go: the report is not theirs
    // any more.
    QCoreApplication::processEvents();
    QVERIFY(recorder.deliveries.isEmpty());
    line->push(QByteArray::fromHex("00 02"));
    QCOMPARE(line->queued(), 1);
}

void tst_HidDevice::writeIsForwarded() {
    const auto line = std::make_shared<FakeLine>(9, 33);
    const auto device = deviceOn(line);
    // Nine bytes and 24 zeros make the 33 of the output report.
    const QByteArray report = QByteArray::fromHex("00 02 00 00 01 01 00 01 00") + QByteArray(24, 0);

    QVERIFY(!device->write(report));
    QCOMPARE(line->writes, QList<QByteArray>{report});
    QCOMPARE(device->outputReportLength(), 33);
    QCOMPARE(device->inputReportLength(), 9);

    line->failWritesWith({EIO, QStringLiteral("Input/output error")});
    const std::optional<HidError> error = device->write(report);
    QVERIFY(error);
    QCOMPARE(error->code, EIO);
    QCOMPARE(error->text, QStringLiteral("Input/output error"));
}

void tst_HidDevice::deviceWithoutAccess() {
    // No connection stands for a device that could not be opened. Lengths are then 0 and a write
    // fails with EACCES and the system's text for it.
    HidDevice device(sensorInfo(), nullptr);
    QVERIFY(!device.hasReadWriteAccess());
    QCOMPARE(device.inputReportLength(), 0);
    QCOMPARE(device.outputReportLength(), 0);

    const std::optional<HidError> error = device.write(QByteArray(9, 0));
    QVERIFY(error);
    QCOMPARE(error->code, EACCES);
    QCOMPARE(error->text, qt_error_string(EACCES));

    Recorder recorder;
    device.setOnData(recorder.handler());
    // A handler can be attached even so, but no reader starts.
    QVERIFY(device.isAttached());
    QVERIFY(!device.isReading());
    device.setOnData({});
    QVERIFY(!device.isAttached());
}

QTEST_GUILESS_MAIN(tst_HidDevice)
#include "tst_HidDevice.moc"
