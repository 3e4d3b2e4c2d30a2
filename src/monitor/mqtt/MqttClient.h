#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

struct mosquitto;

// A thin hold on one libmosquitto client. Its network work runs on
// libmosquitto's own thread; every callback of that thread reaches this
// object's thread as a queued signal. Each connection attempt lives until it
// fails or is closed: the client never retries by itself, whoever owns it
// decides when to open it again.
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

    explicit MqttClient(QObject* parent = nullptr);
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
    static void onConnect(mosquitto* client, void* self, int code);
    static void onDisconnect(mosquitto* client, void* self, int code);
    static void onLog(mosquitto* client, void* self, int level, const char* text);
    bool configure(const Options& options, QString* error);
    void failSoon(Failure failure, const QString& reason);
    void attemptEnded(int attempt, Failure failure, const QString& reason);
    void stopThread(bool force);
    // The network thread's account of the end, from its callbacks.
    std::pair<Failure, QString> endOf(int code);

    mosquitto* client_ = nullptr;
    bool threadRunning_ = false;
    // Which attempt the network thread's news belongs to: news of an attempt
    // already closed is dropped.
    std::atomic<int> attempt_{0};
    bool connected_ = false;
    // Set by the network thread, read there too.
    std::atomic<int> refusal_{0};
    QMutex errorMutex_;
    QString lastError_;
};
