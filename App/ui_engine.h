#pragma once
// The one place where the application's QQmlEngine is reachable from C++
// (UiEngine::engine()): e.g. to retranslate() the screens after the
// application's translator changed. prepare() gives an engine what every
// screen needs (image provider, font).

class QQmlEngine;
class QUrl;

namespace tavrix {

class UiEngine {
public:
    // The engine drawing the main window; nullptr before the root is shown.
    static QQmlEngine* engine();
    static void setEngine(QQmlEngine* engine);

    // Adds the application module's import path and the "svg" image
    // provider (for SvgGenImage) to an engine.
    static void prepare(QQmlEngine& engine);

    // The interface's root, TouchApp.
    static QUrl rootUrl();
};

}  // namespace tavrix
