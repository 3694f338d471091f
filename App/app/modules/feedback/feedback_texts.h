#pragma once
// Localisation keys of the feedback form, with their English texts.

#include "App/utils/localized_text.h"

namespace tavrix::feedback::texts {

inline constexpr TextKey contentRequired{"feedback_content_required_message",
                                         "Please describe your issue or suggestion"};
inline constexpr TextKey contentInvalid{
    "feedback_content_invalid_message",
    "Feedback content cannot contain only spaces or special characters, please enter valid content"};
inline constexpr TextKey contentTooLong{"feedback_content_too_long_message",
                                        "Feedback content cannot exceed 300 characters"};
inline constexpr TextKey contactFormat{"feedback_contact_format_error_message",
                                       "Please enter a valid phone number or email format"};
inline constexpr TextKey networkError{"feedback_network_error_message",
                                      "Network connection error, please check network and try again"};
inline constexpr TextKey timeoutError{"feedback_timeout_error_message", "Request timeout, please try again later"};
inline constexpr TextKey serverError{"feedback_server_error_message", "Server error, please try again later"};
inline constexpr TextKey submitError{"feedback_submit_error_message", "Submit failed, please try again later"};
inline constexpr TextKey serverProcessFailed{"feedback_server_process_failed", "Server processing failed"};
inline constexpr TextKey submitErrorLog{"feedback_submit_error_log", "Failed to submit feedback"};
inline constexpr TextKey submitSuccess{"feedback_submit_success_message",
                                       "Thank you for your feedback, we will process it soon!"};

}  // namespace tavrix::feedback::texts
