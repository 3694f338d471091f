#pragma once
// The feedback form: the two text fields, the counter, local validation with
// its toasts, and the submission through the feedback service. The page
// binds to the properties; toastRequested and popUntilRequested are tied to
// the shell where the controller is registered (route_controllers.h).

#include "App/api/http/feed_back_req.h"
#include "App/core/controller.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tavrix {

class FeedBackController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the registry owns the FeedBackController; QML reaches it through FeedBackViewModel")
    Q_PROPERTY(QString feedbackText READ feedbackText WRITE setFeedbackText NOTIFY notify)
    Q_PROPERTY(QString contactText READ contactText WRITE setContactText NOTIFY notify)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY notify)
    Q_PROPERTY(int feedbackCount READ feedbackCount NOTIFY notify)
    Q_PROPERTY(QString feedbackCountText READ feedbackCountText NOTIFY notify)
    Q_PROPERTY(bool isFormValid READ isFormValid NOTIFY notify)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
    // Sends one submission; true when the service accepted it.
    using Sender = std::function<QCoro::Task<bool>(api::FeedBackReq)>;
    static constexpr const char* kReturnRoute = "/settings";

    // Without a sender, submissions go through the process's HTTP client.
    explicit FeedBackController(Sender sender = {}, QObject* parent = nullptr);

    QString feedbackText() const { return m_feedbackText; }
    void setFeedbackText(const QString& text);
    QString contactText() const { return m_contactText; }
    void setContactText(const QString& text);
    bool isSubmitting() const { return m_isSubmitting; }
    int feedbackCount() const { return m_feedbackCount; }
    QString feedbackCountText() const;
    bool isFormValid() const;
    int maxLength() const;

    // Starts submitFeedback (the submit button).
    Q_INVOKABLE void submit();
    QCoro::Task<void> submitFeedback();

    // Checks both fields, requests a toast per broken rule; true when the
    // form may be sent.
    bool validateForm();
    // The toast text for a failed submission.
    static QString errorMessage(const QString& error);

signals:
    void toastRequested(bool isError, const QString& message);
    void popUntilRequested(const QString& route);

private:
    void handleSubmitSuccess();
    void handleSubmitError(const QString& error);
    void clearForm();
    void setSubmittingState(bool submitting);
    QCoro::Task<bool> networkAvailable();

    Sender m_sender;
    QString m_feedbackText;
    QString m_contactText;
    bool m_isSubmitting = false;
    int m_feedbackCount = 0;
};

}  // namespace tavrix
