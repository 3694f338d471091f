#pragma once
// KDE Plasma's display configuration through `kscreen-doctor`, the display
// tool Plasma ships: `kscreen-doctor -j` prints the whole layout as JSON (one
// run is one reading), and one run with every output's settings applies a
// layout at once. Plasma says nothing to other programs when its layout
// changes: the program's own polls of the layout see it.

#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/platform.h"

#include <QByteArray>
#include <QStringList>

namespace tavrix::platform::kwin {

inline constexpr char kProgram[] = "kscreen-doctor";

// The layout in `kscreen-doctor -j`'s output; nullopt with `error` for text
// that is not that JSON.
std::optional<compositor::Layout> parseKScreenJson(const QByteArray& json, QString* error);
// The arguments that make `kscreen-doctor` show `wanted`.
QStringList applyArguments(const compositor::Layout& wanted);

class KScreenDoctorConfig : public compositor::CompositorConfig {
public:
    // `program`: the tool's path (looked up on PATH by the caller).
    KScreenDoctorConfig(ProcessRunner& processes, QString program);

    std::optional<compositor::Layout> read(QString* error) override;
    bool apply(const compositor::Layout& wanted, QString* error) override;
    bool watch(std::function<void()>) override { return false; }
    void unwatch() override { }

private:
    ProcessResult run(const QStringList& arguments, int timeoutMs);

    ProcessRunner& m_processes;
    QString m_program;
};

}  // namespace tavrix::platform::kwin
