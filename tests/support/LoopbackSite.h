#pragma once
// An HTTP site on a loopback port for tests, served on a thread of its own
// from construction to destruction. The test sets its routes and options;
// a route that calls Seen is counted, by requests and by the connections
// (client ports) they came over.
#include <httplib.h>

#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class LoopbackSite {
public:
    // port 0: any free one. A port that cannot be bound leaves Port() -1 and
    // nothing served.
    explicit LoopbackSite(const std::function<void(httplib::Server&)>& routes, int port = 0)
    {
        routes(server_);
        port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
        if (port_ < 0)
            return;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~LoopbackSite()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path); }
    int Port() const { return port_; }
    int Connections()
    {
        std::lock_guard lock(mutex_);
        return int(ports_.size());
    }
    int Requests() const { return requests_; }

    // From a route: counts its request.
    void Seen(const httplib::Request& req)
    {
        ++requests_;
        std::lock_guard lock(mutex_);
        ports_.insert(req.remote_port);
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    QSet<int> ports_;
    std::atomic<int> requests_{0};
};
