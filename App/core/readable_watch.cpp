#include "App/core/readable_watch.h"

#include <QPointer>

#include <array>
#include <cerrno>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <sys/epoll.h>
#include <unistd.h>

namespace tavrix {

namespace {

// One thread for every watch of the process, blocked in epoll_wait. Each
// descriptor is armed for one readiness (EPOLLONESHOT) and armed again once
// its callback has run. Started with the first watch; it lives as long as
// the process and costs nothing while nothing is ready.
class WatchThread {
public:
    static WatchThread& instance()
    {
        static auto* thread = new WatchThread;  // never destroyed: watches may outlive static destructors
        return *thread;
    }

    bool running() const { return m_epoll >= 0; }

    uint64_t add(int descriptor, QObject* context, std::function<void()> fire)
    {
        const std::lock_guard lock(m_mutex);
        const uint64_t id = m_nextId++;
        m_watches.emplace(id, Entry{context, std::move(fire)});
        epoll_event event{};
        event.events = EPOLLIN | EPOLLONESHOT;
        event.data.u64 = id;
        if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, descriptor, &event) != 0) {
            m_watches.erase(id);
            return 0;
        }
        return id;
    }

    void rearm(int descriptor, uint64_t id)
    {
        epoll_event event{};
        event.events = EPOLLIN | EPOLLONESHOT;
        event.data.u64 = id;
        ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, descriptor, &event);
    }

    // Once it returns, no readiness of this watch is posted any more.
    void remove(int descriptor, uint64_t id)
    {
        const std::lock_guard lock(m_mutex);
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, descriptor, nullptr);
        m_watches.erase(id);
    }

private:
    struct Entry {
        QObject* context;
        std::function<void()> fire;
    };

    WatchThread() : m_epoll(::epoll_create1(EPOLL_CLOEXEC))
    {
        if (m_epoll >= 0)
            std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::array<epoll_event, 8> events{};
        for (;;) {
            const int ready = ::epoll_wait(m_epoll, events.data(), int(events.size()), -1);
            if (ready < 0 && errno != EINTR)
                return;
            const std::lock_guard lock(m_mutex);
            for (int i = 0; i < ready; ++i) {
                const auto found = m_watches.find(events[i].data.u64);
                // The context cannot go while the lock is held (its watch is
                // removed under it first); an event posted to it before it
                // goes is dropped with it.
                if (found != m_watches.end())
                    QMetaObject::invokeMethod(found->second.context, found->second.fire, Qt::QueuedConnection);
            }
        }
    }

    const int m_epoll;
    std::mutex m_mutex;
    std::unordered_map<uint64_t, Entry> m_watches;
    uint64_t m_nextId = 1;
};

}  // namespace

ReadableWatch::ReadableWatch(int descriptor, std::function<void()> onReadable)
    : m_descriptor(descriptor), m_onReadable(std::move(onReadable))
{
    WatchThread& thread = WatchThread::instance();
    if (thread.running())
        m_id = thread.add(m_descriptor, &m_context, [this] { fire(); });
    if (m_id == 0) {
        m_inLoop = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
        QObject::connect(m_inLoop.get(), &QSocketNotifier::activated, &m_context, [this] { m_onReadable(); });
    }
}

ReadableWatch::~ReadableWatch()
{
    if (m_id != 0)
        WatchThread::instance().remove(m_descriptor, m_id);
}

void ReadableWatch::fire()
{
    // The callback may destroy this watch.
    const QPointer<QObject> alive(&m_context);
    m_onReadable();
    if (alive && m_id != 0)
        WatchThread::instance().rearm(m_descriptor, m_id);
}

}  // namespace tavrix
