// feedback-service [--port N] [--mode MODE] [--script MODE,MODE,...]
// Serves the feedback call on 127.0.0.1 and prints every request it gets as
// one JSON line. MODE: ok, refuse, 503, timeout, 6005, 6005-forever, malformed.
// --script gives the answers to the first requests; --mode the rest.

#include "tools/feedback-service/feedback_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

using namespace tavrix::feedbackservice;

// Mode names are checked before the port is opened: a bad one exits with 2, a port that cannot be
// used with 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Local stand-in for the feedback service");
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 (0 picks one).", "port", "0"});
    parser.addOption({"mode", "Answer to every request after the script.", "mode", "ok"});
    parser.addOption({"script", "Answers to the first requests, comma-separated.", "modes"});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    FeedbackService service;
    const auto fallback = answerFromName(parser.value("mode"));
    if (!fallback) {
        err << "unknown mode: " << parser.value("mode") << Qt::endl;
        return 2;
    }
    service.setFallback(*fallback);
    QList<Answer> script;
    // Without --script the value is empty and so is the list, and the fallback answers from the
    // first request. With "503,ok" and --mode refuse, the replies are 503, ok, then refuse from
    // there on.
    for (const QString& name : parser.value("script").split(',', Qt::SkipEmptyParts)) {
        const auto answer = answerFromName(name.trimmed());
        if (!answer) {
            err << "unknown mode in script: " << name << Qt::endl;
            return 2;
        }
        script.append(*answer);
    }
    service.setScript(script);

    bool portOk = false;
    // Checked as a uint before the cast, since 70000 would wrap to port 4464 in a quint16.
    // listen() runs only once the number has passed.
    const uint port = parser.value("port").toUInt(&portOk);
    if (!portOk || port > 65535 || !service.listen(quint16(port))) {
        err << "cannot listen on 127.0.0.1:" << parser.value("port") << ": " << service.errorString() << Qt::endl;
        return 1;
    }
    // Printed after listen(), when port 0 has been replaced by the real port; Qt::endl flushes, so
    // a program reading the pipe sees it at once.
    out << "feedback service at " << service.baseUrl() << Qt::endl;
    // No request is missed by connecting this late, because sockets are served only once exec()
    // runs. The captured stream is declared before the service and outlives it.
    QObject::connect(&service, &FeedbackService::requestLogged, [&out](const QJsonObject& entry) {
        out << QJsonDocument(entry).toJson(QJsonDocument::Compact) << Qt::endl;
    });
    return app.exec();
}
