/*
 * Lists the monitor's settings as compile-time rows, so a key, its type, its default and the way
 * it is kept are spelled once. Defaults are text whatever the type, such as "255" for an Int. The
 * using-declarations put the enumerators in the same namespace as the rows, so a new row cannot
 * take the name of one of them. All holds copies of the rows, not references: match an entry by
 * key, not by address. A new row does not reach All by itself; it has to be added there too, at
 * its place in the order.
 */
#pragma once

#include "StoredValue.h"

#include <array>

// Every value the monitor keeps in its settings store, one row each. The
// rooms name these rows and no other place spells a key: tools/keys checks
// it, and writes the README's settings table from these rows.
namespace MonitorValues {

using enum StoredValue::Group;
using enum StoredValue::Type;
using enum StoredValue::Kept;
using enum StoredValue::Room;
using enum StoredValue::Copy;

// clang-format off
// key, group, type, held while absent, how it is kept, owner, copied to the service; meaning
inline constexpr StoredValue ColoreTemp{
    "colore_temp", MainWindow, Int, "255", Clear, Displays, ToService,
    "the temperature series' colour, 0x00BBGGRR (red)"};
// 16711680 is 0xFF0000: with blue in the high byte this is 255 blue, no green and no red. The
// temperature's 255 is 0x0000FF, the low byte, hence red. A colour in the usual 0xRRGGBB order
// needs its outer bytes swapped before it is stored here.
inline constexpr StoredValue ColoreRH{
    "colore_RH", MainWindow, Int, "16711680", Clear, Displays, ToService,
    "the humidity series' colour, 0x00BBGGRR (blue)"};
inline constexpr StoredValue IconaTemp{
    "icona_temp", MainWindowSwitch, Bool, "true", Clear, Displays, ToService,
    "the temperature icon in the notification area"};
// True by default even without a humidity sensor: the value is the user's wish, and the icon also
// needs a selected sensor.
inline constexpr StoredValue IconaRH{
    "icona_RH", MainWindowSwitch, Bool, "true", Clear, Displays, ToService,
    "the humidity icon, shown once a humidity sensor is selected"};
// The one MainWindowSwitch row that belongs to Alarms; the two icons and the two series belong to
// Displays. It is written on two occasions, so a change to how it is stored has to cover both.
inline constexpr StoredValue Popup{
    "popup", MainWindowSwitch, Bool, "true", Clear, Alarms, ToService,
    "the alarm balloon; also written with the alarm settings"};
inline constexpr StoredValue GraficoTemp{
    "grafico_temp", MainWindowSwitch, Bool, "true", Clear, Displays, ToService,
    "the temperature series shown on the chart"};
inline constexpr StoredValue GraficoRH{
    "grafico_RH", MainWindowSwitch, Bool, "true", Clear, Displays, ToService,
    "the humidity series shown on the chart"};
inline constexpr StoredValue AutoStartMonitor{
    "AutoStartMonitor", MainWindow, Bool, "true", Clear, Sensor, ToService,
    "start acquiring as soon as a sensor is connected"};
inline constexpr StoredValue StartMinimized{
    "StartMinimized", MainWindow, Bool, "false", Clear, Displays, ToService,
    "start hidden in the notification area"};
inline constexpr StoredValue AutoUpdate{
    "AutoUpdate", MainWindow, Bool, "true", Clear, Shell, ToService,
    "look for updates at start and every 7 days"};
// These numbers do not follow the order of the texts in a TranslationRow, which is Italian,
// English, Spanish: the default 1 is Italian here, while Italian is the first text there. A stored
// number is therefore not a position in that array.
inline constexpr StoredValue Lingua{
    "lingua", MainWindow, Int, "1", Clear, Shell, ToService,
    "the language: 0 English, 1 Italian, 2 Spanish"};
// The limits Tmin and Tmax are plain numbers in this unit and do not carry it. The default 35
// means 35 °C, while the same text read as Fahrenheit would be about 1.7 °C, so the limits have to
// change together with the unit.
inline constexpr StoredValue UnitaMisura{
    "unita_misura", MainWindow, Text, "C", Clear, Sensor, ToService,
    "the temperature unit, C or F"};
// Counted in tenths, so the range is -3.0 to 3.0 °C and 15 means 1.5 °C. The offset stays Celsius
// when unita_misura is F; being a difference, it is then scaled by 1.8 without adding 32, which
// makes 1.5 °C into 2.7 °F.
inline constexpr StoredValue Calibrazione{
    "calibrazione", MainWindow, Int, "0", Clear, Sensor, ToService,
    "the calibration offset, tenths of a degree Celsius, -30 to 30"};
inline constexpr StoredValue RitardoAcq{
    "ritardo_acq", MainWindow, Int, "2", Clear, Sensor, ToService,
    "the sensor's sampling interval, seconds, 1 to 250"};
inline constexpr StoredValue CustomAutosave{
    "customautosavefilename", MainWindow, Text, "", Clear, Displays, Never,
    "the autosave file chosen with \"...\"; empty: `AutoSave<code>.log` in the data folder"};
inline constexpr StoredValue AsseVAuto{
    "AsseV_auto", MainWindow, Bool, "true", Clear, Displays, ToService,
    "the chart's vertical axis follows the values"};
// Text, like the other axis bounds, so it can hold a fraction such as 18.5; the type does not
// promise that it is a number.
inline constexpr StoredValue AsseVMin{
    "AsseV_min", MainWindow, Text, "0", Clear, Displays, ToService,
    "the vertical axis' lowest value, when not automatic"};
inline constexpr StoredValue AsseVMax{
    "AsseV_max", MainWindow, Text, "60", Clear, Displays, ToService,
    "the vertical axis' highest value, when not automatic"};
// Decides first: while this is true, AsseO_perc and the values under it do not set the axis. When
// it is false, AsseO_perc picks between the pair AsseO_min and AsseO_max and the pair AsseO_sec
// and AsseO_mis.
inline constexpr StoredValue AsseOAuto{
    "AsseO_auto", MainWindow, Bool, "true", Clear, Displays, ToService,
    "the chart's horizontal axis follows the readings"};
inline constexpr StoredValue AsseOPerc{
    "AsseO_perc", MainWindow, Bool, "false", Clear, Displays, ToService,
    "the horizontal axis spans a percentage (true) or the last stretch (false)"};
inline constexpr StoredValue AsseOMin{
    "AsseO_min", MainWindow, Text, "0", Clear, Displays, ToService,
    "the percentage where the horizontal axis starts"};
inline constexpr StoredValue AsseOMax{
    "AsseO_max", MainWindow, Text, "100", Clear, Displays, ToService,
    "the percentage where the horizontal axis ends"};
// A number without its unit: 30 is 30 seconds while AsseO_mis is 0, 30 minutes (1800 s) at 1 and
// 30 hours (108000 s) at 2. Changing the unit alone changes the stretch.
inline constexpr StoredValue AsseOSec{
    "AsseO_sec", MainWindow, Text, "30", Clear, Displays, ToService,
    "how long a stretch the horizontal axis shows, in the unit of AsseO_mis"};
inline constexpr StoredValue AsseOMis{
    "AsseO_mis", MainWindow, Int, "0", Clear, Displays, ToService,
    "the unit of AsseO_sec: 0 seconds, 1 minutes, 2 hours"};
inline constexpr StoredValue AutoSaveLog{
    "AutoSaveLog", MainWindow, Bool, "false", Clear, Displays, ToService,
    "save the measurement memo automatically"};
inline constexpr StoredValue AutoSaveLogMin{
    "AutoSaveLog_min", MainWindow, Text, "1", Clear, Displays, ToService,
    "the autosave period, minutes"};
inline constexpr StoredValue WebUser{
    "web_user", MainWindow, Text, "", Clear, Cloud, ToService,
    "the cloud account's user name"};
inline constexpr StoredValue WebPass{
    "web_pass", MainWindow, Text, "", Encrypted, Cloud, ToService,
    "the cloud account's password"};
inline constexpr StoredValue InviaWeb{
    "invia_web", MainWindow, Bool, "false", Clear, Cloud, ToService,
    "send every reading to the cloud account"};
inline constexpr StoredValue InviaPush{
    "invia_push", MainWindow, Bool, "false", Clear, Cloud, ToService,
    "ask the cloud for a push notification on an alarm"};
// The row holds an empty text and the address stands only in the meaning, so the code that reads
// the value has to put it in. A new fallback needs both places changed.
inline constexpr StoredValue WebServer{
    "web_server", MainWindow, Text, "", Clear, Cloud, Never,
    "the cloud server's address, ending with /; empty: `http://127.0.0.1:8470/`"};
inline constexpr StoredValue MetricsListen{
    "metrics_listen", MainWindow, Text, "", Clear, Metrics, Never,
    "where the metrics endpoint listens, such as `127.0.0.1:9478`; empty: off"};
// This switch, the login, the client id and the topics are copied to the service; the host, the
// port, mqtt_tls and the authority file are not. The copied rows alone do not say which broker to
// use.
inline constexpr StoredValue MqttEnabled{
    "mqtt_enabled", MainWindow, Bool, "false", Clear, Mqtt, ToService,
    "publish readings, alarms and Home Assistant discovery to an MQTT broker"};
inline constexpr StoredValue MqttHost{
    "mqtt_host", MainWindow, Text, "", Clear, Mqtt, Never,
    "the MQTT broker's host name or address"};
// 1883 is the customary MQTT port without TLS and 8883 the one with it, so turning mqtt_tls on
// usually means changing this value as well.
inline constexpr StoredValue MqttPort{
    "mqtt_port", MainWindow, Int, "1883", Clear, Mqtt, Never,
    "the MQTT broker's port"};
inline constexpr StoredValue MqttTls{
    "mqtt_tls", MainWindow, Bool, "false", Clear, Mqtt, Never,
    "TLS to the broker, its certificate and host name always checked"};
inline constexpr StoredValue MqttCaFile{
    "mqtt_cafile", MainWindow, Text, "", Clear, Mqtt, Never,
    "the PEM file of the broker's certificate authority; empty: the system roots"};
inline constexpr StoredValue MqttUser{
    "mqtt_user", MainWindow, Text, "", Clear, Mqtt, ToService,
    "the broker's user name; empty: no login"};
inline constexpr StoredValue MqttPass{
    "mqtt_pass", MainWindow, Text, "", Encrypted, Mqtt, ToService,
    "the broker's password"};
// A broker keeps one connection per client id and closes the older one when a second arrives with
// the same id, so two programs connected at once need different ids.
inline constexpr StoredValue MqttClientId{
    "mqtt_client_id", MainWindow, Text, "", Clear, Mqtt, ToService,
    "the MQTT client id; empty: `ventaro-<serial>`"};
inline constexpr StoredValue MqttBase{
    "mqtt_base", MainWindow, Text, "", Clear, Mqtt, ToService,
    "the topic under which the monitor publishes; empty: `ventaro/<serial>`"};
// Has to equal the prefix set in Home Assistant, which listens for discovery messages under that
// topic only; homeassistant is its own default.
inline constexpr StoredValue MqttDiscoveryPrefix{
    "mqtt_discovery_prefix", MainWindow, Text, "homeassistant", Clear, Mqtt, ToService,
    "Home Assistant's discovery prefix"};
// Works as its own switch, like metrics_listen. The address stays with the monitor, although
// webhook_token is copied to the service.
inline constexpr StoredValue WebhookUrl{
    "webhook_url", MainWindow, Text, "", Clear, Alarms, Never,
    "an http or https address that receives a JSON POST for each alarm message; empty: off"};
inline constexpr StoredValue WebhookToken{
    "webhook_token", MainWindow, Text, "", Encrypted, Alarms, ToService,
    "the bearer token sent with the webhook's POST; empty: none"};
inline constexpr StoredValue AllarmeEmail{
    "Allarme_email", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "the alarm e-mail; also stored when its switch in the main window is clicked"};
inline constexpr StoredValue AllarmeSms{
    "Allarme_sms", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "the alarm SMS"};
inline constexpr StoredValue AllarmeEmailOk{
    "Allarme_email_OK", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "an e-mail when the values return within the limits"};
// Acts on Tmax_shutdown, not on Tmax. With the defaults the alarm limit is 35 and the power-off
// limit 50, so a rising temperature passes the alarm 15 degrees before the power-off.
inline constexpr StoredValue SpegniPc{
    "Spegni_PC", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "power the computer off above Tmax_shutdown"};
// The held default is empty, not 3600, so an empty text has to be taken as one hour before the
// value is converted to a number.
inline constexpr StoredValue Intervallo{
    "intervallo", AlarmDialog, Text, "", Clear, Alarms, ToService,
    "the wait between two passes of the alarm actions, seconds; empty: 3600"};
// This switch, programma and Tmax_progr make up one action, and all three stay with the monitor;
// the power-off pair, Spegni_PC and Tmax_shutdown, is copied to the service.
inline constexpr StoredValue StartProg{
    "Start_prog", AlarmDialog, Bool, "false", Clear, Alarms, Never,
    "start the program above Tmax_progr"};
inline constexpr StoredValue Programma{
    "programma", AlarmDialog, Text, "", Clear, Alarms, Never,
    "the program to start, its full path and its arguments"};
inline constexpr StoredValue EmailFunzionamRegolare{
    "EmailFunzionamRegolare", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "a regular e-mail also without an alarm"};
inline constexpr StoredValue TipoEmailOk{
    "tipo_emailOK", AlarmDialog, Int, "0", Clear, Alarms, ToService,
    "when the regular e-mail goes: 0 every intervallo_emailOK hours, 1 daily at that hour"};
// Text, because tipo_emailOK decides how it is read: with 0, 24 is the number of hours between
// e-mails; with 1, 8:00 is a time of day. A change of tipo_emailOK has to come with a value of the
// matching form.
inline constexpr StoredValue IntervalloEmailOk{
    "intervallo_emailOK", AlarmDialog, Text, "24", Clear, Alarms, ToService,
    "the hours of the regular e-mail, such as 24 or 8:00"};
inline constexpr StoredValue Tmin{
    "Tmin", AlarmDialog, Text, "10", Clear, Alarms, ToService,
    "the lowest temperature, in the display unit"};
inline constexpr StoredValue Tmax{
    "Tmax", AlarmDialog, Text, "35", Clear, Alarms, ToService,
    "the highest temperature, in the display unit"};
inline constexpr StoredValue RHmin{
    "RHmin", AlarmDialog, Text, "0", Clear, Alarms, ToService,
    "the lowest relative humidity, percent"};
inline constexpr StoredValue RHmax{
    "RHmax", AlarmDialog, Text, "100", Clear, Alarms, ToService,
    "the highest relative humidity, percent"};
inline constexpr StoredValue TmaxShutdown{
    "Tmax_shutdown", AlarmDialog, Text, "50", Clear, Alarms, ToService,
    "the temperature that starts the power-off countdown"};
inline constexpr StoredValue TmaxProgr{
    "Tmax_progr", AlarmDialog, Text, "50", Clear, Alarms, Never,
    "the temperature that starts the program"};
inline constexpr StoredValue Smtp{
    "smtp", AlarmDialog, Text, "", Clear, Alarms, ToService,
    "the SMTP server's host"};
inline constexpr StoredValue Porta{
    "porta", AlarmDialog, Text, "25", Clear, Alarms, ToService,
    "the SMTP server's port"};
inline constexpr StoredValue User{
    "user", AlarmDialog, Text, "", Clear, Alarms, ToService,
    "the SMTP user name"};
inline constexpr StoredValue Email{
    "email", AlarmDialog, Text, "", Clear, Alarms, ToService,
    "the e-mail's recipients, separated by commas"};
inline constexpr StoredValue From{
    "from", AlarmDialog, Text, "", Clear, Alarms, ToService,
    "the e-mail's sender, optional"};
// The only default outside ASCII: its à comes out right only if the source is compiled as UTF-8
// and the bytes are decoded as UTF-8.
inline constexpr StoredValue Oggetto{
    "oggetto", AlarmDialog, Text, "Allarme Temperatura/Umidità", Clear, Alarms, ToService,
    "the e-mail's subject"};
// One settings value holds the whole body: the lines "A" and "B" are stored as "A|B".
inline constexpr StoredValue Testo{
    "testo", AlarmDialog, Text, "<the e-mail template>", Clear, Alarms, ToService,
    "the e-mail's body template, its lines joined by \"|\""};
inline constexpr StoredValue SaveSmtpPass{
    "save_smtppass", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "keep the SMTP password"};
// Tied to save_smtppass: when that is switched off, this value has to be removed from the store,
// not merely left unused. The defaults agree, false and no password.
inline constexpr StoredValue SmtpPass{
    "smtppass", AlarmDialog, Text, "", Encrypted, Alarms, ToService,
    "the SMTP password, present only while save_smtppass is true"};
// With 1, TLS starts with the first byte of the connection; with 0, the connection begins in clear
// text and changes over if the server offers it. Servers usually take implicit TLS on a port of
// its own, often 465, so choosing 1 generally means changing porta from 25 too.
inline constexpr StoredValue EmailSsl{
    "email_ssl", AlarmDialog, Int, "0", Clear, Alarms, ToService,
    "TLS: 0 when offered, 1 implicit, 2 none"};
inline constexpr StoredValue EmailAuth{
    "email_auth", AlarmDialog, Int, "1", Clear, Alarms, ToService,
    "authentication: 0 none, 1 LOGIN"};
inline constexpr StoredValue SmsUser{
    "sms_user", AlarmDialog, Text, "", Clear, Alarms, ToService,
    "the SMS gateway's user"};
inline constexpr StoredValue SmsFrom{
    "sms_from", AlarmDialog, Text, "Allarme", Clear, Alarms, ToService,
    "the SMS sender's name or number"};
inline constexpr StoredValue SmsTo{
    "sms_to", AlarmDialog, Text, "", Clear, Alarms, ToService,
    "the SMS's destination number"};
inline constexpr StoredValue SmsTesto{
    "sms_testo", AlarmDialog, Text, "<the SMS template>", Clear, Alarms, ToService,
    "the SMS template, its lines joined by \"|\""};
inline constexpr StoredValue SaveSmsPass{
    "save_smspass", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "keep the SMS gateway's password"};
inline constexpr StoredValue SmsPass{
    "sms_pass", AlarmDialog, Text, "", Encrypted, Alarms, ToService,
    "the SMS gateway's password, present only while save_smspass is true"};
inline constexpr StoredValue SilentSensorAlarm{
    "silent_sensor_alarm", AlarmDialog, Bool, "false", Clear, Alarms, ToService,
    "a sensor that sends nothing during an acquisition is an alarm"};
inline constexpr StoredValue ExitPasswordOn{
    "ExitPasswordON", ExitDialog, Bool, "false", Clear, Shell, ToService,
    "ask for the exit password before closing"};
// Hashed, while the five other secrets are Encrypted: those have to be recovered to be sent to a
// server, but a typed exit password can be checked against a hash, which cannot be turned back
// into the password.
inline constexpr StoredValue ExitPassword{
    "ExitPassword", ExitDialog, Text, "", Hashed, Shell, ToService,
    "the exit password's Argon2id hash"};
// Of the four ByHand rows, the only one copied to the service.
inline constexpr StoredValue DeliveryGiveUpHours{
    "delivery_give_up_hours", ByHand, Int, "24", Clear, Shell, ToService,
    "how many hours an e-mail, SMS or push notification that could not be delivered is retried"};
inline constexpr StoredValue SmsServer{
    "sms_server", ByHand, Text, "", Clear, Alarms, Never,
    "the SMS gateway's address, ending with /; empty: `https://sms.norvane.example/`"};
inline constexpr StoredValue SmtpCaFile{
    "smtp_cafile", ByHand, Text, "", Clear, Alarms, Never,
    "the PEM file of a private SMTP certificate authority; empty: the system roots"};
// The fallback comes from the build, so it can differ between two builds and cannot be given as a
// fixed default here.
inline constexpr StoredValue UpdateUrl{
    "update_url", ByHand, Text, "", Clear, Shell, Never,
    "where the signed update control file is; empty: the build setting `VENTARO_UPDATE_URL`"};
// clang-format on

// By when they are written, then by key.
inline constexpr std::array All{AsseOAuto,
                                AsseOMax,
                                AsseOMin,
                                AsseOMis,
                                AsseOPerc,
                                AsseOSec,
                                AsseVAuto,
                                AsseVMax,
                                AsseVMin,
                                AutoSaveLog,
                                AutoSaveLogMin,
                                AutoStartMonitor,
                                AutoUpdate,
                                Calibrazione,
                                ColoreRH,
                                ColoreTemp,
                                CustomAutosave,
                                InviaPush,
                                InviaWeb,
                                Lingua,
                                MetricsListen,
                                MqttBase,
                                MqttCaFile,
                                MqttClientId,
                                MqttDiscoveryPrefix,
                                MqttEnabled,
                                MqttHost,
                                MqttPass,
                                MqttPort,
                                MqttTls,
                                MqttUser,
                                RitardoAcq,
                                StartMinimized,
                                UnitaMisura,
                                WebPass,
                                WebServer,
                                WebUser,
                                WebhookToken,
                                WebhookUrl,
                                GraficoRH,
                                GraficoTemp,
                                IconaRH,
                                IconaTemp,
                                Popup,
                                AllarmeEmail,
                                AllarmeEmailOk,
                                AllarmeSms,
                                Email,
                                EmailAuth,
                                EmailSsl,
                                EmailFunzionamRegolare,
                                From,
                                Intervallo,
                                IntervalloEmailOk,
                                Oggetto,
                                Porta,
                                Programma,
                                RHmax,
                                RHmin,
                                SaveSmsPass,
                                SaveSmtpPass,
                                SilentSensorAlarm,
                                SmsFrom,
                                SmsPass,
                                SmsTesto,
                                SmsTo,
                                SmsUser,
                                Smtp,
                                SmtpPass,
                                SpegniPc,
                                StartProg,
                                Testo,
                                TipoEmailOk,
                                Tmax,
                                TmaxProgr,
                                TmaxShutdown,
                                Tmin,
                                User,
                                ExitPassword,
                                ExitPasswordOn,
                                DeliveryGiveUpHours,
                                SmsServer,
                                SmtpCaFile,
                                UpdateUrl};

} // namespace MonitorValues
