#pragma once
// Collects the Qt warnings logged while it exists (single-threaded tests).

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace tavrix::test {

class WarningCapture {
public:
    WarningCapture() : m_previous(qInstallMessageHandler(&WarningCapture::handle)) { s_current = this; }
    ~WarningCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (s_current && type == QtWarningMsg)
            s_current->m_warnings.push_back(message.toStdString());
    }

    static inline WarningCapture* s_current = nullptr;
    QtMessageHandler m_previous;
    std::vector<std::string> m_warnings;
};

}  // namespace tavrix::test
