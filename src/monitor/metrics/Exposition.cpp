/*
 * Renders a metrics snapshot in the Prometheus text format: a HELP and a TYPE line for each
 * family, then its samples. Exposition passes a single Writer through the Write functions, so the
 * order of the calls is the order of the text. A missing sensor or reading is left out together
 * with its headings, so that it cannot be mistaken for a value of 0.
 */
#include "Exposition.h"

namespace {

// Label values escape the backslash, the double quote and the line feed.
QByteArray LabelValue(const QString& value) {
    QByteArray escaped;
    // Working on bytes is enough, because in UTF-8 the bytes of a multi-byte character are all
    // above the ASCII range and cannot match these three.
    for (const char c : value.toUtf8()) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        escaped += c;
    }
    return '"' + escaped + '"';
}

QByteArray Number(double value) {
    // Fifteen significant digits hide the noise of binary fractions: 0.1 stays 0.1, where 17
    // digits would give 0.10000000000000001. They also leave room for milliseconds in a timestamp
    // of ten whole digits.
    return QByteArray::number(value, 'g', 15);
}

// Collects the text by appending, so family has to be called before the samples it heads. gauge
// and counter do both steps for a metric with a single unlabelled sample.
class Writer {
public:
    void family(const char* name, const char* type, const char* help) {
        text_ += QByteArray("# HELP ") + name + ' ' + help + '\n';
        text_ += QByteArray("# TYPE ") + name + ' ' + type + '\n';
    }
    // Labels come ready made, without braces but with their values quoted and escaped. The name,
    // the label kind="sms" and the value 1 become ventaro_messages_waiting{kind="sms"} 1.
    void sample(const char* name, const QByteArray& value, const QByteArray& labels = {}) {
        text_ += name;
        if (!labels.isEmpty())
            text_ += '{' + labels + '}';
        text_ += ' ' + value + '\n';
    }
    void gauge(const char* name, const char* help, double value) {
        family(name, "gauge", help);
        sample(name, Number(value));
    }
    // An empty optional writes neither headings nor sample. The inner call passes a plain double,
    // which matches the other overload exactly, so this one does not call itself.
    void gauge(const char* name, const char* help, const std::optional<double>& value) {
        if (value)
            gauge(name, help, *value);
    }
    // Counts are written as whole numbers, so a large one is neither rounded nor given an exponent
    // as Number might do.
    void counter(const char* name, const char* help, quint64 value) {
        family(name, "counter", help);
        sample(name, QByteArray::number(value));
    }
    QByteArray text() const { return text_; }

private:
    QByteArray text_;
};

// A sample's value must be a number, so the texts travel as labels on a constant 1.
void WriteInfo(Writer& out, const MetricsSnapshot& s) {
    out.family("ventaro_build_info", "gauge", "The monitor's version; always 1.");
    out.sample("ventaro_build_info", "1", "version=" + LabelValue(s.buildVersion));
    if (!s.sensor)
        return;
    out.family("ventaro_sensor_info", "gauge", "The sensor being read; always 1.");
    out.sample("ventaro_sensor_info", "1",
               "serial=" + LabelValue(s.sensor->serial) + ",product=" +
                   LabelValue(s.sensor->product) + ",version=" + LabelValue(s.sensor->version));
}

void WriteReading(Writer& out, const MetricsSnapshot::Reading& r) {
    out.gauge("ventaro_temperature_celsius", "The last temperature read.", r.temperatureCelsius);
    out.gauge("ventaro_relative_humidity_ratio", "The last relative humidity read, 0 to 1.",
              r.humidityRatio);
    out.gauge("ventaro_dew_point_celsius", "The dew point of the last reading.", r.dewPointCelsius);
    out.gauge("ventaro_perceived_temperature_celsius",
              "The perceived temperature of the last reading.", r.perceivedCelsius);
    out.gauge("ventaro_last_reading_timestamp_seconds",
              "When the last reading arrived, in seconds since the epoch.", r.timestampSeconds);
}

void WriteAlarms(Writer& out, const MetricsSnapshot& s) {
    // Indexed like alarmActive, so the names must keep the order of that array and cover
    // AlarmCount entries. Being fixed words without special characters, they go out without
    // LabelValue.
    static constexpr const char* Names[] = {"temperature_high", "temperature_low", "humidity_high",
                                            "humidity_low"};
    out.family("ventaro_alarm_active", "gauge", "Whether the value is beyond this limit now.");
    // An alarm that is off is written as 0 rather than left out, so its series does not break off
    // when the alarm ends.
    for (int alarm = 0; alarm < MetricsSnapshot::AlarmCount; ++alarm)
        out.sample("ventaro_alarm_active", s.alarmActive[alarm] ? "1" : "0",
                   QByteArray("alarm=\"") + Names[alarm] + '"');
}

void WriteOutcomes(Writer& out, const MetricsSnapshot& s) {
    out.counter("ventaro_alarm_emails_sent_total", "Alarm e-mails the server took.", s.emails.sent);
    out.counter("ventaro_alarm_emails_failed_total", "Alarm e-mails that could not be sent.",
                s.emails.failed);
    out.counter("ventaro_alarm_sms_sent_total", "Alarm SMS the gateway took.", s.sms.sent);
    out.counter("ventaro_alarm_sms_failed_total", "Alarm SMS that could not be sent.",
                s.sms.failed);
    out.counter("ventaro_push_requests_sent_total", "Push requests the cloud took.", s.push.sent);
    out.counter("ventaro_push_requests_failed_total", "Push requests that failed.", s.push.failed);
}

void WriteDeliveries(Writer& out, const MetricsSnapshot& s) {
    // Both loops below use these names, so waiting and retries must share this order.
    static constexpr const char* Kinds[] = {"email", "sms", "push", "webhook"};
    out.family("ventaro_messages_waiting", "gauge",
               "Whether a message of the kind waits for its next attempt.");
    for (int kind = 0; kind < MetricsSnapshot::DeliveryCount; ++kind)
        out.sample("ventaro_messages_waiting", s.waiting[kind] ? "1" : "0",
                   QByteArray("kind=\"") + Kinds[kind] + '"');
    // A second loop over the same kinds, because the format wants the samples of a family together
    // under its own headings.
    out.family("ventaro_message_retries_total", "counter",
               "Attempts made again of messages that could not be delivered at once.");
    for (int kind = 0; kind < MetricsSnapshot::DeliveryCount; ++kind)
        out.sample("ventaro_message_retries_total", QByteArray::number(s.retries[kind]),
                   QByteArray("kind=\"") + Kinds[kind] + '"');
}

} // namespace

QByteArray Exposition(const MetricsSnapshot& s) {
    Writer out;
    WriteInfo(out, s);
    // Without a last reading its gauges are missing, while the counters and states below are
    // written regardless.
    if (s.last)
        WriteReading(out, *s.last);
    out.counter("ventaro_readings_total", "Readings received from the sensor.", s.readings);
    out.counter("ventaro_reports_dropped_total",
                "Reports of the sensor that could not be read or were out of range.",
                s.reportsDropped);
    out.gauge("ventaro_acquisition_running", "Whether an acquisition runs.",
              s.acquiring ? 1.0 : 0.0);
    WriteAlarms(out, s);
    WriteOutcomes(out, s);
    WriteDeliveries(out, s);
    return out.text();
}
