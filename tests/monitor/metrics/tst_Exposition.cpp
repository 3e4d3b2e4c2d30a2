// The exposition text: what is there before and after the first reading,
// in base units, and labels that survive any sensor's strings.

#include "monitor/metrics/Exposition.h"

#include <QtTest>

namespace {

// The sample lines, without HELP and TYPE.
QStringList Samples(const QByteArray& text) {
    // Splitting leaves an empty piece after a final newline. It is dropped here, so that first()
    // and contains() meet sample lines only.
    QStringList samples;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            samples << QString::fromUtf8(line);
    }
    return samples;
}

// Temperature, time and counters are set either way. The three values that need a humidity
// measurement stay unset without `humidity`, which is how aTemperatureSensorHasNoHumidity() gets
// its input.
MetricsSnapshot WithReading(bool humidity) {
    MetricsSnapshot s;
    s.buildVersion = QStringLiteral("1.2.3.4");
    s.sensor = MetricsSnapshot::Sensor{QStringLiteral("A1"), QStringLiteral("Pellago RH"),
                                       QStringLiteral("0100")};
    MetricsSnapshot::Reading r{21.5};
    if (humidity) {
        // A ratio and not a percentage: 45.3 % relative humidity is 0.453, and the sample line
        // must show that same figure.
        r.humidityRatio = 0.453;
        r.dewPointCelsius = 9.25;
        r.perceivedCelsius = 21.0;
    }
    // The quarter second is exact in a double, but the number needs twelve significant digits. A
    // formatter that keeps the usual six would lose it, and aReadingInBaseUnits() would fail.
    r.timestampSeconds = 1765843200.25;
    s.last = r;
    s.readings = 12;
    s.reportsDropped = 1;
    s.acquiring = true;
    s.alarmActive = {true, false, false, true};
    // Sent first, then failed: these come out as ventaro_alarm_emails_sent_total 2 and
    // ventaro_alarm_emails_failed_total 1. The values differ, so a swap shows.
    s.emails = {2, 1};
    return s;
}

} // namespace

// Each test builds a snapshot of its own, renders it with Exposition() and looks at the text.
// Nothing is shared, so the tests can run in any order.
class tst_Exposition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A value not yet measured must be left out, since a 0 would read as a real temperature or
    // time. Counters and states do start at 0 and must be there from the beginning.
    void beforeTheFirstReadingOnlyCountsAndStates() {
        MetricsSnapshot s;
        s.buildVersion = QStringLiteral("1.0.0.0");
        const QStringList samples = Samples(Exposition(s));
        // first() also fixes the order: the build info is the first sample in the text.
        QCOMPARE(samples.first(), QStringLiteral("ventaro_build_info{version=\"1.0.0.0\"} 1"));
        for (const char* absent : {"ventaro_temperature_celsius", "ventaro_sensor_info",
                                   "ventaro_last_reading_timestamp_seconds"})
            QVERIFY2(!samples.join(u'\n').contains(QLatin1String(absent)), absent);
        QVERIFY(samples.contains(QStringLiteral("ventaro_readings_total 0")));
        QVERIFY(samples.contains(QStringLiteral("ventaro_acquisition_running 0")));
        QVERIFY(samples.contains(QStringLiteral("ventaro_alarm_active{alarm=\"humidity_low\"} 0")));
    }

    void aReadingInBaseUnits() {
        const QStringList samples = Samples(Exposition(WithReading(true)));
        // The list is searched for whole lines, so a value written as 21.50 or a label in another
        // place fails. The perceived 21.0 is expected as 21.
        for (const char* expected :
             {"ventaro_sensor_info{serial=\"A1\",product=\"Pellago RH\",version=\"0100\"} 1",
              "ventaro_temperature_celsius 21.5", "ventaro_relative_humidity_ratio 0.453",
              "ventaro_dew_point_celsius 9.25", "ventaro_perceived_temperature_celsius 21",
              "ventaro_last_reading_timestamp_seconds 1765843200.25", "ventaro_readings_total 12",
              "ventaro_reports_dropped_total 1", "ventaro_acquisition_running 1",
              "ventaro_alarm_active{alarm=\"temperature_high\"} 1",
              "ventaro_alarm_active{alarm=\"temperature_low\"} 0",
              "ventaro_alarm_emails_sent_total 2", "ventaro_alarm_emails_failed_total 1",
              "ventaro_alarm_sms_sent_total 0", "ventaro_push_requests_failed_total 0"})
            QVERIFY2(samples.contains(QLatin1String(expected)), expected);
    }

    // Only some kinds are set; the others must still appear, with 0, so that a series does not
    // begin only with its first event.
    void waitingMessagesAndTheirRetries() {
        MetricsSnapshot s;
        s.waiting[MetricsSnapshot::SmsDelivery] = true;
        s.retries[MetricsSnapshot::EmailDelivery] = 3;
        s.waiting[MetricsSnapshot::WebhookDelivery] = true;
        const QStringList samples = Samples(Exposition(s));
        for (const char* expected : {"ventaro_messages_waiting{kind=\"email\"} 0",
                                     "ventaro_messages_waiting{kind=\"sms\"} 1",
                                     "ventaro_messages_waiting{kind=\"push\"} 0",
                                     "ventaro_messages_waiting{kind=\"webhook\"} 1",
                                     "ventaro_message_retries_total{kind=\"email\"} 3",
                                     "ventaro_message_retries_total{kind=\"push\"} 0"})
            QVERIFY2(samples.contains(QLatin1String(expected)), expected);
    }

    void aTemperatureSensorHasNoHumidity() {
        const QByteArray text = Exposition(WithReading(false));
        QVERIFY(text.contains("ventaro_temperature_celsius 21.5"));
        // The search runs over the raw text and not over Samples(), so the HELP and TYPE lines of
        // these families must be missing as well.
        for (const char* absent : {"humidity_ratio", "dew_point", "perceived"})
            QVERIFY2(!text.contains(absent), absent);
    }

    void everyFamilyIsDescribedOnce() {
        const QByteArray text = Exposition(WithReading(true));
        QSet<QByteArray> families;
        for (const QByteArray& line : text.split('\n')) {
            if (line.startsWith("# TYPE ")) {
                // In a line such as "# TYPE name gauge" the pieces are "#", "TYPE" and the name,
                // hence index 2.
                const QByteArray family = line.split(' ').at(2);
                QVERIFY2(!families.contains(family), family.constData());
                families.insert(family);
            }
        }
        for (const QString& sample : Samples(text)) {
            // The name ends at the first brace or space, so
            // ventaro_alarm_active{alarm="humidity_low"} 0 gives ventaro_alarm_active, and a
            // sample without labels is cut at the space.
            const QByteArray name =
                sample.section(QRegularExpression(QStringLiteral("[{ ]")), 0, 0).toUtf8();
            QVERIFY2(families.contains(name), name.constData());
        }
    }

    void labelsAreEscaped() {
        MetricsSnapshot s = WithReading(true);
        // A quote would end the label value early and a raw newline would end the sample line.
        // Each of the three special characters must come out as two: a backslash, then a quote, a
        // backslash or the letter n.
        s.sensor->product = QStringLiteral("Pel\"la\\go\nRH");
        QVERIFY(Exposition(s).contains("product=\"Pel\\\"la\\\\go\\nRH\""));
    }
};

QTEST_GUILESS_MAIN(tst_Exposition)
#include "tst_Exposition.moc"
