<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh" sourcelanguage="en">
<context>
    <name></name>
    <message id="about_description">
        <source>A Linux companion for the TAVRIX touch monitor: touch gestures, the monitor's own settings and the arrangement of your displays.</source>
        <translation>一款为 TAVRIX 触摸显示器设计的 Linux 应用程序，提供触摸手势、显示器设置和显示器排列功能。</translation>
    </message>
    <message id="about_feature_displays">
        <source>• Several displays at once</source>
        <translation>• 多显示器环境支持</translation>
    </message>
    <message id="about_feature_layout">
        <source>• The display arrangement at a glance</source>
        <translation>• 可视化显示器布局管理</translation>
    </message>
    <message id="about_feature_touch">
        <source>• Touch events and gesture recognition</source>
        <translation>• 完整的触摸事件处理和手势识别</translation>
    </message>
    <message id="about_feature_tray">
        <source>• Keeps running in the system tray</source>
        <translation>• 系统托盘最小化支持</translation>
    </message>
    <message id="about_features">
        <source>Main features:</source>
        <translation>主要功能：</translation>
    </message>
    <message id="about_title">
        <source>About TAVRIX</source>
        <translation>关于 TAVRIX</translation>
    </message>
    <message id="about_version">
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message id="already_latest_message">
        <source>Already the latest version </source>
        <translation>当前已是最新版本 </translation>
    </message>
    <message id="already_latest_version">
        <source>Already Latest Version</source>
        <translation>已是最新版本</translation>
    </message>
    <message id="aspect_ratio">
        <source>Aspect Ratio:</source>
        <translation>图像比例：</translation>
    </message>
    <message id="auto_start">
        <source>Auto Start:</source>
        <translation>开机自启动:</translation>
    </message>
    <message id="auto_start_disabled_message">
        <source>Auto start disabled</source>
        <translation>已关闭开机自启动</translation>
    </message>
    <message id="auto_start_enabled_message">
        <source>Auto start enabled</source>
        <translation>已开启开机自启动</translation>
    </message>
    <message id="auto_start_failed_message">
        <source>Auto start setting failed, please try again</source>
        <translation>开机自启动设置失败，请重试</translation>
    </message>
    <message id="blue">
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message id="blue_light_filter">
        <source>Blue Light Filter</source>
        <translation>低蓝光</translation>
    </message>
    <message id="brightness">
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="cascade_mode">
        <source>Cascade Mode</source>
        <translation>瀑布模式</translation>
    </message>
    <message id="check_for_updates">
        <source>Check Updates</source>
        <translation>检测更新</translation>
    </message>
    <message id="checking_for_updates">
        <source>Checking...</source>
        <translation>正在检测...</translation>
    </message>
    <message id="close_window_question">
        <source>Minimize TAVRIX to the system tray, or exit it?</source>
        <translation>您希望最小化到系统托盘，还是退出应用？</translation>
    </message>
    <message id="close_window_title">
        <source>Close Window</source>
        <translation>关闭窗口</translation>
    </message>
    <message id="color_mode">
        <source>Color Mode:</source>
        <translation>色彩模式：</translation>
    </message>
    <message id="color_profile_file">
        <source>Color Profile File</source>
        <translation>颜色描述文件</translation>
    </message>
    <message id="connect_network_first">
        <source>Please connect to a network and try again</source>
        <translation>请连接网络后再试</translation>
    </message>
    <message id="contact_input_hint">
        <source>Provide your mobile number or email to help us respond to your feedback</source>
        <translation>提供您的手机号或邮箱帮助我们回复您的反馈</translation>
    </message>
    <message id="contrast">
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message id="cool_tone">
        <source>Cool Tone</source>
        <translation>冷色温</translation>
    </message>
    <message id="current_version">
        <source>Current Version: </source>
        <translation>当前版本：</translation>
    </message>
    <message id="display_change_refused">
        <source>Display change refused</source>
        <translation>显示设置未生效</translation>
    </message>
    <message id="display_change_refused_message">
        <source>The system did not apply %1.</source>
        <translation>系统未应用%1。</translation>
    </message>
    <message id="display_detected">
        <source>Display detected</source>
        <translation>新设备连接成功</translation>
    </message>
    <message id="display_latency">
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message id="display_layout">
        <source>Display Layout</source>
        <translation>显示器布局</translation>
    </message>
    <message id="display_load_failed">
        <source>Loading failed</source>
        <translation>加载失败</translation>
    </message>
    <message id="display_load_failed_message">
        <source>Could not read the displays: </source>
        <translation>无法获取显示器信息: </translation>
    </message>
    <message id="display_settings_unavailable">
        <source>No display settings found</source>
        <translation>未找到显示设置</translation>
    </message>
    <message id="display_settings_unavailable_message">
        <source>This desktop has no display settings program installed. Arrange the displays on the "%1" page.</source>
        <translation>此桌面没有安装显示设置程序，请在“%1”页面中排列显示器。</translation>
    </message>
    <message id="do_not_ask_again">
        <source>Don't ask again</source>
        <translation>不再提示</translation>
    </message>
    <message id="dual_screen_mode">
        <source>Dual Screen Mode:</source>
        <translation>双屏模式：</translation>
    </message>
    <message id="dynamic_contrast">
        <source>Dynamic Contrast:</source>
        <translation>动态对比度：</translation>
    </message>
    <message id="exit_action_ask_user">
        <source>Ask User</source>
        <translation>用户选择</translation>
    </message>
    <message id="exit_action_exit_app">
        <source>Exit Application</source>
        <translation>退出应用</translation>
    </message>
    <message id="exit_action_minimize_to_tray">
        <source>Minimize to System Tray</source>
        <translation>最小化至系统托盘</translation>
    </message>
    <message id="exit_behavior_prompt">
        <source>After clicking close button:</source>
        <translation>点击关闭按钮后：</translation>
    </message>
    <message id="extended_mode">
        <source>Extended Mode</source>
        <translation>拓展模式</translation>
    </message>
    <message id="factory_reset">
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message id="factory_reset_question">
        <source>This resets every setting of the monitor. Restore the factory settings?</source>
        <translation>此操作将重置显示器的所有设置，您确定要恢复出厂设置吗？</translation>
    </message>
    <message id="feedback">
        <source>Feedback</source>
        <translation>问题反馈</translation>
    </message>
    <message id="feedback_contact_format_error_message">
        <source>Please enter a valid phone number or email format</source>
        <translation>请输入正确的手机号或邮箱格式</translation>
    </message>
    <message id="feedback_content_invalid_message">
        <source>Feedback content cannot contain only spaces or special characters, please enter valid content</source>
        <translation>反馈内容不能只包含空格或特殊字符，请输入有效内容</translation>
    </message>
    <message id="feedback_content_required_message">
        <source>Please describe your issue or suggestion</source>
        <translation>请描述您的问题或建议</translation>
    </message>
    <message id="feedback_content_too_long_message">
        <source>Feedback content cannot exceed 300 characters</source>
        <translation>反馈内容不能超过300个字符</translation>
    </message>
    <message id="feedback_description">
        <source>Describe your issue or suggestion</source>
        <translation>描述您的问题或建议</translation>
    </message>
    <message id="feedback_failed_message">
        <source>Unable to open feedback page, please try again</source>
        <translation>无法打开反馈页面，请重试</translation>
    </message>
    <message id="feedback_input_hint">
        <source>Please describe the issue or suggestion you want to feedback, and include the device model if possible, to help us better solve your problem</source>
        <translation>请描述您所需要反馈的内容，尽量包括设备型号，来帮助我们更好的解决您的问题</translation>
    </message>
    <message id="feedback_network_error_message">
        <source>Network connection error, please check network and try again</source>
        <translation>请连接网络后重试</translation>
    </message>
    <message id="feedback_server_error_message">
        <source>Server error, please try again later</source>
        <translation>服务器异常，请稍后重试</translation>
    </message>
    <message id="feedback_server_process_failed">
        <source>Server processing failed</source>
        <translation>服务器处理失败</translation>
    </message>
    <message id="feedback_submit_error_log">
        <source>Failed to submit feedback</source>
        <translation>提交反馈失败</translation>
    </message>
    <message id="feedback_submit_error_message">
        <source>Submit failed, please try again later</source>
        <translation>提交失败，请稍后重试</translation>
    </message>
    <message id="feedback_submit_success_message">
        <source>Thank you for your feedback, we will process it soon!</source>
        <translation>感谢您的反馈，我们会尽快处理！</translation>
    </message>
    <message id="feedback_timeout_error_message">
        <source>Request timeout, please try again later</source>
        <translation>请求超时，请稍后重试</translation>
    </message>
    <message id="feedback_title">
        <source>Feedback</source>
        <translation>问题反馈</translation>
    </message>
    <message id="fetchFailed">
        <source>Fetch failed</source>
        <translation>获取失败</translation>
    </message>
    <message id="four_three">
        <source>4 : 3</source>
        <translation>4 : 3</translation>
    </message>
    <message id="game">
        <source>Game</source>
        <translation>游戏</translation>
    </message>
    <message id="green">
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message id="hdr">
        <source>HDR:</source>
        <translation>HDR：</translation>
    </message>
    <message id="hdr_2084">
        <source>2084</source>
        <translation>2084</translation>
    </message>
    <message id="hdr_auto">
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message id="install_update">
        <source>Install Update</source>
        <translation>更新</translation>
    </message>
    <message id="loading_display_info">
        <source>Loading display information...</source>
        <translation>正在加载显示器信息...</translation>
    </message>
    <message id="main_display_label">
        <source>Main Display</source>
        <translation>主显示器</translation>
    </message>
    <message id="mirror_mode">
        <source>Mirror Mode</source>
        <translation>复制模式</translation>
    </message>
    <message id="modify">
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message id="monitor_settings">
        <source>Monitor settings</source>
        <translation>显示器设置</translation>
    </message>
    <message id="movie">
        <source>Movie</source>
        <translation>电影</translation>
    </message>
    <message id="mute">
        <source>Mute:</source>
        <translation>静音：</translation>
    </message>
    <message id="network_connection_failed">
        <source>Network connection failed, please check the connection or try again later</source>
        <translation>网络连接失败，请检查网络连接或稍后重试</translation>
    </message>
    <message id="network_error_message">
        <source>Network connection error, please check network and try again</source>
        <translation>网络连接异常，请检查网络后重试</translation>
    </message>
    <message id="no_connected_device">
        <source>No Connected Device</source>
        <translation>暂无已连接设备</translation>
    </message>
    <message id="no_display_detected">
        <source>No display detected</source>
        <translation>未检测到显示器</translation>
    </message>
    <message id="normal">
        <source>Normal</source>
        <translation>标准</translation>
    </message>
    <message id="off">
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message id="on">
        <source>On</source>
        <translation>开启</translation>
    </message>
    <message id="other_settings">
        <source>Other settings</source>
        <translation>其它设置</translation>
    </message>
    <message id="pcm">
        <source>Vivid</source>
        <translation>鲜艳</translation>
    </message>
    <message id="please_select">
        <source>Please select</source>
        <translation>请选择</translation>
    </message>
    <message id="red">
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message id="refresh_rate">
        <source>Refresh Rate</source>
        <translation>刷新率</translation>
    </message>
    <message id="resolution">
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message id="rotate_180">
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message id="rotation">
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message id="rotation_auto">
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message id="scene_mode">
        <source>Scene Mode:</source>
        <translation>情景模式：</translation>
    </message>
    <message id="settings_title">
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message id="sharpness">
        <source>Sharpness</source>
        <translation>锐利度</translation>
    </message>
    <message id="software_exit">
        <source>Software Exit:</source>
        <translation>软件退出：</translation>
    </message>
    <message id="software_update">
        <source>Software Update:</source>
        <translation>软件更新：</translation>
    </message>
    <message id="software_version">
        <source>Software Version: </source>
        <translation>软件版本：</translation>
    </message>
    <message id="srgb">
        <source>sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message id="standard">
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message id="submit_feedback">
        <source>Submit Feedback</source>
        <translation>提交反馈</translation>
    </message>
    <message id="sure">
        <source>OK</source>
        <translation>确认</translation>
    </message>
    <message id="system_display_settings">
        <source>Display settings</source>
        <translation>系统显示设置</translation>
    </message>
    <message id="text">
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message id="top_screen_rotation">
        <source>Top Screen Rotation (Only effective in mirror mode):</source>
        <translation>上屏旋转（仅在复制模式下生效）：</translation>
    </message>
    <message id="touch_four_five_finger_pans">
        <source>Four- and five-finger pans:</source>
        <translation>四指和五指平移：</translation>
    </message>
    <message id="touch_function">
        <source>Touch Function:</source>
        <translation>触摸功能：</translation>
    </message>
    <message id="touch_gestures">
        <source>Touch Gestures:</source>
        <translation>触摸手势：</translation>
    </message>
    <message id="touch_gestures_wayland_notice">
        <source>In this Wayland session the desktop recognises touch gestures itself, so these settings are not used here; they apply when TAVRIX runs in an X11 (Xorg) session.</source>
        <translation>在此 Wayland 会话中，触摸手势由桌面自行识别，因此这里不使用这些设置；TAVRIX 在 X11（Xorg）会话中运行时它们才生效。</translation>
    </message>
    <message id="touch_live_cannot_read">
        <source>The touch monitor cannot be read: it is not connected, or this user may not open it.</source>
        <translation>无法读取触摸显示器：未连接，或当前用户无权打开。</translation>
    </message>
    <message id="touch_live_close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="touch_live_copied">
        <source>The last 5 seconds of touch reports are on the clipboard</source>
        <translation>最近 5 秒的触摸报告已复制到剪贴板</translation>
    </message>
    <message id="touch_live_copy">
        <source>Copy the last 5 s</source>
        <translation>复制最近 5 秒</translation>
    </message>
    <message id="touch_live_gestures">
        <source>Gestures</source>
        <translation>手势</translation>
    </message>
    <message id="touch_live_gestures_desktop">
        <source>The desktop recognises the gestures in this session.</source>
        <translation>当前会话由桌面识别手势。</translation>
    </message>
    <message id="touch_live_hint">
        <source>Touch the monitor: each finger shows in its own colour and fades when lifted.</source>
        <translation>触摸显示器：每根手指以各自的颜色显示，抬起后逐渐消失。</translation>
    </message>
    <message id="touch_live_no_gestures">
        <source>No gesture recognised yet.</source>
        <translation>尚未识别到手势。</translation>
    </message>
    <message id="touch_live_no_service">
        <source>The touch service is not running.</source>
        <translation>触摸服务未运行。</translation>
    </message>
    <message id="touch_live_not_connected">
        <source>The touch monitor is not connected, or the touch function is off.</source>
        <translation>触摸显示器未连接，或触摸功能已关闭。</translation>
    </message>
    <message id="touch_live_open">
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message id="touch_live_rate">
        <source>Report rate</source>
        <translation>报告率</translation>
    </message>
    <message id="touch_live_rate_value">
        <source>%1 reports/s</source>
        <translation>%1 次/秒</translation>
    </message>
    <message id="touch_live_rotation_value">
        <source>Display rotation: %1°</source>
        <translation>显示器旋转：%1°</translation>
    </message>
    <message id="touch_live_view">
        <source>Live touch view</source>
        <translation>实时触摸视图</translation>
    </message>
    <message id="touch_live_view_label">
        <source>Live Touch View:</source>
        <translation>实时触摸视图：</translation>
    </message>
    <message id="touch_live_watch_only">
        <source>The desktop handles touch in this session: TAVRIX only shows the contacts and acts on none of them.</source>
        <translation>当前会话由桌面处理触摸：TAVRIX 只显示触摸点，不执行任何操作。</translation>
    </message>
    <message id="touch_long_press_delay">
        <source>Long-press delay:</source>
        <translation>长按时长：</translation>
    </message>
    <message id="touch_long_press_right_click">
        <source>Long press for right click:</source>
        <translation>长按为右键单击：</translation>
    </message>
    <message id="touch_natural_scroll">
        <source>Natural scrolling (content follows the fingers):</source>
        <translation>自然滚动（内容跟随手指）：</translation>
    </message>
    <message id="touch_pinch_sensitivity">
        <source>Pinch sensitivity:</source>
        <translation>缩放灵敏度：</translation>
    </message>
    <message id="touch_pinch_zoom">
        <source>Pinch to zoom:</source>
        <translation>双指缩放：</translation>
    </message>
    <message id="touch_scroll_speed">
        <source>Scroll speed:</source>
        <translation>滚动速度：</translation>
    </message>
    <message id="touch_settings">
        <source>Touch Settings:</source>
        <translation>触摸设置：</translation>
    </message>
    <message id="touch_swipe_mode">
        <source>A swipe fires on:</source>
        <translation>轻扫触发方式：</translation>
    </message>
    <message id="touch_swipe_mode_distance">
        <source>The distance travelled</source>
        <translation>移动距离</translation>
    </message>
    <message id="touch_swipe_mode_per_report">
        <source>A quick flick</source>
        <translation>快速轻扫</translation>
    </message>
    <message id="touch_three_finger_swipes">
        <source>Three-finger swipes:</source>
        <translation>三指轻扫：</translation>
    </message>
    <message id="touch_two_finger_scroll">
        <source>Two-finger scroll:</source>
        <translation>双指滚动：</translation>
    </message>
    <message id="touch_two_finger_tap">
        <source>Two-finger tap for right click:</source>
        <translation>双指轻点为右键单击：</translation>
    </message>
    <message id="transport_security_blocked">
        <source>Blocked by the network security policy, please check the network security settings</source>
        <translation>ATS 安全策略阻止，请检查网络安全设置</translation>
    </message>
    <message id="tray_about">
        <source>About TAVRIX Touch</source>
        <translation>关于 TAVRIX Touch</translation>
    </message>
    <message id="tray_exit">
        <source>Quit</source>
        <translation>退出应用</translation>
    </message>
    <message id="tray_hide_window">
        <source>Hide Window</source>
        <translation>隐藏窗口</translation>
    </message>
    <message id="tray_show_window">
        <source>Show Window</source>
        <translation>显示窗口</translation>
    </message>
    <message id="update_available_title">
        <source>New Version Available</source>
        <translation>发现新版本</translation>
    </message>
    <message id="update_check_error">
        <source>Error while checking for updates: </source>
        <translation>检测更新时发生错误: </translation>
    </message>
    <message id="update_check_failed">
        <source>Could not check for updates</source>
        <translation>检查更新失败</translation>
    </message>
    <message id="update_download_failed">
        <source>Update download failed</source>
        <translation>更新下载失败</translation>
    </message>
    <message id="update_install_error">
        <source>Error while installing the update: </source>
        <translation>安装更新时发生错误: </translation>
    </message>
    <message id="user_custom">
        <source>User Custom</source>
        <translation>用户设定</translation>
    </message>
    <message id="volume">
        <source>Volume:</source>
        <translation>音量：</translation>
    </message>
    <message id="volume_settings">
        <source>Volume Settings:</source>
        <translation>音量设置：</translation>
    </message>
    <message id="warm_tone">
        <source>Warm Tone</source>
        <translation>暖色温</translation>
    </message>
    <message id="wayland_notice_gnome">
        <source>Wayland session (GNOME): displays are arranged through GNOME's own display configuration, and changes stay as in GNOME Settings. Touch and its gestures are GNOME's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</source>
        <translation>Wayland 会话 (GNOME)：显示器通过 GNOME 自己的显示配置排列，更改会像在 GNOME 设置中一样保留。触摸及其手势由 GNOME 自己处理；TAVRIX 让触摸屏始终对应显示器本身。显示器的 OSD 设置照常可用。</translation>
    </message>
    <message id="wayland_notice_other">
        <source>Wayland session: this desktop offers TAVRIX no way to arrange displays, so resolution, rotation and arrangement changes are refused, and touch is left to the desktop. The monitor's OSD settings work. Everything works in GNOME, KDE Plasma or an X11 (Xorg) session.</source>
        <translation>Wayland 会话：此桌面没有提供排列显示器的方式，因此分辨率、旋转和排列的更改会被拒绝，触摸交由桌面处理。显示器的 OSD 设置可用。在 GNOME、KDE Plasma 或 X11 (Xorg) 会话中一切功能均可用。</translation>
    </message>
    <message id="wayland_notice_plasma">
        <source>Wayland session (KDE Plasma): displays are arranged through Plasma's own display configuration (kscreen-doctor), and changes stay as in Plasma's display settings. Touch and its gestures are Plasma's own; TAVRIX keeps the touchscreen on the monitor's display. The monitor's OSD settings work as usual.</source>
        <translation>Wayland 会话 (KDE Plasma)：显示器通过 Plasma 自己的显示配置 (kscreen-doctor) 排列，更改会像在 Plasma 显示设置中一样保留。触摸及其手势由 Plasma 自己处理；TAVRIX 让触摸屏始终对应显示器本身。显示器的 OSD 设置照常可用。</translation>
    </message>
    <message id="widescreen">
        <source>Widescreen</source>
        <translation>宽屏</translation>
    </message>
</context>
</TS>
