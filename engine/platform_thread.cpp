#include "engine/platform_thread.h"

#include "engine/handler_table.h"
#include "engine/reply_once.h"

#include <QtGlobal>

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
};

PlatformThread::PlatformThread() : d(std::make_unique<Impl>())
{
    d->thread.setObjectName(QStringLiteral("platform"));
    d->context->moveToThread(&d->thread);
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

// One side of the pair. Its handler table is used only on its own thread;
// what crosses to the other side travels as a queued call onto a context
// object there, so Qt's event queue is the only shared structure.
class ThreadedMessenger : public BinaryMessenger {
public:
    explicit ThreadedMessenger(QObject* context) : m_context(context) { }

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
        std::weak_ptr<ThreadedMessenger> weakPeer = m_peer;
        QMetaObject::invokeMethod(
            peer->m_context,
            [weakPeer, channel, message = std::move(message), reply = std::move(reply)]() mutable {
                if (auto peer = weakPeer.lock())
                    peer->m_handlers.dispatch(channel, std::move(message), std::move(reply));
            },
            Qt::QueuedConnection);
    }

    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override
    {
        if (QThread::currentThread() == m_context->thread()) {
            m_handlers.set(channel, std::move(handler));
            return;
        }
        // From another thread the change is queued like a message, so that
        // it takes effect before anything sent after it.
        std::weak_ptr<ThreadedMessenger> weakSelf = m_self;
        QMetaObject::invokeMethod(
            m_context,
            [weakSelf, channel, handler = std::move(handler)]() mutable {
                if (auto self = weakSelf.lock())
                    self->m_handlers.set(channel, std::move(handler));
            },
            Qt::QueuedConnection);
    }

private:
    QObject* m_context;
    std::weak_ptr<ThreadedMessenger> m_self;
    std::weak_ptr<ThreadedMessenger> m_peer;
    HandlerTable m_handlers;
};

}  // namespace

struct ThreadedMessengerPair::Impl {
    std::shared_ptr<ThreadedMessenger> ui;
    std::shared_ptr<ThreadedMessenger> platform;
};

ThreadedMessengerPair::ThreadedMessengerPair(QObject* uiContext, QObject* platformContext) : d(std::make_unique<Impl>())
{
    d->ui = std::make_shared<ThreadedMessenger>(uiContext);
    d->platform = std::make_shared<ThreadedMessenger>(platformContext);
    d->ui->connect(d->ui, d->platform);
    d->platform->connect(d->platform, d->ui);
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
