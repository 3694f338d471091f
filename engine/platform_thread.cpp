#include "engine/platform_thread.h"

#include "engine/handler_table.h"
#include "engine/reply_once.h"

#include <QtGlobal>

#include <atomic>
#include <exception>
#include <stdexcept>

namespace tavrix::engine {

namespace {

// Work posted to an event loop must not let an exception escape into Qt.
std::exception_ptr runCatching(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void logEscapedException(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Work posted to the platform thread threw: %s", e.what());
    } catch (...) {
        qWarning("Work posted to the platform thread threw an unknown exception");
    }
}

}  // namespace

struct PlatformThread::Impl {
    QThread thread;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    // Held by the platform thread while it delivers an event; the two flags
    // are read and written under it.
    std::mutex work;
    bool running = false;          // from the thread's start to its finish
    bool eventsBracketed = false;  // an EventScope was made around an event

    // On a platform thread while it runs: its Impl, and how deeply event
    // deliveries nest there.
    static thread_local Impl* onThisThread;
    static thread_local int eventDepth;
};

thread_local PlatformThread::Impl* PlatformThread::Impl::onThisThread = nullptr;
thread_local int PlatformThread::Impl::eventDepth = 0;

PlatformThread::PlatformThread() : d(std::make_unique<Impl>())
{
    d->thread.setObjectName(QStringLiteral("platform"));
    d->context->moveToThread(&d->thread);
    // Both run on the platform thread itself, outside any event.
    Impl* impl = d.get();
    QObject::connect(&d->thread, &QThread::started, [impl] {
        Impl::onThisThread = impl;
        const std::lock_guard lock(impl->work);
        impl->running = true;
    });
    QObject::connect(&d->thread, &QThread::finished, [impl] {
        {
            const std::lock_guard lock(impl->work);
            impl->running = false;
        }
        Impl::onThisThread = nullptr;
    });
}

PlatformThread::EventScope::EventScope() : m_platform(Impl::onThisThread)
{
    if (!m_platform || Impl::eventDepth++ > 0)
        return;
    m_platform->work.lock();
    m_platform->eventsBracketed = true;
}

PlatformThread::EventScope::~EventScope()
{
    if (m_platform && --Impl::eventDepth == 0)
        m_platform->work.unlock();
}

PlatformThread::IdleClaim PlatformThread::claimIdle()
{
    IdleClaim claim;
    // The platform thread holds the lock itself while it works.
    if (Impl::onThisThread == d.get())
        return claim;
    std::unique_lock lock(d->work, std::try_to_lock);
    if (lock.owns_lock() && d->running && d->eventsBracketed)
        claim.m_lock = std::move(lock);
    return claim;
}

PlatformThread::~PlatformThread()
{
    stop();
}

void PlatformThread::start()
{
    d->thread.start();
}

void PlatformThread::stop()
{
    if (QThread::currentThread() == &d->thread) {
        qWarning("PlatformThread::stop() called on the platform thread itself; it cannot join itself");
        d->thread.quit();
        return;
    }
    d->thread.quit();
    d->thread.wait();
}

void PlatformThread::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(
        d->context.get(),
        [fn = std::move(fn)] {
            if (auto error = runCatching(fn))
                logEscapedException(error);
        },
        Qt::QueuedConnection);
}

void PlatformThread::runBlocking(std::function<void()> fn)
{
    if (QThread::currentThread() == &d->thread) {
        fn();
        return;
    }
    if (!d->thread.isRunning())
        throw std::logic_error("PlatformThread::runBlocking needs a started platform thread");
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        d->context.get(), [&fn, &error] { error = runCatching(fn); }, Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

QObject* PlatformThread::context() const
{
    return d->context.get();
}

QThread* PlatformThread::thread() const
{
    return &d->thread;
}

namespace {

// One side of the pair. Its handler table is used on its own thread, or by
// the sender's thread while it holds this side's thread idle; what crosses
// to the other side travels as a queued call onto a context object there, so
// Qt's event queue is the only shared structure besides the count of queued
// calls.
class ThreadedMessenger : public BinaryMessenger {
public:
    // peerThread: the thread of the other side when its idle time may carry
    // this side's messages; null: every message is queued.
    ThreadedMessenger(QObject* context, PlatformThread* peerThread) : m_context(context), m_peerThread(peerThread) { }

    void connect(std::weak_ptr<ThreadedMessenger> self, std::weak_ptr<ThreadedMessenger> peer)
    {
        m_self = std::move(self);
        m_peer = std::move(peer);
    }

    void send(const std::string& channel, ByteBuffer message, BinaryReply onReply) override
    {
        auto peer = m_peer.lock();
        if (!peer)
            return;
        std::weak_ptr<ThreadedMessenger> weakSelf = m_self;
        // The sender's callback is moved, never copied, on the handler's thread.
        BinaryReply reply = replyToSender(
            [weakSelf](std::function<void()> work) {
                if (auto self = weakSelf.lock())
                    QMetaObject::invokeMethod(self->m_context, std::move(work), Qt::QueuedConnection);
            },
            std::move(onReply));
        if (m_peerThread && peer->handleOnCallerThread(*m_peerThread, channel, message, reply))
            return;
        peer->queue([channel, message = std::move(message), reply = std::move(reply)](ThreadedMessenger& self) mutable {
            self.m_handlers.dispatch(channel, std::move(message), std::move(reply));
        });
    }

    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override
    {
        setHandler(channel, std::move(handler), {});
    }

    void setMessageHandlerWithCallerThreadFilter(const std::string& channel, BinaryMessageHandler handler,
                                                 CallerThreadFilter mayRunOnCaller) override
    {
        setHandler(channel, std::move(handler), std::move(mayRunOnCaller));
    }

private:
    void setHandler(const std::string& channel, BinaryMessageHandler handler, CallerThreadFilter mayRunOnCaller)
    {
        if (QThread::currentThread() == m_context->thread()) {
            m_handlers.set(channel, std::move(handler), std::move(mayRunOnCaller));
            return;
        }
        // From another thread the change is queued like a message, so that
        // it takes effect before anything sent after it.
        queue([channel, handler = std::move(handler),
               mayRunOnCaller = std::move(mayRunOnCaller)](ThreadedMessenger& self) mutable {
            self.m_handlers.set(channel, std::move(handler), std::move(mayRunOnCaller));
        });
    }

    // Runs work on this side's loop, counted as queued until it has run.
    template <typename Work>
    void queue(Work work)
    {
        m_queued.fetch_add(1, std::memory_order_relaxed);
        QMetaObject::invokeMethod(
            m_context,
            [weakSelf = m_self, work = std::move(work)]() mutable {
                if (auto self = weakSelf.lock()) {
                    work(*self);
                    self->m_queued.fetch_sub(1, std::memory_order_release);
                }
            },
            Qt::QueuedConnection);
    }

    // Handles the message here, on the sender's thread, when nothing queued
    // to this side is waiting, its thread is held idle and the channel's
    // filter accepts the message. False, with message and reply untouched,
    // otherwise.
    bool handleOnCallerThread(PlatformThread& thread, const std::string& channel, ByteBuffer& message,
                              BinaryReply& reply)
    {
        if (m_queued.load(std::memory_order_acquire) != 0)
            return false;
        const PlatformThread::IdleClaim idle = thread.claimIdle();
        if (!idle || m_queued.load(std::memory_order_acquire) != 0 || !m_handlers.mayRunOnCaller(channel, message))
            return false;
        m_handlers.dispatch(channel, std::move(message), std::move(reply));
        return true;
    }

    QObject* m_context;
    PlatformThread* m_peerThread;
    std::weak_ptr<ThreadedMessenger> m_self;
    std::weak_ptr<ThreadedMessenger> m_peer;
    HandlerTable m_handlers;
    std::atomic<int> m_queued{0};
};

}  // namespace

struct ThreadedMessengerPair::Impl {
    Impl(std::shared_ptr<ThreadedMessenger> uiSide, std::shared_ptr<ThreadedMessenger> platformSide)
        : ui(std::move(uiSide)), platform(std::move(platformSide))
    {
        ui->connect(ui, platform);
        platform->connect(platform, ui);
    }

    std::shared_ptr<ThreadedMessenger> ui;
    std::shared_ptr<ThreadedMessenger> platform;
};

ThreadedMessengerPair::ThreadedMessengerPair(QObject* uiContext, QObject* platformContext)
    : d(std::make_unique<Impl>(std::make_shared<ThreadedMessenger>(uiContext, nullptr),
                               std::make_shared<ThreadedMessenger>(platformContext, nullptr)))
{
}

ThreadedMessengerPair::ThreadedMessengerPair(QObject* uiContext, PlatformThread& platform)
    : d(std::make_unique<Impl>(std::make_shared<ThreadedMessenger>(uiContext, &platform),
                               std::make_shared<ThreadedMessenger>(platform.context(), nullptr)))
{
}

ThreadedMessengerPair::~ThreadedMessengerPair() = default;

BinaryMessenger& ThreadedMessengerPair::uiMessenger()
{
    return *d->ui;
}

BinaryMessenger& ThreadedMessengerPair::platformMessenger()
{
    return *d->platform;
}

}  // namespace tavrix::engine
