<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu" sourcelanguage="en">
<context>
    <name></name>
    <message id="about_description">
        <source>A Linux companion for the TAVRIX touch monitor: touch gestures, the monitor's own settings and the arrangement of your displays.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about_feature_displays">
        <source>• Several displays at once</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about_feature_layout">
        <source>• The display arrangement at a glance</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about_feature_touch">
        <source>• Touch events and gesture recognition</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about_feature_tray">
        <source>• Keeps running in the system tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about_features">
        <source>Main features:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about_title">
        <source>About TAVRIX</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="about_version">
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="already_latest_message">
        <source>Already the latest version </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="already_latest_version">
        <source>Already Latest Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="aspect_ratio">
        <source>Aspect Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="auto_start">
        <source>Auto Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="auto_start_disabled_message">
        <source>Auto start disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="auto_start_enabled_message">
        <source>Auto start enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="auto_start_failed_message">
        <source>Auto start setting failed, please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="blue">
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="blue_light_filter">
        <source>Blue Light Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="brightness">
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>Mégsem</translation>
    </message>
    <message id="cascade_mode">
        <source>Cascade Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="check_for_updates">
        <source>Check Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="checking_for_updates">
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="close_window_question">
        <source>Minimize TAVRIX to the system tray, or exit it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="close_window_title">
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="color_mode">
        <source>Color Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="color_profile_file">
        <source>Color Profile File</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="connect_network_first">
        <source>Please connect to a network and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="contact_input_hint">
        <source>Provide your mobile number or email to help us respond to your feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="contrast">
        <source>Contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="cool_tone">
        <source>Cool Tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="current_version">
        <source>Current Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_change_refused">
        <source>Display change refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_change_refused_message">
        <source>The system did not apply %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_detected">
        <source>Display detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_latency">
        <source>FPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_layout">
        <source>Display Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_load_failed">
        <source>Loading failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_load_failed_message">
        <source>Could not read the displays: </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_settings_unavailable">
        <source>No display settings found</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="display_settings_unavailable_message">
        <source>This desktop has no display settings program installed. Arrange the displays on the "%1" page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="do_not_ask_again">
        <source>Don't ask again</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="dual_screen_mode">
        <source>Dual Screen Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="dynamic_contrast">
        <source>Dynamic Contrast:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="exit_action_ask_user">
        <source>Ask User</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="exit_action_exit_app">
        <source>Exit Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="exit_action_minimize_to_tray">
        <source>Minimize to System Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="exit_behavior_prompt">
        <source>After clicking close button:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="extended_mode">
        <source>Extended Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="factory_reset">
        <source>Factory Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="factory_reset_question">
        <source>This resets every setting of the monitor. Restore the factory settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_contact_format_error_message">
        <source>Please enter a valid phone number or email format</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_content_invalid_message">
        <source>Feedback content cannot contain only spaces or special characters, please enter valid content</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_content_required_message">
        <source>Please describe your issue or suggestion</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_content_too_long_message">
        <source>Feedback content cannot exceed 300 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_description">
        <source>Describe your issue or suggestion</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_failed_message">
        <source>Unable to open feedback page, please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_input_hint">
        <source>Please describe the issue or suggestion you want to feedback, and include the device model if possible, to help us better solve your problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_network_error_message">
        <source>Network connection error, please check network and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_server_error_message">
        <source>Server error, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_server_process_failed">
        <source>Server processing failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_submit_error_log">
        <source>Failed to submit feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_submit_error_message">
        <source>Submit failed, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_submit_success_message">
        <source>Thank you for your feedback, we will process it soon!</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_timeout_error_message">
        <source>Request timeout, please try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="feedback_title">
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="fetchFailed">
        <source>Fetch failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="four_three">
        <source>4 : 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="game">
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="green">
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="hdr">
        <source>HDR:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="hdr_2084">
        <source>2084</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="hdr_auto">
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="install_update">
        <source>Install Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="loading_display_info">
        <source>Loading display information...</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="main_display_label">
        <source>Main Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mirror_mode">
        <source>Mirror Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="modify">
        <source>Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="monitor_settings">
        <source>Monitor settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="movie">
        <source>Movie</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="mute">
        <source>Mute:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="network_connection_failed">
        <source>Network connection failed, please check the connection or try again later</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="network_error_message">
        <source>Network connection error, please check network and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="no_connected_device">
        <source>No Connected Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="no_display_detected">
        <source>No display detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="normal">
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="off">
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="on">
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="other_settings">
        <source>Other settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="pcm">
        <source>Vivid</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="please_select">
        <source>Please select</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="red">
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="refresh_rate">
        <source>Refresh Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="resolution">
        <source>Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="rotate_180">
        <source>180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="rotation">
        <source>Rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="rotation_auto">
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="scene_mode">
        <source>Scene Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="settings_title">
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="sharpness">
        <source>Sharpness</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="software_exit">
        <source>Software Exit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="software_update">
        <source>Software Update:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="software_version">
        <source>Software Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="srgb">
        <source>sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="standard">
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="submit_feedback">
        <source>Submit Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="sure">
        <source>OK</source>
        <translation>Megértettem</translation>
    </message>
    <message id="system_display_settings">
        <source>Display settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="text">
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="top_screen_rotation">
        <source>Top Screen Rotation (Only effective in mirror mode):</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_four_five_finger_pans">
        <source>Four- and five-finger pans:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_function">
        <source>Touch Function:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_gestures">
        <source>Touch Gestures:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_gestures_wayland_notice">
        <source>In this Wayland session the desktop recognises touch gestures itself, so these settings are not used here; they apply when TAVRIX runs in an X11 (Xorg) session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_cannot_read">
        <source>The touch monitor cannot be read: it is not connected, or this user may not open it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_close">
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_copied">
        <source>The last 5 seconds of touch reports are on the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_copy">
        <source>Copy the last 5 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_gestures">
        <source>Gestures</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_gestures_desktop">
        <source>The desktop recognises the gestures in this session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_hint">
        <source>Touch the monitor: each finger shows in its own colour and fades when lifted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_no_gestures">
        <source>No gesture recognised yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_no_service">
        <source>The touch service is not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_not_connected">
        <source>The touch monitor is not connected, or the touch function is off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_open">
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_rate">
        <source>Report rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_rate_value">
        <source>%1 reports/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_rotation_value">
        <source>Display rotation: %1°</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_view">
        <source>Live touch view</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_view_label">
        <source>Live Touch View:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_live_watch_only">
        <source>The desktop handles touch in this session: TAVRIX only shows the contacts and acts on none of them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_long_press_delay">
        <source>Long-press delay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_long_press_right_click">
        <source>Long press for right click:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_natural_scroll">
        <source>Natural scrolling (content follows the fingers):</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_pinch_sensitivity">
        <source>Pinch sensitivity:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_pinch_zoom">
        <source>Pinch to zoom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_scroll_speed">
        <source>Scroll speed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_settings">
        <source>Touch Settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_swipe_mode">
        <source>A swipe fires on:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_swipe_mode_distance">
        <source>The distance travelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_swipe_mode_per_report">
        <source>A quick flick</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_three_finger_swipes">
        <source>Three-finger swipes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_two_finger_scroll">
        <source>Two-finger scroll:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="touch_two_finger_tap">
        <source>Two-finger tap for right click:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="transport_security_blocked">
        <source>Blocked by the network security policy, please check the network security settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="tray_about">
        <source>About TAVRIX Touch</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="tray_exit">
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="tray_hide_window">
        <source>Hide Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="tray_show_window">
        <source>Show Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="update_available_title">
        <source>New Version Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="update_check_error">
        <source>Error while checking for updates: </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="update_check_failed">
        <source>Could not check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="update_download_failed">
        <source>Update download failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="update_install_error">
        <source>Error while installing the update: </source>
        <translation type="unfinished"></translation>
    </message>
    <message id="user_custom">
        <source>User Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="volume">
        <source>Volume:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="volume_settings">
        <source>Volume Settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="warm_tone">
        <source>Warm Tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="wayland_notice_gnome">
        <source>Wayland session (GNOME): displays are arranged through GNOME's own display configuration, and changes stay as in GNOME Settings. Touch and its gestures are GNOME's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="wayland_notice_other">
        <source>Wayland session: this desktop offers TAVRIX no way to arrange displays, so resolution, rotation and arrangement changes are refused, and touch is left to the desktop. The monitor's OSD settings work. Everything works in GNOME, KDE Plasma or an X11 (Xorg) session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="wayland_notice_plasma">
        <source>Wayland session (KDE Plasma): displays are arranged through Plasma's own display configuration (kscreen-doctor), and changes stay as in Plasma's display settings. Touch and its gestures are Plasma's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="widescreen">
        <source>Widescreen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
