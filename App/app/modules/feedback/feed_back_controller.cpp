#include "App/app/modules/feedback/feed_back_controller.h"

#include "App/api/http/http_api.h"
#include "App/app/modules/feedback/feedback_texts.h"
#include "App/app/modules/feedback/feedback_validation.h"
#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/utils/device_utils.h"
#include "App/utils/log.h"

namespace tavrix {

using namespace feedback;

FeedBackController::FeedBackController(Sender sender, QObject* parent) : Controller(parent), m_sender(std::move(sender))
{
    if (!m_sender)
        m_sender = [](api::FeedBackReq request) { return api::HttpApi::feedback(std::move(request)); };
}

void FeedBackController::setFeedbackText(const QString& text)
{
    if (text == m_feedbackText)
        return;
    m_feedbackText = text;
    m_feedbackCount = int(text.size());
    emit notify();
}

void FeedBackController::setContactText(const QString& text)
{
    if (text == m_contactText)
        return;
    m_contactText = text;
    emit notify();
}

QString FeedBackController::feedbackCountText() const
{
    return QStringLiteral("%1/%2").arg(m_feedbackCount).arg(kMaxFeedbackLength);
}

bool FeedBackController::isFormValid() const
{
    const QString trimmed = m_feedbackText.trimmed();
    return !trimmed.isEmpty() && isValidFeedbackContent(trimmed);
}

int FeedBackController::maxLength() const
{
    return kMaxFeedbackLength;
}

bool FeedBackController::validateForm()
{
    const QString content = m_feedbackText.trimmed();
    bool valid = true;
    if (content.isEmpty()) {
        emit toastRequested(true, localizedText(texts::contentRequired));
        valid = false;
    } else if (content.size() > kMaxFeedbackLength) {
        emit toastRequested(true, localizedText(texts::contentTooLong));
        valid = false;
    } else if (!isValidFeedbackContent(content)) {
        emit toastRequested(true, localizedText(texts::contentInvalid));
        valid = false;
    }
    const QString contact = m_contactText.trimmed();
    if (!contact.isEmpty() && !isValidContact(contact)) {
        emit toastRequested(true, localizedText(texts::contactFormat));
        valid = false;
    }
    emit notify();
    return valid;
}

QString FeedBackController::errorMessage(const QString& error)
{
    const QString text = error.toLower();
    if (text.contains("network") || text.contains("connection"))
        return localizedText(texts::networkError);
    if (text.contains("timeout"))
        return localizedText(texts::timeoutError);
    if (text.contains("server"))
        return localizedText(texts::serverError);
    return localizedText(texts::submitError);
}

void FeedBackController::submit()
{
    startDetached(submitFeedback(), QStringLiteral("❌ 提交反馈任务失败: "));
}

QCoro::Task<bool> FeedBackController::networkAvailable()
{
    try {
        co_return co_await untilClosed(lifetime(), DeviceUtils::hasNetwork());
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("检查网络状态失败: ") + QString::fromUtf8(error.what()));
    }
    co_return false;
}

QCoro::Task<void> FeedBackController::submitFeedback()
{
    if (m_isSubmitting || !validateForm())
        co_return;
    const bool online = co_await untilClosed(lifetime(), networkAvailable());
    if (!online) {
        emit toastRequested(true, localizedText(texts::networkError));
        co_return;
    }
    // The fields may have changed while the network was checked.
    if (m_isSubmitting || !validateForm())
        co_return;
    setSubmittingState(true);

    QString failure;
    bool accepted = false;
    try {
        api::FeedBackReq request;
        request.content = m_feedbackText.trimmed();
        const QString contact = m_contactText.trimmed();
        request.contact = contact.isEmpty() ? std::nullopt : std::optional<QString>(contact);
        request.version = co_await untilClosed(lifetime(), DeviceUtils::getPackInfo());
        request.osVersion = co_await untilClosed(lifetime(), DeviceUtils::getDeviceOsVersion());
        accepted = co_await untilClosed(lifetime(), m_sender(std::move(request)));
        if (!accepted)
            failure = localizedText(texts::serverProcessFailed);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isEmpty())
        handleSubmitSuccess();
    else
        handleSubmitError(failure);
    setSubmittingState(false);
}

void FeedBackController::handleSubmitSuccess()
{
    clearForm();
    emit toastRequested(false, localizedText(texts::submitSuccess));
    emit popUntilRequested(QString::fromLatin1(kReturnRoute));
}

void FeedBackController::handleSubmitError(const QString& error)
{
    Log::e(localizedText(texts::submitErrorLog) + QStringLiteral(": ") + error);
    emit toastRequested(true, errorMessage(error));
}

void FeedBackController::clearForm()
{
    m_feedbackText.clear();
    m_contactText.clear();
    m_feedbackCount = 0;
    emit notify();
}

void FeedBackController::setSubmittingState(bool submitting)
{
    m_isSubmitting = submitting;
    emit notify();
}

}  // namespace tavrix
