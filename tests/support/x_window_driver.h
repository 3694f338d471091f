#pragma once
// A user's mouse and eyes on one top-level window of a real X server: points
// of the window's 1200 x 800 design canvas mapped to the screen, XTest moves
// and clicks, and polled looks at the pixels the server shows. Real time:
// every wait is a bounded poll for the expected picture.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <functional>

// Xlib's own spelling, without its macros (Bool, Status) ahead of Qt's headers.
struct _XDisplay;

namespace tavrix::test {

class XWindowDriver {
public:
    XWindowDriver(_XDisplay* display, unsigned long window) : m_display(display), m_window(window) { }

    unsigned long window() const { return m_window; }

    // A design point, on the screen, through the window's place and the
    // canvas's scale.
    QPoint onScreen(double designX, double designY) const;

    void moveTo(double designX, double designY) const;
    void button(bool press) const;
    void click(double designX, double designY) const;

    // The pixels of a design rectangle as the server shows them; a null
    // image when the rectangle is not on the screen.
    QImage capture(const QRectF& design) const;

    // Polls until some pixel of the rectangle matches; `eachRound` runs
    // before every look (a nudge of the pointer, for instance).
    bool waitForPixel(const QRectF& design, const std::function<bool(const QColor&)>& matches, int timeoutMs = 15000,
                      const std::function<void()>& eachRound = {}) const;

    // The whole window into a PNG under the temporary folder, for a failure
    // message; the path written.
    QString saveForDiagnosis(const QString& name) const;

    // The accent blue of selected controls and tiles, and the success green
    // of a toast's icon.
    static bool isAccent(const QColor& c) { return c.blue() > 200 && c.red() < 120; }
    static bool isSuccessGreen(const QColor& c) { return c.green() > 100 && c.red() < 90 && c.blue() < 90; }

private:
    _XDisplay* m_display;
    unsigned long m_window;
};

}  // namespace tavrix::test
