// The root goes into the window once its first screen is complete: its
// asynchronous loader built, its image in, no busy indicator shown; a slow
// source delays it only up to the bound; a broken root file is the window's
// error as when the window loads it itself.
#include "App/shell/complete_screen_presenter.h"
#include "tests/support/virtual_scheduler.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavrix {
namespace {

// What the screen's busy indicator follows: the page's data on their way.
class Feed : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading MEMBER m_loading NOTIFY loadingChanged)
    Q_PROPERTY(bool pageBuilt MEMBER m_pageBuilt NOTIFY pageBuiltChanged)
public:
    bool m_loading = true;
    bool m_pageBuilt = false;
signals:
    void loadingChanged();
    void pageBuiltChanged();
};

// An image that arrives when the test says so.
class HeldResponse : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return QQuickTextureFactory::textureFactoryForImage(image);
    }
    void finish() { emit finished(); }
};

class HeldImages : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString&, const QSize&) override
    {
        auto* response = new HeldResponse;
        const QMutexLocker lock(&m_mutex);
        m_responses.push_back(response);
        return response;
    }
    int requests()
    {
        const QMutexLocker lock(&m_mutex);
        return int(m_responses.size());
    }
    void finishAll()
    {
        const QMutexLocker lock(&m_mutex);
        for (HeldResponse* response : m_responses)
            response->finish();
        m_responses.clear();
    }

private:
    QMutex m_mutex;
    std::vector<HeldResponse*> m_responses;
};

constexpr const char* kRoot = R"(
import QtQuick
import QtQuick.Controls
Item {
    Loader { objectName: "content"; asynchronous: true; source: "Page.qml" }
    Image { objectName: "icon"; asynchronous: true; source: "image://held/icon" }
    BusyIndicator { running: feed.loading }
}
)";

constexpr const char* kPage = R"(
import QtQuick
Rectangle { objectName: "page"; Component.onCompleted: feed.pageBuilt = true }
)";

class CompleteScreenPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        images = new HeldImages;
        view.engine()->addImageProvider(QStringLiteral("held"), images);
        view.engine()->rootContext()->setContextProperty(QStringLiteral("feed"), &feed);
        write("Page.qml", kPage);
    }
    void TearDown() override { images->finishAll(); }

    QUrl write(const char* name, const char* text)
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(file.fileName());
    }
    // The loader thread and the image's request run on threads of their own.
    static bool waitUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    QQuickItem* find(const char* name) const
    {
        return view.rootObject() ? view.rootObject()->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }

    QTemporaryDir dir;
    VirtualScheduler clock;
    Feed feed;
    QQuickView view;
    HeldImages* images = nullptr;  // owned by the engine
};

TEST_F(CompleteScreenPresenterTest, ShowsTheRootOnceItsPageItsImageAndItsDataAreIn)
{
    CompleteScreenPresenter::present(view, write("Root.qml", kRoot), clock, 300);
    ASSERT_TRUE(waitUntil([&] { return feed.m_pageBuilt && images->requests() == 1; }));
    settle();
    EXPECT_EQ(view.rootObject(), nullptr) << "the image and the data are still on their way";

    feed.setProperty("loading", false);
    settle();
    EXPECT_EQ(view.rootObject(), nullptr) << "the image is still on its way";

    images->finishAll();
    ASSERT_TRUE(waitUntil([&] { return view.rootObject() != nullptr; }));
    EXPECT_EQ(view.status(), QQuickView::Ready);
    ASSERT_TRUE(find("page"));
    EXPECT_EQ(find("icon")->property("status").toInt(), 1) << "Image.Ready";
}

TEST_F(CompleteScreenPresenterTest, ASlowSourceKeepsTheWindowEmptyOnlyUpToTheBound)
{
    CompleteScreenPresenter::present(view, write("Root.qml", kRoot), clock, 300);
    ASSERT_TRUE(waitUntil([&] { return feed.m_pageBuilt && images->requests() == 1; }));
    clock.advance(299);
    settle();
    EXPECT_EQ(view.rootObject(), nullptr);

    clock.advance(1);
    ASSERT_NE(view.rootObject(), nullptr) << "shown as it is after 300 ms";
    EXPECT_EQ(find("icon")->property("status").toInt(), 2) << "Image.Loading: what is missing follows";
}

// The window manager's close arrives as soon as the window maps, before its
// root is in: it is asked again once the root is there to answer it.
TEST_F(CompleteScreenPresenterTest, ACloseBeforeTheRootIsInIsAskedAgainOnceItIs)
{
    struct CloseCounter : QObject {
        QQuickView* view = nullptr;
        int withRoot = 0;
        int withoutRoot = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close) {
                ++(view->rootObject() ? withRoot : withoutRoot);
                event->ignore();  // as the tray keeps the window
            }
            return false;
        }
    } closes;
    closes.view = &view;
    view.installEventFilter(&closes);
    view.show();
    CompleteScreenPresenter::present(view, write("Root.qml", kRoot), clock, 300);
    QCloseEvent early;
    QCoreApplication::sendEvent(&view, &early);
    EXPECT_EQ(closes.withoutRoot, 0) << "held while the window is empty";
    EXPECT_FALSE(early.isAccepted()) << "the window stays";

    ASSERT_TRUE(waitUntil([&] { return feed.m_pageBuilt && images->requests() == 1; }));
    clock.advance(300);
    ASSERT_NE(view.rootObject(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return closes.withRoot == 1; })) << "the close was not asked again";
    settle();
    EXPECT_EQ(closes.withRoot, 1);
    EXPECT_EQ(closes.withoutRoot, 0);
}

TEST_F(CompleteScreenPresenterTest, ABrokenRootFileIsTheWindowsErrorAsWhenItLoadsTheFile)
{
    CompleteScreenPresenter::present(view, write("Root.qml", "import QtQuick\nItem { width: }\n"), clock, 300);
    ASSERT_TRUE(waitUntil([&] { return view.status() != QQuickView::Null; }));
    EXPECT_EQ(view.status(), QQuickView::Error);
    EXPECT_FALSE(view.errors().isEmpty());
    EXPECT_EQ(view.rootObject(), nullptr);
}

}  // namespace
}  // namespace tavrix

#include "complete_screen_presenter_test.moc"
