#include "App/shell/complete_screen_presenter.h"

#include "App/utils/log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <memory>
#include <utility>

namespace tavrix {

namespace {

// Loader.Loading and Image.Loading are both 2.
constexpr int kLoading = 2;

// Whatever signals a change of `property` on `item` asks `receiver` for a new check.
void checkOnChange(QObject* item, const char* property, QObject* receiver)
{
    const QMetaObject* type = item->metaObject();
    const QMetaMethod notify = type->property(type->indexOfProperty(property)).notifySignal();
    const QMetaMethod slot = receiver->metaObject()->method(receiver->metaObject()->indexOfSlot("scheduleCheck()"));
    if (notify.isValid())
        QObject::connect(item, notify, receiver, slot, Qt::UniqueConnection);
}

}  // namespace

void CompleteScreenPresenter::present(QQuickView& view, QQmlComponent& root, Scheduler& scheduler, int64_t maxWaitMs)
{
    (new CompleteScreenPresenter(view, scheduler, maxWaitMs))->watch(&root);
}

void CompleteScreenPresenter::present(QQuickView& view, const QUrl& rootUrl, Scheduler& scheduler, int64_t maxWaitMs)
{
    auto* presenter = new CompleteScreenPresenter(view, scheduler, maxWaitMs);
    presenter->watch(new QQmlComponent(view.engine(), rootUrl, QQmlComponent::Asynchronous, presenter));
}

CompleteScreenPresenter::CompleteScreenPresenter(QQuickView& view, Scheduler& scheduler, int64_t maxWaitMs)
    : QObject(&view), m_view(view), m_scheduler(scheduler), m_maxWaitMs(maxWaitMs)
{
    view.installEventFilter(this);
}

void CompleteScreenPresenter::watch(QQmlComponent* root)
{
    m_component = root;
    if (m_component->isLoading())
        connect(m_component, &QQmlComponent::statusChanged, this, &CompleteScreenPresenter::createRoot);
    else
        createRoot();
}

CompleteScreenPresenter::~CompleteScreenPresenter()
{
    m_scheduler.cancel(m_deadline);
    // A root never shown goes with the window.
    if (!m_shown)
        delete m_root;
}

void CompleteScreenPresenter::createRoot()
{
    if (m_component->isLoading())
        return;
    disconnect(m_component, nullptr, this, nullptr);
    QObject* object = m_component->isReady() ? m_component->create() : nullptr;
    m_root = qobject_cast<QQuickItem*>(object);
    if (!m_root) {
        delete object;
        // The window reports why (its errors() and status) as it would have loading the file itself.
        m_view.setContent(m_component->url(), m_component, nullptr);
        // Nothing to give the held input to.
        m_shown = true;
        m_view.removeEventFilter(this);
        m_heldInput.clear();
        for (const auto& error : m_view.errors())
            Log::e(QStringLiteral("root view: ") + error.toString());
        return;
    }
    m_deadline = m_scheduler.singleShot(m_maxWaitMs, [this] { show(); });
    check();
}

void CompleteScreenPresenter::scheduleCheck()
{
    if (m_checkQueued || m_shown)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_checkQueued = false;
            check();
        },
        Qt::QueuedConnection);
}

void CompleteScreenPresenter::check()
{
    if (m_shown || !m_root)
        return;
    if (!stillLoading(m_root))
        show();
}

bool CompleteScreenPresenter::stillLoading(QQuickItem* item)
{
    bool loading = false;
    if (item->inherits("QQuickLoader") || item->inherits("QQuickImageBase")) {
        if (item->property("status").toInt() == kLoading) {
            loading = true;
            checkOnChange(item, "status", this);
        }
    } else if (item->inherits("QQuickBusyIndicator") && item->isVisible() && item->property("running").toBool()) {
        // A page shows one while its data are on their way.
        loading = true;
        checkOnChange(item, "visible", this);
        checkOnChange(item, "running", this);
        connect(item, SIGNAL(destroyed()), this, SLOT(scheduleCheck()), Qt::UniqueConnection);
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        loading |= stillLoading(child);
    return loading;
}

void CompleteScreenPresenter::show()
{
    if (m_shown || !m_root)
        return;
    m_shown = true;
    m_scheduler.cancel(m_deadline);
    m_view.setContent(m_component->url(), m_component, m_root);
    m_view.removeEventFilter(this);
    if (m_heldInput.empty() && !m_closeHeld)
        return;
    // Given once the root has been laid out (polished) for its first frame,
    // so that the input lands where the user saw it land.
    auto replay = std::make_shared<QMetaObject::Connection>();
    *replay = connect(
        &m_view, &QQuickWindow::afterSynchronizing, this,
        [this, replay] {
            disconnect(*replay);
            for (const auto& event : std::exchange(m_heldInput, {}))
                replayInput(*event);
            // Asked again of the window, so that whoever decides what a
            // close does (the close dialog lives in the root) sees it now.
            if (std::exchange(m_closeHeld, false))
                m_view.close();
        },
        Qt::QueuedConnection);
}

void CompleteScreenPresenter::replayInput(const QEvent& event)
{
    // A mouse event anew, as the window system would have sent it now: a
    // copy carries the pointer's state of the moment it was held.
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(&event)) {
        QMouseEvent fresh(mouse->type(), mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                          mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        QGuiApplication::sendEvent(&m_view, &fresh);
        return;
    }
    std::unique_ptr<QEvent> copy(event.clone());
    QCoreApplication::sendEvent(&m_view, copy.get());
}

bool CompleteScreenPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (m_shown || watched != &m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        m_heldInput.push_back(std::unique_ptr<QEvent>(event->clone()));
        return true;
    case QEvent::Close:
        m_closeHeld = true;
        event->ignore();
        return true;
    default:
        return false;
    }
}

}  // namespace tavrix
