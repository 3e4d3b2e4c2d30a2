#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct mosquitto;
class MqttAttempt;

// A thin hold on one libmosquitto client. Nothing it does waits on the
// network: the broker's name is looked up and the connection opened on a
// thread of their own, the network work runs on libmosquitto's thread, and
// every callback reaches this object's thread as a queued signal. Each
// connection attempt lives until it fails or is closed: the client never
// retries by itself, whoever owns it decides when to open it again.
class MqttClient : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString host;
        int port = 1883;
        bool tls = false;
        // Empty: the system's certificate authorities.
        QString caFile;
        QString user;
        QString password;
        QString clientId;
        int keepAliveSeconds = 30;
        QString willTopic;
        QByteArray willPayload;
    };

    // Why an attempt or a connection ended.
    enum class Failure { Lost, Refused, Tls };
    Q_ENUM(Failure)

    // Opens a prepared libmosquitto client; libmosquitto's own asynchronous
    // connect unless told otherwise.
    using Connector = std::function<int(mosquitto*, const char* host, int port, int keepAlive)>;

    explicit MqttClient(QObject* parent = nullptr, Connector connector = {});
    // Stops the network thread without waiting for what is still unsent.
    ~MqttClient() override;

    // Starts connecting; the attempt ends in connected() or ended(), never
    // before open() has returned.
    void open(const Options& options);
    // Sends what was published before, then the disconnection, and ends the
    // network thread.
    void close();
    bool isConnected() const { return connected_; }

    // Queued for the network thread; false when the client refuses it at once.
    bool publish(const QString& topic, const QByteArray& payload, bool retained, int qos = 0);
    void subscribe(const QString& topic);

Q_SIGNALS:
    void connected();
    void ended(MqttClient::Failure failure, const QString& reason);
    void messageArrived(const QString& topic, const QByteArray& payload);

private:
    friend class MqttAttempt;

    bool holds(int number) const { return attempt_ && number == number_; }
    void attemptConnected();
    void attemptEnded(Failure failure, const QString& reason);
    void failSoon(Failure failure, const QString& reason);

    Connector connector_;
    std::shared_ptr<MqttAttempt> attempt_;
    // Which attempt news belongs to: news of an attempt already closed is
    // dropped.
    int number_ = 0;
    bool connected_ = false;
};
