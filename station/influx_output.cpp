// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/influx_output.h"

#include "station/journal.h"

#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace station {

namespace {

// Sends queued readings to InfluxDB in batches and decides from each HTTP answer what becomes of a
// batch. sendNext reads the readings after the acknowledged id and hands the request to the
// poster's thread, where post blocks in libcurl; the result is queued back to onPosted. onPosted
// acknowledges the batch, drops it, creates the database or starts the retry timer. m_busy keeps
// one request under way at a time, and m_sending holds the id to acknowledge until its answer is
// in.
constexpr long kHttpNoContent = 204;
constexpr long kHttpOk = 200;
constexpr long kHttpBadRequest = 400;
constexpr long kHttpNotFound = 404;

// libcurl may call this several times for one answer, so it appends. Returning any other number
// than the bytes offered would make libcurl abort the transfer.
std::size_t keep(char* data, std::size_t size, std::size_t count, void* into)
{
    static_cast<QByteArray*>(into)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

struct Posted
{
    long status = 0; // 0: no HTTP answer
    QString error;
    QByteArray body;
};

// One POST, blocking: on the poster's thread only.
Posted post(const QByteArray& url, const QByteArray& body, const char* contentType,
            const InfluxSettings& settings)
{
    Posted posted;
    CURL* curl = curl_easy_init();
    if (!curl) {
        posted.error = QStringLiteral("libcurl did not start");
        return posted;
    }
    curl_slist* headers = curl_slist_append(nullptr, contentType);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which does not go with requests on a
    // thread other than the main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so body must live until curl_easy_perform has returned. The
    // size is given separately, so libcurl does not look for a terminating null.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &posted.body);
    const QByteArray user = settings.username.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.password.constData());
    }
    const CURLcode done = curl_easy_perform(curl);
    // CURLE_OK means only that an HTTP answer came, so a 404 or 500 lands here too, with its text
    // in body. Without an answer status stays 0 and error says why.
    if (done == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &posted.status);
    else
        posted.error = QString::fromUtf8(curl_easy_strerror(done));
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return posted;
}

// Keeps a path prefix in the base and avoids a double slash: a base path of "/influx/" with
// "/write" gives "/influx/write", and a bare "/" gives "/write". A query in the base is replaced.
QByteArray endpoint(const QString& base, const QString& path, const QUrlQuery& query)
{
    QUrl url(base);
    QString at = url.path();
    while (at.endsWith(QLatin1Char('/')))
        at.chop(1);
    url.setPath(at + path);
    url.setQuery(query);
    return url.toEncoded();
}

} // namespace

// Lives on the output's thread and does the blocking requests there.
class InfluxPoster : public QObject
{
};

InfluxOutput::InfluxOutput(QString stationName, InfluxSettings settings, InfluxSource source, QObject* parent)
    : QObject(parent), m_station(std::move(stationName)), m_settings(std::move(settings)),
      m_source(std::move(source))
{
    // The global set-up of libcurl belongs to the process, so it runs once however many outputs
    // are made, and before the first request.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Made without a parent, because Qt does not move an object that has one to another thread.
    // The thread's finished signal deletes it instead.
    m_poster = new InfluxPoster;
    m_poster->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_poster, &QObject::deleteLater);
    m_thread.start();
    // Must be single-shot: sendNext does nothing while this timer is active, and a repeating timer
    // would still be active when its own timeout calls sendNext.
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &InfluxOutput::sendNext);
}

InfluxOutput::~InfluxOutput()
{
    // A request under way ends within its time-out; its answer is not waited for.
    m_thread.quit();
    // A QThread must not be destroyed while running. quit takes effect only once the request under
    // way has returned, so this can block for about timeoutMs.
    m_thread.wait();
}

QByteArray InfluxOutput::lines(const QString& stationName, const std::vector<InfluxReading>& readings)
{
    QByteArray body;
    for (const InfluxReading& r : readings) {
        const logging::InfluxPoint point{stationName, r.line, r.address, r.moisture, r.temperature, r.timeMs};
        // The time is written in milliseconds to match the precision=ms that sendNext puts in the
        // URL; change both together.
        body.append(logging::influxLine(point, logging::InfluxPrecision::Milliseconds).toUtf8()).append('\n');
    }
    return body;
}

void InfluxOutput::readingsWaiting()
{
    sendNext();
}

void InfluxOutput::sendNext()
{
    // A call during a request or a retry pause is not lost: onPosted or the timer comes back here
    // and reads whatever the queue holds by then.
    if (m_busy || m_retry.isActive())
        return;
    // Reading starts at the acknowledged id, not at m_sending, so a batch that failed is read
    // again, together with newer readings if there is room.
    const std::vector<InfluxReading> readings =
        m_source.readAfter(m_source.acknowledged(), static_cast<std::size_t>(m_settings.batch));
    if (readings.empty())
        return;
    m_busy = true;
    m_sending = readings.back().id;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("db"), m_settings.database);
    query.addQueryItem(QStringLiteral("precision"), QStringLiteral("ms"));
    const QByteArray url = endpoint(m_settings.url, QStringLiteral("/write"), query);
    const QByteArray body = lines(m_station, readings);
    // The lambda runs on the poster's thread, so it gets its own copy of the settings rather than
    // reaching into this object.
    const InfluxSettings settings = m_settings;
    QPointer<InfluxOutput> self(this);
    QMetaObject::invokeMethod(m_poster, [self, url, body, settings] {
        const Posted posted = post(url, body, "Content-Type: text/plain; charset=utf-8", settings);
        QMetaObject::invokeMethod(
            self,
            [self, posted] { self->onPosted(static_cast<int>(posted.status), posted.error, posted.body); },
            Qt::QueuedConnection);
    });
}

void InfluxOutput::onPosted(int status, const QString& error, const QByteArray& body)
{
    m_busy = false;
    // Remembers which kind of request this answer belongs to, since a 200, 400 or 404 means
    // something else for a creation than for a write.
    const bool creating = m_creating;
    m_creating = false;
    if (status == kHttpNoContent || (creating && status == kHttpOk)) {
        if (m_away)
            logLine(Priority::Notice,
                    QStringLiteral("InfluxDB at %1 takes readings again").arg(m_settings.url));
        m_away = false;
        m_retryMs = 0;
        // Creating the database stored no reading, so nothing is acknowledged; the sendNext below
        // reads the same batch again.
        if (!creating) {
            m_source.acknowledge(m_sending);
            emit written(m_sending);
        }
        sendNext();
        return;
    }
    // A 404 to the creation itself does not come here but goes to the retry below, which keeps the
    // two requests from chasing each other without a pause.
    if (status == kHttpNotFound && !creating && body.contains("database not found")) {
        // As Telegraf does: the database is made when it is not there.
        m_busy = true;
        m_creating = true;
        QString name = m_settings.database;
        name.replace(QLatin1Char('"'), QLatin1String("\\\""));
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("q"), QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        const QByteArray url = endpoint(m_settings.url, QStringLiteral("/query"), {});
        const QByteArray request = form.toString(QUrl::FullyEncoded).toUtf8();
        const InfluxSettings settings = m_settings;
        QPointer<InfluxOutput> self(this);
        QMetaObject::invokeMethod(m_poster, [self, url, request, settings] {
            const Posted posted =
                post(url, request, "Content-Type: application/x-www-form-urlencoded", settings);
            QMetaObject::invokeMethod(
                self,
                [self, posted] {
                    self->onPosted(static_cast<int>(posted.status), posted.error, posted.body);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    if (status == kHttpBadRequest && !creating) {
        // Points InfluxDB refuses (a field of another type) are refused again at every try.
        const std::uint64_t from = m_source.acknowledged();
        logLine(Priority::Warning,
                QStringLiteral("InfluxDB at %1 refused readings %2 to %3, which are dropped: %4")
                    .arg(m_settings.url)
                    .arg(from + 1)
                    .arg(m_sending)
                    .arg(QString::fromUtf8(body.trimmed())));
        // Moves past the refused batch so that later readings can go. With 1200 acknowledged and
        // m_sending at 1700, the log names 1201 to 1700 and the next read starts after 1700.
        m_source.acknowledge(m_sending);
        sendNext();
        return;
    }
    if (!m_away)
        logLine(
            Priority::Warning,
            QStringLiteral("InfluxDB at %1 takes no readings, which wait in the queue: %2")
                .arg(m_settings.url,
                     status == 0
                         ? error
                         : QStringLiteral("HTTP %1 %2").arg(status).arg(QString::fromUtf8(body.trimmed()))));
    m_away = true;
    emit writeFailed();
    // Doubles the pause up to the limit. With the defaults the pauses are 1000, 2000, 4000, 8000,
    // 16000 and then 30000 ms, until a success sets m_retryMs back to 0.
    m_retryMs = m_retryMs == 0 ? m_settings.firstRetryMs : std::min(2 * m_retryMs, m_settings.longestRetryMs);
    m_retry.start(m_retryMs);
}

} // namespace station
