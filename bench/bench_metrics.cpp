// One scrape of the metrics endpoint over loopback, from the request to the
// closed connection, with an empty history and with a month of one reading
// a second held in the memo and the chart.

#include "KeptSeconds.h"
#include "MonitorFixture.h"
#include "WindowPart.h"
#include "monitor/metrics/MonitorMetrics.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <benchmark/benchmark.h>

namespace {

const QList<quint8> Report{0x09, 0xC4, 0x00, 0x13, 0x88, 0x00, 0x02, 0x00};

void fillHistory(MonitorFixture& monitor, int seconds) {
    KeepSeconds(*monitor.w().History, monitor.clock.now().addSecs(-seconds), seconds);
}

// The whole answer, once the server has closed the connection.
QByteArray Scrape(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write("GET /metrics HTTP/1.1\r\nHost: bench\r\n\r\n");
    QByteArray answer;
    while (socket.state() != QAbstractSocket::UnconnectedState) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

void runScrapes(benchmark::State& state, int historySeconds) {
    storeSetting(QStringLiteral("metrics_listen"), QStringLiteral("127.0.0.1:0"));
    MonitorFixture monitor;
    monitor.start();
    fillHistory(monitor, historySeconds);
    monitor.form().HidCtlDeviceData(nullptr, 0, Report.constData(), quint16(Report.size()));
    const quint16 port = PartOf<MonitorMetrics>(monitor.form()).port();
    for (auto _ : state) {
        const QByteArray answer = Scrape(port);
        if (!answer.startsWith("HTTP/1.1 200 OK")) {
            state.SkipWithError("the scrape was not answered");
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
}

void BM_ScrapeEmptyHistory(benchmark::State& state) {
    runScrapes(state, 0);
}
void BM_ScrapeMonthOfHistory(benchmark::State& state) {
    runScrapes(state, MonthOfSeconds);
}

} // namespace

BENCHMARK(BM_ScrapeEmptyHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrapeMonthOfHistory)->Unit(benchmark::kMicrosecond);
