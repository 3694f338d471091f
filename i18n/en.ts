<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="about_description">
        <source>A Linux companion for the TAVRIX touch monitor: touch gestures, the monitor's own settings and the arrangement of your displays.</source>
        <translation>A Linux companion for the TAVRIX touch monitor: touch gestures, the monitor's own settings and the arrangement of your displays.</translation>
    </message>
    <message id="about_feature_displays">
        <source>• Several displays at once</source>
        <translation>• Several displays at once</translation>
    </message>
    <message id="about_feature_layout">
        <source>• The display arrangement at a glance</source>
        <translation>• The display arrangement at a glance</translation>
    </message>
    <message id="about_feature_touch">
        <source>• Touch events and gesture recognition</source>
        <translation>• Touch events and gesture recognition</translation>
    </message>
    <message id="about_feature_tray">
        <source>• Keeps running in the system tray</source>
        <translation>• Keeps running in the system tray</translation>
    </message>
    <message id="about_features">
        <source>Main features:</source>
        <translation>Main features:</translation>
    </message>
    <message id="about_title">
        <source>About TAVRIX</source>
        <translation>About TAVRIX</translation>
    </message>
    <message id="about_version">
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message id="already_latest_message">
        <source>Already the latest version </source>
        <translation>Already the latest version </translation>
    </message>
    <message id="already_latest_version">
        <source>Already Latest Version</source>
        <translation>Already Latest Version</translation>
    </message>
    <message id="aspect_ratio">
        <source>Aspect Ratio:</source>
        <translation>Aspect Ratio:</translation>
    </message>
    <message id="auto_start">
        <source>Auto Start:</source>
        <translation>Auto Start:</translation>
    </message>
    <message id="auto_start_disabled_message">
        <source>Auto start disabled</source>
        <translation>Auto start disabled</translation>
    </message>
    <message id="auto_start_enabled_message">
        <source>Auto start enabled</source>
        <translation>Auto start enabled</translation>
    </message>
    <message id="auto_start_failed_message">
        <source>Auto start setting failed, please try again</source>
        <translation>Auto start setting failed, please try again</translation>
    </message>
    <message id="blue">
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message id="blue_light_filter">
        <source>Blue Light Filter</source>
        <translation>Blue Light Filter</translation>
    </message>
    <message id="brightness">
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="cascade_mode">
        <source>Cascade Mode</source>
        <translation>Cascade Mode</translation>
    </message>
    <message id="check_for_updates">
        <source>Check Updates</source>
        <translation>Check Updates</translation>
    </message>
    <message id="checking_for_updates">
        <source>Checking...</source>
        <translation>Checking...</translation>
    </message>
    <message id="close_window_question">
        <source>Minimize TAVRIX to the system tray, or exit it?</source>
        <translation>Minimize TAVRIX to the system tray, or exit it?</translation>
    </message>
    <message id="close_window_title">
        <source>Close Window</source>
        <translation>Close Window</translation>
    </message>
    <message id="color_mode">
        <source>Color Mode:</source>
        <translation>Color Mode:</translation>
    </message>
    <message id="color_profile_file">
        <source>Color Profile File</source>
        <translation>Color Profile File</translation>
    </message>
    <message id="connect_network_first">
        <source>Please connect to a network and try again</source>
        <translation>Please connect to a network and try again</translation>
    </message>
    <message id="contact_input_hint">
        <source>Provide your mobile number or email to help us respond to your feedback</source>
        <translation>Provide your mobile number or email to help us respond to your feedback</translation>
    </message>
    <message id="contrast">
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message id="cool_tone">
        <source>Cool Tone</source>
        <translation>Cool Tone</translation>
    </message>
    <message id="current_version">
        <source>Current Version: </source>
        <translation>Current Version: </translation>
    </message>
    <message id="display_change_refused">
        <source>Display change refused</source>
        <translation>Display change refused</translation>
    </message>
    <message id="display_change_refused_message">
        <source>The system did not apply %1.</source>
        <translation>The system did not apply %1.</translation>
    </message>
    <message id="display_detected">
        <source>Display detected</source>
        <translation>Display detected</translation>
    </message>
    <message id="display_latency">
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message id="display_layout">
        <source>Display Layout</source>
        <translation>Display Layout</translation>
    </message>
    <message id="display_load_failed">
        <source>Loading failed</source>
        <translation>Loading failed</translation>
    </message>
    <message id="display_load_failed_message">
        <source>Could not read the displays: </source>
        <translation>Could not read the displays: </translation>
    </message>
    <message id="display_settings_unavailable">
        <source>No display settings found</source>
        <translation>No display settings found</translation>
    </message>
    <message id="display_settings_unavailable_message">
        <source>This desktop has no display settings program installed. Arrange the displays on the "%1" page.</source>
        <translation>This desktop has no display settings program installed. Arrange the displays on the "%1" page.</translation>
    </message>
    <message id="do_not_ask_again">
        <source>Don't ask again</source>
        <translation>Don't ask again</translation>
    </message>
    <message id="dual_screen_mode">
        <source>Dual Screen Mode:</source>
        <translation>Dual Screen Mode:</translation>
    </message>
    <message id="dynamic_contrast">
        <source>Dynamic Contrast:</source>
        <translation>Dynamic Contrast:</translation>
    </message>
    <message id="exit_action_ask_user">
        <source>Ask User</source>
        <translation>Ask User</translation>
    </message>
    <message id="exit_action_exit_app">
        <source>Exit Application</source>
        <translation>Exit Application</translation>
    </message>
    <message id="exit_action_minimize_to_tray">
        <source>Minimize to System Tray</source>
        <translation>Minimize to System Tray</translation>
    </message>
    <message id="exit_behavior_prompt">
        <source>After clicking close button:</source>
        <translation>After clicking close button:</translation>
    </message>
    <message id="extended_mode">
        <source>Extended Mode</source>
        <translation>Extended Mode</translation>
    </message>
    <message id="factory_reset">
        <source>Factory Reset</source>
        <translation>Factory Reset</translation>
    </message>
    <message id="factory_reset_question">
        <source>This resets every setting of the monitor. Restore the factory settings?</source>
        <translation>This resets every setting of the monitor. Restore the factory settings?</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="feedback_contact_format_error_message">
        <source>Please enter a valid phone number or email format</source>
        <translation>Please enter a valid phone number or email format</translation>
    </message>
    <message id="feedback_content_invalid_message">
        <source>Feedback content cannot contain only spaces or special characters, please enter valid content</source>
        <translation>Feedback content cannot contain only spaces or special characters, please enter valid content</translation>
    </message>
    <message id="feedback_content_required_message">
        <source>Please describe your issue or suggestion</source>
        <translation>Please describe your issue or suggestion</translation>
    </message>
    <message id="feedback_content_too_long_message">
        <source>Feedback content cannot exceed 300 characters</source>
        <translation>Feedback content cannot exceed 300 characters</translation>
    </message>
    <message id="feedback_description">
        <source>Describe your issue or suggestion</source>
        <translation>Describe your issue or suggestion</translation>
    </message>
    <message id="feedback_failed_message">
        <source>Unable to open feedback page, please try again</source>
        <translation>Unable to open feedback page, please try again</translation>
    </message>
    <message id="feedback_input_hint">
        <source>Please describe the issue or suggestion you want to feedback, and include the device model if possible, to help us better solve your problem</source>
        <translation>Please describe the issue or suggestion you want to feedback, and include the device model if possible, to help us better solve your problem</translation>
    </message>
    <message id="feedback_network_error_message">
        <source>Network connection error, please check network and try again</source>
        <translation>Network connection error, please check network and try again</translation>
    </message>
    <message id="feedback_server_error_message">
        <source>Server error, please try again later</source>
        <translation>Server error, please try again later</translation>
    </message>
    <message id="feedback_server_process_failed">
        <source>Server processing failed</source>
        <translation>Server processing failed</translation>
    </message>
    <message id="feedback_submit_error_log">
        <source>Failed to submit feedback</source>
        <translation>Failed to submit feedback</translation>
    </message>
    <message id="feedback_submit_error_message">
        <source>Submit failed, please try again later</source>
        <translation>Submit failed, please try again later</translation>
    </message>
    <message id="feedback_submit_success_message">
        <source>Thank you for your feedback, we will process it soon!</source>
        <translation>Thank you for your feedback, we will process it soon!</translation>
    </message>
    <message id="feedback_timeout_error_message">
        <source>Request timeout, please try again later</source>
        <translation>Request timeout, please try again later</translation>
    </message>
    <message id="feedback_title">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="fetchFailed">
        <source>Fetch failed</source>
        <translation>Fetch failed</translation>
    </message>
    <message id="four_three">
        <source>4 : 3</source>
        <translation>4 : 3</translation>
    </message>
    <message id="game">
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message id="green">
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message id="hdr">
        <source>HDR:</source>
        <translation>HDR:</translation>
    </message>
    <message id="hdr_2084">
        <source>2084</source>
        <translation>2084</translation>
    </message>
    <message id="hdr_auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="install_update">
        <source>Install Update</source>
        <translation>Install Update</translation>
    </message>
    <message id="loading_display_info">
        <source>Loading display information...</source>
        <translation>Loading display information...</translation>
    </message>
    <message id="main_display_label">
        <source>Main Display</source>
        <translation>Main Display</translation>
    </message>
    <message id="mirror_mode">
        <source>Mirror Mode</source>
        <translation>Mirror Mode</translation>
    </message>
    <message id="modify">
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message id="monitor_settings">
        <source>Monitor settings</source>
        <translation>Monitor settings</translation>
    </message>
    <message id="movie">
        <source>Movie</source>
        <translation>Movie</translation>
    </message>
    <message id="mute">
        <source>Mute:</source>
        <translation>Mute:</translation>
    </message>
    <message id="network_connection_failed">
        <source>Network connection failed, please check the connection or try again later</source>
        <translation>Network connection failed, please check the connection or try again later</translation>
    </message>
    <message id="network_error_message">
        <source>Network connection error, please check network and try again</source>
        <translation>Network connection error, please check network and try again</translation>
    </message>
    <message id="no_connected_device">
        <source>No Connected Device</source>
        <translation>No Connected Device</translation>
    </message>
    <message id="no_display_detected">
        <source>No display detected</source>
        <translation>No display detected</translation>
    </message>
    <message id="normal">
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message id="off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="on">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="other_settings">
        <source>Other settings</source>
        <translation>Other settings</translation>
    </message>
    <message id="pcm">
        <source>Vivid</source>
        <translation>Vivid</translation>
    </message>
    <message id="please_select">
        <source>Please select</source>
        <translation>Please select</translation>
    </message>
    <message id="red">
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message id="refresh_rate">
        <source>Refresh Rate</source>
        <translation>Refresh Rate</translation>
    </message>
    <message id="resolution">
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message id="rotate_180">
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message id="rotation">
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message id="rotation_auto">
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message id="scene_mode">
        <source>Scene Mode:</source>
        <translation>Scene Mode:</translation>
    </message>
    <message id="settings_title">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="sharpness">
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
    <message id="software_exit">
        <source>Software Exit:</source>
        <translation>Software Exit:</translation>
    </message>
    <message id="software_update">
        <source>Software Update:</source>
        <translation>Software Update:</translation>
    </message>
    <message id="software_version">
        <source>Software Version: </source>
        <translation>Software Version: </translation>
    </message>
    <message id="srgb">
        <source>sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message id="standard">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="submit_feedback">
        <source>Submit Feedback</source>
        <translation>Submit Feedback</translation>
    </message>
    <message id="sure">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="system_display_settings">
        <source>Display settings</source>
        <translation>Display settings</translation>
    </message>
    <message id="text">
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message id="top_screen_rotation">
        <source>Top Screen Rotation (Only effective in mirror mode):</source>
        <translation>Top Screen Rotation (Only effective in mirror mode):</translation>
    </message>
    <message id="touch_four_five_finger_pans">
        <source>Four- and five-finger pans:</source>
        <translation>Four- and five-finger pans:</translation>
    </message>
    <message id="touch_function">
        <source>Touch Function:</source>
        <translation>Touch Function:</translation>
    </message>
    <message id="touch_gestures">
        <source>Touch Gestures:</source>
        <translation>Touch Gestures:</translation>
    </message>
    <message id="touch_gestures_wayland_notice">
        <source>In this Wayland session the desktop recognises touch gestures itself, so these settings are not used here; they apply when TAVRIX runs in an X11 (Xorg) session.</source>
        <translation>In this Wayland session the desktop recognises touch gestures itself, so these settings are not used here; they apply when TAVRIX runs in an X11 (Xorg) session.</translation>
    </message>
    <message id="touch_live_cannot_read">
        <source>The touch monitor cannot be read: it is not connected, or this user may not open it.</source>
        <translation>The touch monitor cannot be read: it is not connected, or this user may not open it.</translation>
    </message>
    <message id="touch_live_close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="touch_live_copied">
        <source>The last 5 seconds of touch reports are on the clipboard</source>
        <translation>The last 5 seconds of touch reports are on the clipboard</translation>
    </message>
    <message id="touch_live_copy">
        <source>Copy the last 5 s</source>
        <translation>Copy the last 5 s</translation>
    </message>
    <message id="touch_live_gestures">
        <source>Gestures</source>
        <translation>Gestures</translation>
    </message>
    <message id="touch_live_gestures_desktop">
        <source>The desktop recognises the gestures in this session.</source>
        <translation>The desktop recognises the gestures in this session.</translation>
    </message>
    <message id="touch_live_hint">
        <source>Touch the monitor: each finger shows in its own colour and fades when lifted.</source>
        <translation>Touch the monitor: each finger shows in its own colour and fades when lifted.</translation>
    </message>
    <message id="touch_live_no_gestures">
        <source>No gesture recognised yet.</source>
        <translation>No gesture recognised yet.</translation>
    </message>
    <message id="touch_live_no_service">
        <source>The touch service is not running.</source>
        <translation>The touch service is not running.</translation>
    </message>
    <message id="touch_live_not_connected">
        <source>The touch monitor is not connected, or the touch function is off.</source>
        <translation>The touch monitor is not connected, or the touch function is off.</translation>
    </message>
    <message id="touch_live_open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="touch_live_rate">
        <source>Report rate</source>
        <translation>Report rate</translation>
    </message>
    <message id="touch_live_rate_value">
        <source>%1 reports/s</source>
        <translation>%1 reports/s</translation>
    </message>
    <message id="touch_live_rotation_value">
        <source>Display rotation: %1°</source>
        <translation>Display rotation: %1°</translation>
    </message>
    <message id="touch_live_view">
        <source>Live touch view</source>
        <translation>Live touch view</translation>
    </message>
    <message id="touch_live_view_label">
        <source>Live Touch View:</source>
        <translation>Live Touch View:</translation>
    </message>
    <message id="touch_live_watch_only">
        <source>The desktop handles touch in this session: TAVRIX only shows the contacts and acts on none of them.</source>
        <translation>The desktop handles touch in this session: TAVRIX only shows the contacts and acts on none of them.</translation>
    </message>
    <message id="touch_long_press_delay">
        <source>Long-press delay:</source>
        <translation>Long-press delay:</translation>
    </message>
    <message id="touch_long_press_right_click">
        <source>Long press for right click:</source>
        <translation>Long press for right click:</translation>
    </message>
    <message id="touch_natural_scroll">
        <source>Natural scrolling (content follows the fingers):</source>
        <translation>Natural scrolling (content follows the fingers):</translation>
    </message>
    <message id="touch_pinch_sensitivity">
        <source>Pinch sensitivity:</source>
        <translation>Pinch sensitivity:</translation>
    </message>
    <message id="touch_pinch_zoom">
        <source>Pinch to zoom:</source>
        <translation>Pinch to zoom:</translation>
    </message>
    <message id="touch_scroll_speed">
        <source>Scroll speed:</source>
        <translation>Scroll speed:</translation>
    </message>
    <message id="touch_settings">
        <source>Touch Settings:</source>
        <translation>Touch Settings:</translation>
    </message>
    <message id="touch_swipe_mode">
        <source>A swipe fires on:</source>
        <translation>A swipe fires on:</translation>
    </message>
    <message id="touch_swipe_mode_distance">
        <source>The distance travelled</source>
        <translation>The distance travelled</translation>
    </message>
    <message id="touch_swipe_mode_per_report">
        <source>A quick flick</source>
        <translation>A quick flick</translation>
    </message>
    <message id="touch_three_finger_swipes">
        <source>Three-finger swipes:</source>
        <translation>Three-finger swipes:</translation>
    </message>
    <message id="touch_two_finger_scroll">
        <source>Two-finger scroll:</source>
        <translation>Two-finger scroll:</translation>
    </message>
    <message id="touch_two_finger_tap">
        <source>Two-finger tap for right click:</source>
        <translation>Two-finger tap for right click:</translation>
    </message>
    <message id="transport_security_blocked">
        <source>Blocked by the network security policy, please check the network security settings</source>
        <translation>Blocked by the network security policy, please check the network security settings</translation>
    </message>
    <message id="tray_about">
        <source>About TAVRIX Touch</source>
        <translation>About TAVRIX Touch</translation>
    </message>
    <message id="tray_exit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="tray_hide_window">
        <source>Hide Window</source>
        <translation>Hide Window</translation>
    </message>
    <message id="tray_show_window">
        <source>Show Window</source>
        <translation>Show Window</translation>
    </message>
    <message id="update_available_title">
        <source>New Version Available</source>
        <translation>New Version Available</translation>
    </message>
    <message id="update_check_error">
        <source>Error while checking for updates: </source>
        <translation>Error while checking for updates: </translation>
    </message>
    <message id="update_check_failed">
        <source>Could not check for updates</source>
        <translation>Could not check for updates</translation>
    </message>
    <message id="update_download_failed">
        <source>Update download failed</source>
        <translation>Update download failed</translation>
    </message>
    <message id="update_install_error">
        <source>Error while installing the update: </source>
        <translation>Error while installing the update: </translation>
    </message>
    <message id="user_custom">
        <source>User Custom</source>
        <translation>User Custom</translation>
    </message>
    <message id="volume">
        <source>Volume:</source>
        <translation>Volume:</translation>
    </message>
    <message id="volume_settings">
        <source>Volume Settings:</source>
        <translation>Volume Settings:</translation>
    </message>
    <message id="warm_tone">
        <source>Warm Tone</source>
        <translation>Warm Tone</translation>
    </message>
    <message id="wayland_notice_gnome">
        <source>Wayland session (GNOME): displays are arranged through GNOME's own display configuration, and changes stay as in GNOME Settings. Touch and its gestures are GNOME's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</source>
        <translation>Wayland session (GNOME): displays are arranged through GNOME's own display configuration, and changes stay as in GNOME Settings. Touch and its gestures are GNOME's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</translation>
    </message>
    <message id="wayland_notice_other">
        <source>Wayland session: this desktop offers TAVRIX no way to arrange displays, so resolution, rotation and arrangement changes are refused, and touch is left to the desktop. The monitor's OSD settings work. Everything works in GNOME, KDE Plasma or an X11 (Xorg) session.</source>
        <translation>Wayland session: this desktop offers TAVRIX no way to arrange displays, so resolution, rotation and arrangement changes are refused, and touch is left to the desktop. The monitor's OSD settings work. Everything works in GNOME, KDE Plasma or an X11 (Xorg) session.</translation>
    </message>
    <message id="wayland_notice_plasma">
        <source>Wayland session (KDE Plasma): displays are arranged through Plasma's own display configuration (kscreen-doctor), and changes stay as in Plasma's display settings. Touch and its gestures are Plasma's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</source>
        <translation>Wayland session (KDE Plasma): displays are arranged through Plasma's own display configuration (kscreen-doctor), and changes stay as in Plasma's display settings. Touch and its gestures are Plasma's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</translation>
    </message>
    <message id="widescreen">
        <source>Widescreen</source>
        <translation>Widescreen</translation>
    </message>
</context>
</TS>
