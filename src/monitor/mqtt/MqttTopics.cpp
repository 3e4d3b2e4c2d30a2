/*
 * Builds the topic names, client id and node from the user's settings and the sensor. DeviceNode()
 * picks one topic-safe word for the sensor, and ResolveNames() puts it into the node and into
 * whichever of client id and base the user left empty.
 */
#include "MqttTopics.h"

namespace {

bool IsTopicSafe(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-';
}

// A topic given by the user, without the slashes around it that would make
// an empty level.
QString TrimmedTopic(const QString& topic) {
    // "/home/lab//" becomes "home/lab", with the slash inside kept; "//" becomes empty, so
    // ResolveNames() falls back to its default.
    QString trimmed = topic.trimmed();
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    while (trimmed.startsWith(u'/'))
        trimmed.remove(0, 1);
    return trimmed;
}

} // namespace

QString TopicSafe(const QString& text) {
    QString safe = text;
    for (QChar& c : safe) {
        if (!IsTopicSafe(c))
            c = u'_';
    }
    return safe;
}

QString DeviceNode(const MqttDevice& device) {
    const QString serial = device.serial.trimmed();
    const QString model = device.model.trimmed();
    // A serial of blanks counts as none, so the model is used.
    if (!serial.isEmpty())
        return TopicSafe(serial);
    return model.isEmpty() ? QStringLiteral("sensor") : TopicSafe(model);
}

MqttNames ResolveNames(const MqttSettings& settings, const MqttDevice& device) {
    const QString node = DeviceNode(device);
    MqttNames names;
    names.node = QStringLiteral("ventaro_") + node;
    names.clientId = settings.clientId.trimmed();
    if (names.clientId.isEmpty())
        names.clientId = QStringLiteral("ventaro-") + node;
    names.base = TrimmedTopic(settings.base);
    if (names.base.isEmpty())
        names.base = QStringLiteral("ventaro/") + node;
    names.discoveryPrefix = TrimmedTopic(settings.discoveryPrefix);
    if (names.discoveryPrefix.isEmpty())
        names.discoveryPrefix = QStringLiteral("homeassistant");
    return names;
}
