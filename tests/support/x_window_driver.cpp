/*
 * Turns points of the design canvas into root window pixels, then injects pointer events there or
 * reads the picture back. Moves and captures share the one conversion in onScreen; clicks build on
 * moveTo, and the pixel wait and the diagnosis picture build on capture. The window's place and
 * size are asked of the server at each conversion, so nothing goes stale when the window moves or
 * is resized between calls.
 */
#include "tests/support/x_window_driver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>

namespace tavrix::test {

QPoint XWindowDriver::onScreen(double designX, double designY) const
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, m_window, &attributes);
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &rootX, &rootY, &child);
    // The smaller ratio keeps the canvas's shape: an 1800 x 800 window gives min(1.5, 1.0) = 1.0,
    // and the spare width is taken to lie at the right.
    const double scale = std::min(attributes.width / 1200.0, attributes.height / 800.0);
    return QPoint(rootX + int(std::lround(designX * scale)), rootY + int(std::lround(designY * scale)));
}

void XWindowDriver::moveTo(double designX, double designY) const
{
    const QPoint p = onScreen(designX, designY);
    XTestFakeMotionEvent(m_display, -1, p.x(), p.y(), CurrentTime);
    // Waits until the server has handled the event, not until the window's client has reacted to
    // it; the reaction has to be polled for.
    XSync(m_display, False);
}

void XWindowDriver::button(bool press) const
{
    XTestFakeButtonEvent(m_display, 1, press ? True : False, CurrentTime);
    XSync(m_display, False);
}

void XWindowDriver::click(double designX, double designY) const
{
    moveTo(designX, designY);
    button(true);
    button(false);
}

QImage XWindowDriver::capture(const QRectF& design) const
{
    const QPoint topLeft = onScreen(design.left(), design.top());
    const QPoint bottomRight = onScreen(design.right(), design.bottom());
    // At least one pixel each way, because XGetImage refuses an empty size with a protocol error.
    const int width = std::max(1, bottomRight.x() - topLeft.x());
    const int height = std::max(1, bottomRight.y() - topLeft.y());
    // Reading outside the root window is a protocol error, which Xlib's
    // default handler would end the test for.
    const Screen* screen = DefaultScreenOfDisplay(m_display);
    if (topLeft.x() < 0 || topLeft.y() < 0 || topLeft.x() + width > WidthOfScreen(screen)
        || topLeft.y() + height > HeightOfScreen(screen))
        return {};
    XImage* image =
        XGetImage(m_display, DefaultRootWindow(m_display), topLeft.x(), topLeft.y(), width, height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage result(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.setPixel(x, y, QRgb(XGetPixel(image, x, y) | 0xff000000UL));
    XDestroyImage(image);
    return result;
}

bool XWindowDriver::waitForPixel(const QRectF& design, const std::function<bool(const QColor&)>& matches, int timeoutMs,
                                 const std::function<void()>& eachRound) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (eachRound)
            eachRound();
        const QImage image = capture(design);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (matches(QColor(image.pixel(x, y))))
                    return true;
        // Checked after the look, so even a timeout of 0 gets one. A null capture has no pixels to
        // match and just costs a round.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

QString XWindowDriver::saveForDiagnosis(const QString& name) const
{
    const QString path = QDir::temp().filePath(name + QStringLiteral(".png"));
    capture(QRectF(0, 0, 1199, 799)).save(path);
    return path;
}

}  // namespace tavrix::test
