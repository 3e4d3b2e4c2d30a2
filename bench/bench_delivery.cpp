// How soon an alarm e-mail reaches the mail server on loopback: from the
// report above the limit to the server's acceptance, and, for an e-mail that
// met an outage, from the server's return to the acceptance of the e-mail
// that waited for it.

#include "LocalSmtpServer.h"
#include "MonitorFixture.h"
#include "PortGate.h"
#include "SensorReports.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using Listener = LocalSmtpServer::Listener;

namespace {

// A sensor that never reports by itself: the benchmark hands the reports in.
std::unique_ptr<SimulatedHidBackend> QuietSensor() {
    QString error;
    auto parsed = ParseScenario(QStringLiteral("device product=\"Pellago RH\" pace=86400000\n"),
                                QStringLiteral("bench"), QDir::current(), &error);
    return parsed ? std::make_unique<SimulatedHidBackend>(std::move(*parsed)) : nullptr;
}

// The monitor with the alarm e-mail on, sending to `port` of loopback.
struct Rig {
    std::unique_ptr<SimulatedHidBackend> hid = QuietSensor();
    std::unique_ptr<MonitorFixture> monitor;
    QElapsedTimer clock;
    qint64 acceptedAt = -1;
    bool ready = false;

    explicit Rig(quint16 port) {
        clearSettings();
        const QList<std::pair<const char*, QVariant>> values{
            {"smtp", QStringLiteral("127.0.0.1")},
            {"porta", QString::number(port)},
            {"email", QStringLiteral("anna@example.com")},
            {"email_ssl", 2},
            {"email_auth", 0},
            {"Allarme_email", 1},
            {"Tmin", QStringLiteral("10")},
            {"Tmax", QStringLiteral("35")}};
        for (const auto& [name, value] : values)
            storeSetting(QString::fromLatin1(name), value);
        monitor = std::make_unique<MonitorFixture>(DataFolders::settingsFile(), hid.get());
        monitor->start();
        ready =
            QTest::qWaitFor([this] { return monitor->form().sensorLink().DispositivoCorrente; });
        QObject::connect(&emails(), &EmailDispatch::sendEnded, [this](bool ok) {
            if (ok)
                acceptedAt = clock.nsecsElapsed();
        });
        clock.start();
        read(25);
        read(25);
    }

    EmailDispatch& emails() { return monitor->form().alarms().emails(); }

    void read(double temperature) {
        const QList<quint8> report = ReportAt(temperature);
        monitor->clock.advance(1000);
        monitor->form().HidCtlDeviceData(monitor->form().sensorLink().DispositivoCorrente, 0,
                                         report.constData(), quint16(report.size()));
    }

    // Nanoseconds from `from` to the next acceptance; -1 when none came.
    double waitForAcceptance(qint64 from, int timeoutMs) {
        acceptedAt = -1;
        if (!QTest::qWaitFor([this] { return acceptedAt >= 0; }, timeoutMs))
            return -1;
        return double(acceptedAt - from);
    }

    // The actions are armed again, and the values back within the limits.
    bool rearm() {
        read(25);
        if (!QTest::qWaitFor([this] { return !emails().EmailInCorso(); }, 30000))
            return false;
        acceptedAt = -1;
        Q_EMIT monitor->w().TimerAttesaAllarme->timeout();
        return true;
    }
};

LocalSmtpServer& Server() {
    static LocalSmtpServer server{QStringLiteral("ventaro"), QStringLiteral("secret")};
    static const bool started = server.start();
    Q_UNUSED(started);
    return server;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(share * values.size()))];
}

void AddPercentiles(benchmark::State& state, const std::vector<double>& millis) {
    state.counters["median_ms"] = Percentile(millis, 0.5);
    state.counters["p95_ms"] = Percentile(millis, 0.95);
}

void BM_ReportToAcceptance(benchmark::State& state) {
    Rig rig(Server().port(Listener::Open));
    std::vector<double> millis;
    for (auto _ : state) {
        if (!rig.ready || !rig.rearm()) {
            state.SkipWithError("the monitor did not settle");
            return;
        }
        const qint64 from = rig.clock.nsecsElapsed();
        rig.read(36.2);
        const double elapsed = rig.waitForAcceptance(from, 30000);
        if (elapsed < 0) {
            state.SkipWithError("the alarm e-mail was not accepted");
            return;
        }
        state.SetIterationTime(elapsed / 1e9);
        millis.push_back(elapsed / 1e6);
    }
    AddPercentiles(state, millis);
}

// An outage: the server goes away as the limit is crossed and
// comes back 20 s later; the e-mail goes out at its first retry, 30 s after
// the failure.
void BM_ServerBackToAcceptance(benchmark::State& state) {
    PortGate gate(Server().port(Listener::Open));
    Rig rig(gate.port());
    std::vector<double> millis;
    for (auto _ : state) {
        if (!rig.ready || !rig.rearm()) {
            state.SkipWithError("the monitor did not settle");
            return;
        }
        gate.shut();
        rig.read(36.2);
        if (!QTest::qWaitFor([&rig] { return rig.emails().pending().waiting(); }, 30000)) {
            state.SkipWithError("the failed e-mail did not wait for a retry");
            return;
        }
        QTest::qWait(20000);
        gate.open();
        const double elapsed = rig.waitForAcceptance(rig.clock.nsecsElapsed(), 60000);
        if (elapsed < 0) {
            state.SkipWithError("the waiting e-mail was not accepted");
            return;
        }
        state.SetIterationTime(elapsed / 1e9);
        millis.push_back(elapsed / 1e6);
    }
    AddPercentiles(state, millis);
}

} // namespace

BENCHMARK(BM_ReportToAcceptance)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerBackToAcceptance)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
